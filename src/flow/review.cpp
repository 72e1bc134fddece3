#include <algorithm>
#include <cstdio>

#include "flow/orientation.h"
#include "flow/screens.h"
#include "text/cp1251.h"
#include "toolkit/clamp.h"

namespace vorlix {

using namespace literals;

namespace {

constexpr const char* kReviewHeading = "Анализируем вашу анкету."_cp1251;
constexpr const char* kReviewSubheading = "Разбор полётов..."_cp1251;
constexpr const char* kEntryFormat = "%d. %s";
// Entries follow one another this far apart, and a page keeps this much room
// below its last entry's comment, above the panel's lower edge.
constexpr std::int64_t kEntryGap = 12;
constexpr std::int64_t kPageFootRoom = 8;

// The answer picked for a row, or null when the row holds no answer id.
const Option* chosen_option(const Questionnaire& q, int row) {
  const std::int32_t id = q.chosen_answers[row];
  return id >= 0 && id < q.answer_store_count ? &q.answers[id] : nullptr;
}

// The question at y, the answer 4 below it, the comment 2 below that.
void place_entry(ReviewRow& row, std::int64_t y) {
  row.question->y = clamp_to_int32(y);
  row.answer->y = clamp_to_int32(std::int64_t{row.question->y} + row.question->height + 4);
  row.comment->y = clamp_to_int32(std::int64_t{row.answer->y} + row.answer->height + 2);
  row.question->Show();
  row.answer->Show();
  row.comment->Show();
}

void hide_rows(Flow& flow) {
  for (ReviewRow& row : flow.w.review) {
    row.question->Hide();
    row.answer->Hide();
    row.comment->Hide();
  }
}

// The entries of the page that starts at question row `first`: as many as
// fit the review area, at least one, so that the review always advances (an
// entry taller than the whole area is listed alone). Fills the rows'
// widgets with them, and returns the row the next page starts at.
int fill_page(Flow& flow, int first) {
  const TextStyle& area = flow.config.styles.txt_aquestion;
  const std::int64_t bottom = std::int64_t{area.y} + area.height;
  std::int64_t y = area.y;
  int row = first;
  for (int slot = 0; slot < kReviewRows && row < flow.q.question_count; ++slot, ++row) {
    const std::int64_t height = fill_review_entry(flow, slot, row);
    if (y + height + kPageFootRoom > bottom && slot > 0) break;
    y += height + kEntryGap;
  }
  return row;
}

// Lists the page that starts at the cursor. Returns whether the list
// reached the last question.
bool list_page(Flow& flow) {
  const int first = flow.review_cursor, end = fill_page(flow, first);
  std::int64_t y = flow.config.styles.txt_aquestion.y;
  for (int row = first; row < end; ++row) {
    ReviewRow& widgets = flow.w.review[row - first];
    place_entry(widgets, y);
    y += std::int64_t{widgets.question->height} + widgets.answer->height + widgets.comment->height + kEntryGap;
  }
  flow.review_cursor = end;
  return end >= flow.q.question_count;
}

// The pages of the review, each one's first row noted in review_starts; an
// empty review shows one empty page.
int count_pages(Flow& flow) {
  int pages = 0;
  for (int row = 0; row < flow.q.question_count; ++pages) {
    flow.review_starts[pages] = row;
    row = fill_page(flow, row);
  }
  if (pages == 0) flow.review_starts[pages++] = 0;
  return pages;
}

}  // namespace

std::int64_t fill_review_entry(Flow& flow, int slot, int row) {
  char* entry = flow.review_entries[slot];
  std::snprintf(entry, kReviewEntrySize, kEntryFormat, row + 1, flow.q.question_table[row].question);
  const Option* answer = chosen_option(flow.q, row);
  ReviewRow& widgets = flow.w.review[slot];
  widgets.question->SetText(entry);  // each SetText measures its widget's height
  widgets.answer->SetText(answer ? answer->text.or_empty() : "");
  widgets.comment->SetText(answer ? answer->comment.or_empty() : "");
  return std::int64_t{widgets.question->height} + widgets.answer->height + widgets.comment->height;
}

void start_review(Flow& flow) {
  flow.review_cursor = 0;
  flow.review_page_number = 0;
  flow.review_pages = count_pages(flow);
  flow.w.main_button->ApplyStyle(flow.config.styles.txtb_more);
  flow.w.screen_a->top_text->SetText(kReviewHeading);
  flow.w.screen_a->bottom_text->SetText(kReviewSubheading);
  show_review_page(flow, 1);
}

// The main button on the last page: the verdict, whose own main button then
// holds a moment, so that a press at the pace of the pages does not pass it.
void review_page(Flow& flow, std::int32_t finished) {
  if (finished == 0) return show_review_page(flow, flow.review_page_number + 1);
  leave_review(flow);
  flow.verdict_hold = kVerdictHoldTicks;
}

void leave_review(Flow& flow) {
  hide_rows(flow);
  flow.target_state = kVerdictState;
  request_repaint(flow.ui);
}

void show_review_page(Flow& flow, int page) {
  hide_rows(flow);
  page = std::clamp(page, 1, std::max(flow.review_pages, 1));
  flow.review_cursor = flow.review_starts[page - 1];
  const bool last_page = list_page(flow);
  flow.review_page_number = page;
  orient_review_page(flow);
  wText& button = *flow.w.main_button;
  button.ApplyStyle(last_page ? flow.config.styles.txtb_result : flow.config.styles.txtb_more);
  button.on_click = review_page_action;
  button.click_arg = last_page ? 1 : 0;
  button.Show();
  request_repaint(flow.ui);
}

}  // namespace vorlix
