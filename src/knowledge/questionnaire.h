// The questionnaire store: questions, answers with their comments and
// effects, the reachable range of every property, the question table the
// screens are built from, and the bookkeeping of a questionnaire run.
#pragma once

#include <cstdint>

#include "knowledge/knowledge_base.h"
#include "knowledge/vstring.h"

namespace vorlix {

inline constexpr int kMaxQuestions = 512;
inline constexpr int kMaxAnswers = 2048;
inline constexpr int kMaxEffects = 512;
inline constexpr int kMaxAnswersPerQuestion = 10;

// One answer.
struct Option {
  std::int32_t question_index = 0;  // the question read last before it
  std::int32_t chosen = 0;          // 1 when the user picked it in this run
  VString text;
  VString comment;
};

// Choosing the answer adds value to the profile value of property.
struct AnswerEffect {
  std::int32_t answer;  // the answer read last before it
  std::int32_t property;
  std::int32_t value;
  bool operator==(const AnswerEffect&) const = default;
};

// One question as the screens use it: a question with at least one answer.
struct QuestionEntry {
  std::int32_t answer_count;  // 1 to 10
  const char* question;       // the texts live in the store; "" when absent
  const char* answer_texts[kMaxAnswersPerQuestion];
  std::int32_t answer_ids[kMaxAnswersPerQuestion];  // indices into the answer store
};

struct Questionnaire {
  VString questions[kMaxQuestions];
  int question_store_count;
  Option answers[kMaxAnswers];
  int answer_store_count;
  AnswerEffect effects[kMaxEffects];
  int effect_count;

  // The lowest and highest profile value the questionnaire can produce.
  std::int32_t range_low[kMaxProperties];
  std::int32_t range_high[kMaxProperties];
  // Working rows of the reader: the extremes seen in the current question
  // (kUndefined: none yet) and the effects of the current answer.
  std::int32_t question_low[kMaxProperties];
  std::int32_t question_high[kMaxProperties];
  std::int32_t answer_row[kMaxProperties];

  int question_cursor;
  int answer_cursor;

  QuestionEntry question_table[kMaxQuestions];
  int question_count;
  // The answer index picked for each row of the question table; kept between
  // runs, each run overwriting the rows it reaches.
  std::int32_t chosen_answers[kMaxQuestions];

  Questionnaire();  // an empty store, as reset_questionnaire leaves it
  Questionnaire(const Questionnaire&) = delete;
  Questionnaire& operator=(const Questionnaire&) = delete;
};

// Frees every text, empties the store and the question table, and sets the
// ranges to 0 and the working rows to kUndefined.
void reset_questionnaire(Questionnaire& q);

// Each add operation ignores its item silently when its table is full, and
// add_answer and add_effect also when nothing stands before them to attach
// to. The 513th question is dropped, so later answers join the 512th.
void add_question(Questionnaire& q, const char* text);
void add_answer(Questionnaire& q, const char* text, const char* comment);
void add_effect(Questionnaire& q, int property, std::int32_t value);
// Folds the last answer into the last question's extremes and adds them to
// the ranges; the reader calls it after the end of the file.
void close_last_question(Questionnaire& q);

// Starts a run: cursors at 0, no answer chosen, the profile undefined and
// the group normalisers at 1.
void rewind_questionnaire(Questionnaire& q, KnowledgeBase& kb);

// The store index of the question at the cursor, advancing it; -1 when all
// questions were returned.
int next_question(Questionnaire& q);
// The index of the answer at the cursor, advancing it, while it belongs to
// the question next_question returned last; -1 otherwise.
int next_answer(Questionnaire& q);

// Sets the chosen flag of an answer of the store.
void mark_answer_chosen(Questionnaire& q, int answer);

// Appends a row per question that has answers, with its first ten answers;
// further answers of a question are skipped so later questions keep theirs.
void build_question_table(Questionnaire& q);

// What picking an answer does to the questionnaire data: the answer becomes
// chosen and is recorded as the pick of that row of the question table.
void record_answer(Questionnaire& q, int row, int answer);

// Undoes record_answer for a row: its picked answer is no longer chosen and
// the row's pick becomes kNoAnswer, so the profile is as if it had never been
// given. A row outside the table changes nothing.
inline constexpr std::int32_t kNoAnswer = -1;
void withdraw_answer(Questionnaire& q, int row);

}  // namespace vorlix
