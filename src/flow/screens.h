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
// Computes the verdict from the chosen answers and shows it.
void compose_verdict(Flow& flow);
// Shows the verdict held in flow.verdict as compose_verdict does; vorlix-kb
// lays out made-up verdicts with it to measure their texts.
void show_verdict(Flow& flow);

// Loads the default picture into the first screen.
void show_default_picture(Flow& flow);

// Starts the review at its first page.
void start_review(Flow& flow);
// Lists the next page of the review, or (finished non-zero) asks for the verdict.
void review_page(Flow& flow, std::int32_t finished);
// Fills review row `slot` with the entry of question row `row` (its number
// and question, the chosen answer and its comment) and returns the entry's
// measured height; vorlix-kb measures entries with it.
std::int64_t fill_review_entry(Flow& flow, int slot, int row);

}  // namespace vorlix
