// A knowledge base and questionnaire read from statistics and questionnaire
// texts, rewound with the question table built: the start of a run.
#pragma once

#include <memory>
#include <string_view>

#include "config/settings.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"
#include "knowledge/questionnaire_file.h"
#include "knowledge/statistics_file.h"

namespace vorlix::testing {

struct KnowledgeFixture {
  std::unique_ptr<KnowledgeBase> kb = std::make_unique<KnowledgeBase>();
  std::unique_ptr<Questionnaire> q = std::make_unique<Questionnaire>();
  Settings settings;

  KnowledgeFixture(std::string_view statistics, std::string_view questionnaire) {
    ByteStream stats(statistics);
    read_statistics_file(*kb, settings, stats);
    ByteStream questions(questionnaire);
    read_questionnaire_file(*q, *kb, questions);
    rewind_questionnaire(*q, *kb);
    build_question_table(*q);
  }
};

}  // namespace vorlix::testing
