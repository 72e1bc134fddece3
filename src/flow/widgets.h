// The named widgets of the interface, as the screens see them. The bring-up
// creates and owns them; the flow only shows, hides, fills and moves them.
#pragma once

#include "toolkit/bar_chart.h"
#include "toolkit/frame_widgets.h"
#include "toolkit/text_widget.h"

namespace vorlix {

inline constexpr int kAnswerButtons = 10;
inline constexpr int kCreditsEntries = 7;
inline constexpr int kReviewRows = 16;
inline constexpr int kDecisiveQuotes = 3;

// One entry of the answers review: the numbered question, the chosen answer
// and the expert's comment on it.
struct ReviewRow {
  wText* question = nullptr;
  wText* answer = nullptr;
  wText* comment = nullptr;
};

// The question asked before a test under way is left: a layer over the
// interface with a heading, a text and two buttons, to stay or to leave.
struct LeavePrompt {
  wOverlay* layer = nullptr;
  wText* heading = nullptr;
  wText* text = nullptr;
  wText* stay = nullptr;
  wText* leave = nullptr;
};

struct Widgets {
  wBasement* basement = nullptr;
  wWinCaption* win_caption = nullptr;
  wText* intro_text = nullptr;
  wText* credits_button = nullptr;
  wText* credits_heading = nullptr;
  wText* exit_button = nullptr;
  wText* main_button = nullptr;
  wText* answer_buttons[kAnswerButtons] = {};
  wText* credits_entries[kCreditsEntries] = {};
  ReviewRow review[kReviewRows] = {};
  wScreen* screen_a = nullptr;  // its texts: creature name on top, percentage below
  wScreen* screen_b = nullptr;
  wScreen2* screen_pair = nullptr;
  wText* verdict_heading = nullptr;
  wText* first_caption = nullptr;
  wText* first_comment = nullptr;
  wText* second_caption = nullptr;
  wText* second_comment = nullptr;

  // Made after the numbered stages: a discreet line under the credits
  // button (the test played, where the player is, the verdict's keys), the
  // button that takes back the last answer, the marks beside the answers
  // (their number keys, and the answer given before it was taken back), and
  // the question before leaving; the button between the verdict and the
  // whole ranking, the ranking's heading and chart, and the answers that
  // decided the verdict (a heading and the quotes), shown on the verdict or
  // on the ranking.
  wText* status_line = nullptr;
  wText* back_button = nullptr;
  wText* answer_marks[kAnswerButtons] = {};
  LeavePrompt leave_prompt;
  wText* ranking_button = nullptr;
  wText* ranking_heading = nullptr;
  wBarChart* ranking_chart = nullptr;
  wText* decisive_heading = nullptr;
  wText* decisive_quotes[kDecisiveQuotes] = {};

  // What the verdict says beside its texts: over each picture, what its
  // share is a share of (the split between the two creatures); under the
  // texts, a place shared by several creatures. On the answers review, the
  // way to the verdict from any page. On the introduction, how to play by
  // keys. On a saved picture of the verdict, the program's and the test's
  // names where the buttons stand on the screen.
  wText* split_labels[2] = {};
  wText* tie_line = nullptr;
  wText* verdict_button = nullptr;
  wText* keys_hint = nullptr;
  wText* card_title = nullptr;
};

}  // namespace vorlix
