// What helps the player find their way beside the screens themselves: the
// status line under the credits button (the test played, where the player
// is, the verdict's keys), the button that takes an answer back, the marks
// beside the answers, and the question before a test under way is left.
#pragma once

#include <cstdint>

#include "config/settings.h"
#include "flow/flow.h"

namespace vorlix {

// The player's name of the test the settings select (Windows-1251).
const char* test_name(const Settings& settings);
// The player's name of the test of a variant word (Windows-1251).
const char* test_name_of(const char* word);
// The form of "вопрос" that follows the number n (Windows-1251).
const char* questions_word(std::int64_t n);

// Each screen's status line, small buttons (back, and on to the verdict
// from the review) and answer marks; build_screen calls the one of the
// screen it builds.
void orient_introduction(Flow& flow);
void orient_question(Flow& flow, int row);
void orient_review_page(Flow& flow);
void orient_verdict(Flow& flow);
void orient_ranking(Flow& flow);
void orient_credits(Flow& flow);

// The answers show their number keys from now on, the question on the
// screen included, and the lines that tell the keys name them.
void show_answer_numbers(Flow& flow);
// The marks beside the first `count` answer buttons: their number keys
// while those are shown, and the mark of the one chosen before (-1: none).
void show_marks(Flow& flow, int count, int chosen);

// Whether leaving now loses answers: a run with answers given whose
// question or review is on the screen, also under the credits.
bool answers_at_stake(const Flow& flow);
// Whether leaving now loses anything: answers at stake, or a verdict (or
// its ranking) on the screen that was not saved, also under the credits.
bool something_at_stake(const Flow& flow);
void ask_before_leaving(Flow& flow);
void hide_leave_prompt(Flow& flow);

}  // namespace vorlix
