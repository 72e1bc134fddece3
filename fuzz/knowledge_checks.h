// Shared by the knowledge fuzz targets: the invariants every load and every
// verdict must keep, whatever the bytes, and a run of every scoring rule.
#pragma once

#include <cstdlib>
#include <cstring>

#include "config/config_file.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"
#include "knowledge/verdict.h"

namespace vorlix::fuzzing {

// One knowledge base and questionnaire for every input: fresh allocations
// of these large tables cost more than the run itself. Everything an input
// could leave behind is cleared first, the creatures' texts included.
struct State {
  KnowledgeBase kb;
  Questionnaire q;
};

inline State& fresh_state() {
  static State* state = new State;
  clear_knowledge_base(state->kb);
  for (Creature& c : state->kb.creatures) {
    c.name.reset();
    c.long_description.reset();
    c.short_description.reset();
    c.image.reset();
    c.flip_on_second_screen = false;
  }
  reset_questionnaire(state->q);
  return *state;
}

inline void require(bool condition) {
  if (!condition) std::abort();
}

inline void require_name(const char (&name)[kNameSize]) { require(std::memchr(name, '\0', kNameSize) != nullptr); }

inline void check_tables(const KnowledgeBase& kb) {
  require(kb.group_count >= 0 && kb.group_count <= kMaxGroups);
  require(kb.property_count >= 0 && kb.property_count <= kMaxProperties);
  require(kb.creature_count >= 0 && kb.creature_count <= kMaxCreatures);
  for (int g = 0; g < kb.group_count; ++g) require_name(kb.groups[g].name);
  for (int i = 0; i < kb.property_count; ++i) {
    require_name(kb.properties[i].name);
    require(kb.properties[i].group >= 0 && kb.properties[i].group < kb.group_count);
  }
  for (int c = 0; c < kb.creature_count; ++c) {
    require_name(kb.creatures[c].key);
    for (int g = 0; g < kMaxGroups; ++g) require(kb.group_maxima[c][g] >= 1);
  }
}

inline void check_questionnaire(const Questionnaire& q, const KnowledgeBase& kb) {
  require(q.question_count <= q.question_store_count && q.question_store_count <= kMaxQuestions);
  require(q.answer_store_count <= kMaxAnswers && q.effect_count <= kMaxEffects);
  for (int e = 0; e < q.effect_count; ++e) {
    require(q.effects[e].answer >= 0 && q.effects[e].answer < q.answer_store_count);
    require(q.effects[e].property >= 0 && q.effects[e].property < kb.property_count);
  }
  for (int row = 0; row < q.question_count; ++row) {
    const QuestionEntry& entry = q.question_table[row];
    require(entry.answer_count >= 1 && entry.answer_count <= kMaxAnswersPerQuestion);
    int question = q.answers[entry.answer_ids[0]].question_index;
    for (int k = 0; k < entry.answer_count; ++k) {
      require(entry.answer_ids[k] >= 0 && entry.answer_ids[k] < q.answer_store_count);
      require(q.answers[entry.answer_ids[k]].question_index == question);
      require(entry.answer_texts[k] != nullptr);
    }
  }
}

inline void check_verdict(const VerdictRun& run, const KnowledgeBase& kb) {
  const Ranking& r = run.ranking;
  require(run.scores.count == kb.creature_count);
  require(r.best_share >= 0 && r.second_share >= 0 && r.best_share + r.second_share <= 100);
  require(r.certainty >= 0 && r.certainty <= 100);
  require(r.best_index >= 0 && r.best_index < kMaxCreatures && r.second_index >= 0 && r.second_index < kMaxCreatures);
  const Verdict& v = run.verdict;
  require(v.has_result == (r.best != nullptr));
  require(!v.heading.empty());
  if (v.second) require(v.has_result && r.second != nullptr);
}

// Picks answer `pick` modulo each row's answer count in every row, then
// computes the verdict with every scoring rule and both rounding modes.
inline void run_every_rule(KnowledgeBase& kb, Questionnaire& q, unsigned pick, std::int32_t undefined_delta) {
  rewind_questionnaire(q, kb);
  for (int row = 0; row < q.question_count; ++row) {
    const QuestionEntry& entry = q.question_table[row];
    record_answer(q, row, entry.answer_ids[(pick + row) % entry.answer_count]);
  }
  for (const char* variant : {"varno", "alt_varno", "selka", "vesk"})
    for (bool round : {false, true}) {
      Settings settings;
      apply_variant(settings, variant);
      settings.round_stats = round;
      settings.undefined_delta = undefined_delta;
      check_verdict(compute_verdict(kb, q, settings), kb);
    }
}

}  // namespace vorlix::fuzzing
