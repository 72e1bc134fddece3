// The questionnaire file: "?" and a question text; ":" or "-" and an answer
// text with its comment; a property name and an integer, an effect of the
// answer before it. Every other token is ignored by itself.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/byte_stream.h"
#include "config/read_observer.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"

namespace vorlix {

// What the questionnaire reader reads and passes over.
enum class QuestionnaireEvent {
  kIgnoredToken,     // a token that is no keyword and no property, skipped by itself
  kQuestion,         // "?" and the question text
  kAnswer,           // ":" or "-", the answer text and the comment
  kEffect,           // a property name and an integer
  kEffectNotNumber,  // a property name followed by a token that does not begin with an integer
};

struct QuestionnaireNote {
  QuestionnaireEvent event;
  std::size_t begin;         // stream position before the first token of the item
  std::size_t end;           // stream position after its last token
  std::string_view token;    // the keyword or property name, or the ignored token, as read
  std::string_view text;     // the question or answer text, or the effect's value, as read (marker included)
  std::string_view comment;  // the answer's comment, as read
  int index;                 // the index the item got in its table (questions, answers, effects);
                             // -1 when it was dropped (a full table, or nothing to attach to)
  int property;              // kEffect, kEffectNotNumber: the property index
};

inline constexpr int kQuestionnaireTokenCapacity = 4096;

using QuestionnaireObserver = ReadObserver<QuestionnaireNote>;

// Reads tokens until the stream reports its end, filling the store and the
// reachable ranges; properties are looked up in kb, never added. A property
// name followed by a token that does not begin with an integer adds nothing.
// Never fails. An observer, if given, hears of every item and every ignored
// token.
void read_questionnaire_file(Questionnaire& q, const KnowledgeBase& kb, ByteStream& stream,
                             QuestionnaireObserver* observer = nullptr);

// The same over a file, Windows-1251 or UTF-8 (see read_text_file). Returns
// false, changing nothing, when the file cannot be opened; then *why, when
// given, says why as read_file_bytes does. A read error ends the reading like
// the end of the file.
bool read_questionnaire_file(Questionnaire& q, const KnowledgeBase& kb, const std::filesystem::path& path,
                             QuestionnaireObserver* observer = nullptr, std::string* why = nullptr);

}  // namespace vorlix
