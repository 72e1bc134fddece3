/*
 * Holds the questionnaire store, builds the reachable range of each property while it is read, and
 * keeps the state of a run. The reader calls add_question, add_answer and add_effect in file
 * order. Effects write answer_row; each new answer or question folds that row into the current
 * question's extremes; each new question, and close_last_question, adds those extremes to
 * range_low and range_high. A run needs rewind_questionnaire first, because build_question_table
 * walks the same cursors. record_answer and withdraw_answer then set the chosen flags that
 * compute_profile reads.
 */
#include "knowledge/questionnaire.h"

#include <cassert>

#include "knowledge/int_math.h"

namespace vorlix {

namespace {

// Widens the current question's extremes by the current answer's row, then
// clears the row.
void fold_answer_row(Questionnaire& q) {
  for (int i = 0; i < kMaxProperties; ++i) {
    std::int32_t v = q.answer_row[i];
    if (q.question_low[i] == kUndefined || q.question_low[i] > v) q.question_low[i] = v;
    if (q.question_high[i] == kUndefined || q.question_high[i] < v) q.question_high[i] = v;
    // Clearing the row makes properties the next answer does not mention count as 0 in the
    // question's extremes.
    q.answer_row[i] = 0;
  }
}

// Adds the current question's extremes to the ranges and starts a new question.
void accumulate_question(Questionnaire& q) {
  for (int i = 0; i < kMaxProperties; ++i) {
    // Example: answers giving x = +3 and x = -2 leave the question at -2 to 3 for x, adding -2 to
    // range_low and 3 to range_high.
    if (q.question_low[i] != kUndefined) q.range_low[i] = saturating_add(q.range_low[i], q.question_low[i]);
    if (q.question_high[i] != kUndefined) q.range_high[i] = saturating_add(q.range_high[i], q.question_high[i]);
    q.question_low[i] = q.question_high[i] = kUndefined;
    q.answer_row[i] = 0;
  }
}

}  // namespace

// Runs the full reset so the counts, ranges and working rows start defined.
Questionnaire::Questionnaire() { reset_questionnaire(*this); }

void reset_questionnaire(Questionnaire& q) {
  for (VString& text : q.questions) text.reset();
  for (Option& a : q.answers) a = Option{};
  q.question_store_count = q.answer_store_count = q.effect_count = 0;
  for (int i = 0; i < kMaxProperties; ++i) {
    q.range_low[i] = q.range_high[i] = 0;
    q.question_low[i] = q.question_high[i] = q.answer_row[i] = kUndefined;
  }
  q.question_cursor = q.answer_cursor = 0;
  q.question_count = 0;  // the table pointed into the freed texts
  for (std::int32_t& a : q.chosen_answers) a = 0;
}

// ---------------------------------------------------------------- reading

void add_question(Questionnaire& q, const char* text) {
  // A dropped question folds and accumulates nothing, so the extremes of its answers merge into
  // those of the 512th question.
  if (q.question_store_count == kMaxQuestions) return;
  q.questions[q.question_store_count++].assign(text);
  // Right after a reset the rows are still kUndefined, so the first question folds only kUndefined
  // and adds nothing to the ranges.
  fold_answer_row(q);
  accumulate_question(q);
}

void add_answer(Questionnaire& q, const char* text, const char* comment) {
  if (q.answer_store_count == kMaxAnswers || q.question_store_count == 0) return;
  Option& a = q.answers[q.answer_store_count++];
  a.question_index = q.question_store_count - 1;
  a.chosen = 0;
  a.text.assign(text);
  a.comment.assign(comment);
  // Folds the previous answer of this question, or zeros before the first,
  // so every question's extremes include 0.
  fold_answer_row(q);
}

void add_effect(Questionnaire& q, int property, std::int32_t value) {
  assert(property >= 0 && property < kMaxProperties && "effects name stored properties");
  // An effect attaches to the last answer read; effects before any answer, or beyond 512, are
  // dropped.
  if (q.effect_count == kMaxEffects || q.answer_store_count == 0) return;
  if (property < 0 || property >= kMaxProperties) return;
  q.effects[q.effect_count++] = {q.answer_store_count - 1, property, value};
  q.answer_row[property] = value;  // a repeated property replaces its row value
}

void close_last_question(Questionnaire& q) {
  fold_answer_row(q);
  accumulate_question(q);
}

// ---------------------------------------------------------------- runs

void rewind_questionnaire(Questionnaire& q, KnowledgeBase& kb) {
  q.question_cursor = q.answer_cursor = 0;
  for (int a = 0; a < q.answer_store_count; ++a) q.answers[a].chosen = 0;
  for (std::int32_t& p : kb.profile) p = kUndefined;
  // The normalisers start at 1 and so are never a zero divisor for scaled_level.
  for (std::int32_t& n : kb.group_normalisers) n = 1;
}

int next_question(Questionnaire& q) {
  if (q.question_cursor >= q.question_store_count) return -1;
  return q.question_cursor++;
}

int next_answer(Questionnaire& q) {
  if (q.answer_cursor >= q.answer_store_count) return -1;
  // Answers are stored in question order, so this stops at the first answer of the next question.
  // Before any next_question, a cursor-minus-one of -1 matches no answer.
  if (q.answers[q.answer_cursor].question_index != q.question_cursor - 1) return -1;
  return q.answer_cursor++;
}

void mark_answer_chosen(Questionnaire& q, int answer) {
  assert(answer >= 0 && answer < q.answer_store_count && "answer ids come from the question table");
  if (answer >= 0 && answer < q.answer_store_count) q.answers[answer].chosen = 1;
}

void build_question_table(Questionnaire& q) {
  // The cursors must be at 0, as rewind_questionnaire leaves them. question_count is not cleared
  // here, so rows are appended after any existing ones.
  for (int question; (question = next_question(q)) >= 0;) {
    QuestionEntry& row = q.question_table[q.question_count];
    row.answer_count = 0;
    row.question = q.questions[question].or_empty();
    for (int answer; (answer = next_answer(q)) >= 0;) {
      // Surplus answers are still consumed so that the answer cursor moves past them.
      if (row.answer_count == kMaxAnswersPerQuestion) continue;  // skipped, not left for the next question
      row.answer_texts[row.answer_count] = q.answers[answer].text.or_empty();
      row.answer_ids[row.answer_count++] = answer;
    }
    // A question without answers is not counted, so the next question overwrites its row; row
    // numbers therefore need not equal store indices.
    if (row.answer_count > 0) ++q.question_count;
  }
}

void record_answer(Questionnaire& q, int row, int answer) {
  assert(row >= 0 && row < q.question_count && "rows come from the question table");
  mark_answer_chosen(q, answer);
  // Picks are kept per table row, which lets withdraw_answer find the answer again.
  if (row >= 0 && row < q.question_count) q.chosen_answers[row] = answer;
}

void withdraw_answer(Questionnaire& q, int row) {
  if (row < 0 || row >= q.question_count) return;
  const std::int32_t answer = q.chosen_answers[row];
  // The range check also passes over kNoAnswer and rows never answered.
  if (answer >= 0 && answer < q.answer_store_count) q.answers[answer].chosen = 0;
  q.chosen_answers[row] = kNoAnswer;
}

}  // namespace vorlix
