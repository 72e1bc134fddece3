// The composition of each screen and the answers review, used by
// build_screen and the review's button, and by vorlix-kb's layout check.
#pragma once

#include <cstdint>

#include "flow/flow.h"

namespace vorlix {

void compose_introduction(Flow& flow);
void compose_credits(Flow& flow);
// Row k must be a row of the question table.
void compose_question(Flow& flow, int k);
void compose_review(Flow& flow);
// Sets the review up afresh and shows its first page.
void enter_review(Flow& flow);
// Computes the verdict from the chosen answers and shows it.
void compose_verdict(Flow& flow);
// Shows the verdict held in flow.verdict as compose_verdict does; vorlix-kb
// lays out made-up verdicts with it to measure their texts.
void show_verdict(Flow& flow);

// Explains the verdict held in flow.verdict: what decided it, the quotes,
// and every creature's row of the whole ranking.
void explain_shown_verdict(Flow& flow);
// The verdict's quotes where they fit and the button to the whole ranking;
// show_verdict ends with them.
void show_verdict_extras(Flow& flow);
// Computes the verdict and shows its whole ranking, with the quotes that
// found no room on the verdict.
void compose_ranking(Flow& flow);
void hide_ranking_and_quotes(Flow& flow);
// Where the verdict's texts and the line after them that tells what decided
// it must end: the text panel's lower edge where the layout gives its box,
// else above the buttons at the foot.
std::int64_t verdict_foot(const Flow& flow);
// Finds the tie the verdict held in flow.verdict tells of, and its line.
void tell_tie(Flow& flow);
// The room the verdict needs under its last text for the shortest form of
// the answers that decided it: the gap and one line, their heading pointing
// at the ranking with the button to it on its line.
std::int64_t quotes_line_room(Flow& flow);

// Loads the default picture into the first screen.
void show_default_picture(Flow& flow);

// Starts the review at its first page.
void start_review(Flow& flow);
// Lists the next page of the review, or (finished non-zero) asks for the verdict.
void review_page(Flow& flow, std::int32_t finished);
// Leaves the review for the verdict.
void leave_review(Flow& flow);
// Lists page `page` of the review (from 1; kept within the review's pages).
void show_review_page(Flow& flow, int page);
// Fills review row `slot` with the entry of question row `row` (its number
// and question, the chosen answer and its comment) and returns the entry's
// measured height; vorlix-kb measures entries with it.
std::int64_t fill_review_entry(Flow& flow, int slot, int row);

}  // namespace vorlix
