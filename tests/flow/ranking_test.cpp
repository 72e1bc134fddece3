// The answers that decided the verdict, quoted on the verdict or on the
// whole ranking, and the ranking's page, driven through the flow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/orientation.h"
#include "flow_rig.h"
#include "text/cp1251.h"

namespace vorlix {
namespace {

using namespace literals;
using testing::FlowRig;

std::string text_of(const wText* widget) { return widget->text ? widget->text : "(null)"; }

// The small test: "Alpha way" (p1 3) and "More beta" (p2 2) make Alpha
// first and Beta second; without "Alpha way" Beta would win.
void to_verdict(FlowRig& rig, std::initializer_list<int> answers = {0, 0, 1}) {
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  for (int a : answers) rig.answer(a);
  ASSERT_EQ(rig.flow().current_state, kVerdictState);
}

void to_ranking(FlowRig& rig) {
  rig.click(*rig.w.ranking_button);
  rig.settle();
  ASSERT_EQ(rig.flow().current_state, kRankingState);
}

const std::string kAlphaQuote(static_cast<const char*>("First question? — \x07" "Alpha way\x08"_cp1251));

TEST(Decisive, TheVerdictQuotesTheAnswersThatCutTheLeadUnderItsTexts) {
  FlowRig rig;
  to_verdict(rig);
  const Widgets& w = rig.w;
  ASSERT_TRUE(w.second_comment->visible);
  EXPECT_EQ(rig.flow().quotes_on_verdict, 1);
  EXPECT_TRUE(w.decisive_heading->visible);
  EXPECT_STREQ(w.decisive_heading->text, rig.config.styles.txt_decisive_cap.text);
  EXPECT_EQ(w.decisive_heading->y, bottom_of(*w.second_comment) + 10);
  ASSERT_TRUE(w.decisive_quotes[0]->visible);
  EXPECT_EQ(text_of(w.decisive_quotes[0]), kAlphaQuote) << "only the answer without which Beta would win";
  EXPECT_EQ(w.decisive_quotes[0]->y, bottom_of(*w.decisive_heading) + 3);
  EXPECT_FALSE(w.decisive_quotes[1]->visible);
  EXPECT_FALSE(w.decisive_quotes[2]->visible);
}

TEST(Decisive, QuotesWithoutRoomOnTheVerdictGoToTheRanking) {
  FlowRig rig;
  to_verdict(rig);
  const Widgets& w = rig.w;
  // The buttons at the foot now stand just below the second description.
  w.main_button->y = w.exit_button->y = int(bottom_of(*w.second_comment) + 12);
  build_screen(rig.flow());
  EXPECT_EQ(rig.flow().quotes_on_verdict, 0);
  EXPECT_FALSE(w.decisive_heading->visible);
  EXPECT_FALSE(w.decisive_quotes[0]->visible);

  to_ranking(rig);
  ASSERT_TRUE(w.decisive_heading->visible);
  EXPECT_EQ(text_of(w.decisive_quotes[0]), kAlphaQuote);
  EXPECT_EQ(w.decisive_heading->y, w.ranking_chart->y + w.ranking_chart->height + 10);
  EXPECT_LE(bottom_of(*w.decisive_quotes[0]), w.main_button->y) << "the quotes fit above the buttons";
}

// Two answers decided it and the panel has room for one: the verdict quotes
// the strongest, the ranking both.
TEST(Decisive, ARankingQuotesAllWhenTheVerdictHadRoomForOne) {
  FlowRig rig("cancel");
  rig.w.decisive_heading->primary.xscale = 0.5f;  // the button beside it, on its line
  to_verdict(rig, {0, 0});
  const Widgets& w = rig.w;
  ASSERT_EQ(rig.flow().quote_count, 2);
  const std::int64_t one_quote = bottom_of(*w.decisive_quotes[0]);
  w.main_button->y = w.exit_button->y = int(one_quote + 1);
  build_screen(rig.flow());
  EXPECT_EQ(rig.flow().quotes_on_verdict, 1);
  EXPECT_TRUE(w.decisive_quotes[0]->visible);
  EXPECT_FALSE(w.decisive_quotes[1]->visible);

  to_ranking(rig);
  EXPECT_TRUE(w.decisive_quotes[0]->visible);
  EXPECT_TRUE(w.decisive_quotes[1]->visible);
}

TEST(Decisive, AVerdictNoAnswerDecidedQuotesNothing) {
  FlowRig rig;
  to_verdict(rig, {2, 1, 1});  // no answer moves anything: no result, none would give one
  EXPECT_FALSE(rig.flow().verdict.verdict.has_result);
  EXPECT_FALSE(rig.w.decisive_heading->visible);
  to_ranking(rig);
  EXPECT_FALSE(rig.w.decisive_heading->visible);
}

// Two answers that cancel out: no result, and without either of them the
// other's creature would win. Both are quoted under the heading that says so.
TEST(Decisive, WithoutAResultTheAnswersThatCameClosestAreQuoted) {
  FlowRig rig("cancel");
  to_verdict(rig, {0, 0});
  ASSERT_FALSE(rig.flow().verdict.verdict.has_result);
  const Widgets& w = rig.w;
  ASSERT_TRUE(w.decisive_heading->visible);
  EXPECT_STREQ(w.decisive_heading->text, rig.config.styles.txt_closest_cap.text);
  EXPECT_EQ(text_of(w.decisive_quotes[0]), std::string("First question? — \x07" "Up p\x08"_cp1251));
  EXPECT_EQ(text_of(w.decisive_quotes[1]), std::string("Second question? — \x07" "Up q\x08"_cp1251));
  EXPECT_EQ(w.decisive_heading->y, bottom_of(*w.verdict_heading) + 10) << "under the no-result text";
}

// However little room the verdict's texts leave, what decided it is told in
// the fullest form that fits above the buttons: whole quotes, the strongest
// cut to one line, the heading alone pointing at the ranking's button, and
// only where not even that line fits, the button alone.
TEST(Decisive, TheFullestFormThatFitsIsShown) {
  FlowRig rig("cancel");
  const Widgets& w = rig.w;
  w.decisive_heading->primary.xscale = 0.5f;  // the button beside it, on its line
  for (wText* quote : w.decisive_quotes) quote->width = 120;  // quotes of two lines, or cut to one
  to_verdict(rig, {0, 0});  // no result: two answers came closest
  ASSERT_EQ(rig.flow().quote_count, 2);
  const std::int64_t top = bottom_of(*w.verdict_heading) + 10;
  const std::int32_t heading_line = line_pitch(*w.decisive_heading), quote_line = line_pitch(*w.decisive_quotes[0]);
  const struct {
    const char* name;
    std::int64_t room;  // below `top`, to the buttons at the foot
    int whole;          // whole quotes shown
    bool cut, pointer, button_alone;
  } cases[] = {
      {"both whole", 1000, 2, false, false, false},
      {"one cut to a line", heading_line + 3 + quote_line + 2, 0, true, false, false},
      {"the heading alone", heading_line + 2, 0, false, true, false},
      {"no line at all", 2, 0, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.main_button->y = w.exit_button->y = int(top + c.room);
    build_screen(rig.flow());
    EXPECT_EQ(rig.flow().quotes_on_verdict, c.whole);
    EXPECT_EQ(w.decisive_heading->visible, !c.button_alone);
    EXPECT_EQ(w.decisive_quotes[0]->visible, c.whole > 0 || c.cut);
    EXPECT_EQ(w.decisive_quotes[1]->visible, c.whole > 1);
    if (c.cut) {
      EXPECT_EQ(w.decisive_quotes[0]->height, quote_line) << "one line";
      EXPECT_NE(std::string(text_of(w.decisive_quotes[0])).find("Up p"), std::string::npos) << "with the answer whole";
    }
    if (c.pointer) {
      EXPECT_EQ(text_of(w.decisive_heading), std::string("Что решило дело — по кнопке"_cp1251));
      EXPECT_LE(w.ranking_button->y, bottom_of(*w.decisive_heading)) << "the button ends its line";
    }
    EXPECT_TRUE(w.ranking_button->visible);
    if (!c.button_alone) {
      EXPECT_LE(bottom_of(*w.ranking_button), w.main_button->y);
    }
    // The ranking then quotes them whole.
    if (c.whole < 2) {
      to_ranking(rig);
      EXPECT_TRUE(w.decisive_quotes[0]->visible && w.decisive_quotes[1]->visible);
      EXPECT_EQ(text_of(w.decisive_quotes[0]), std::string("First question? — \x07" "Up p\x08"_cp1251));
      rig.click(*w.ranking_button);
      rig.settle();
    }
  }
}

// ---------------------------------------------------------------- the figures

// The shares on the two pictures split the pair between them, and each says
// so above it; the ranking's shares are of all the similarity, and its
// heading says so. One creature alone has nothing to split.
TEST(Figures, EachSaysWhatItIsAShareOf) {
  FlowRig rig;
  to_verdict(rig);
  const Widgets& w = rig.w;
  ASSERT_TRUE(rig.flow().verdict.verdict.second);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const wText& label = *w.split_labels[i];
    const wScreen& screen = i == 0 ? *w.screen_a : *w.screen_b;
    const wText& share = *screen.bottom_text;
    ASSERT_TRUE(label.visible);
    EXPECT_EQ(text_of(&label), std::string("доля в паре"_cp1251));
    EXPECT_LT(label.y, share.y + 10) << "above the share";
    EXPECT_GT(label.y, screen.y) << "inside the picture";
    EXPECT_GE(label.x, screen.x);
    EXPECT_LE(ink_right(label), float(screen.x + screen.width));
  }
  to_ranking(rig);
  EXPECT_TRUE(w.split_labels[0]->visible) << "the pictures and their shares stay on the ranking";
  EXPECT_STREQ(rig.config.styles.txt_rank_cap.text, "Доля каждого в сходстве с вами:"_cp1251);
  rig.click(*w.ranking_button);
  rig.settle();

  rig.pass(kVerdictHoldTicks);
  to_verdict(rig, {1, 0, 0});  // Alpha alone
  ASSERT_FALSE(rig.flow().verdict.verdict.second);
  EXPECT_FALSE(w.split_labels[0]->visible);
  EXPECT_FALSE(w.split_labels[1]->visible);
}

// A first place several creatures share is said in words, naming them all;
// the verdict still shows the first of them. The ranking gives them one place.
TEST(Figures, ATieIsSaidAloud) {
  FlowRig rig(FlowRig::Shipped{"vesk"});
  rig.config.settings.analyse_answers = false;
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  while (rig.flow().current_state >= 0) rig.answer(0);
  ASSERT_EQ(rig.flow().current_state, kVerdictState);
  const Widgets& w = rig.w;
  ASSERT_EQ(rig.flow().tie.place, 1);
  ASSERT_EQ(rig.flow().tie.count, 4);
  ASSERT_TRUE(w.tie_line->visible);
  std::string names;
  for (int i = 0; i < 4; ++i)
    names += std::string(i == 0 ? "" : i == 3 ? " и "_cp1251.c_str() : ", ") +
             rig.kb->creatures[rig.flow().tie.creatures[i]].name.or_empty();
  EXPECT_EQ(text_of(w.tie_line), std::string("\x07Ничья:\x08 "_cp1251) + names + " подходят вам поровну."_cp1251.c_str());
  EXPECT_EQ(rig.flow().verdict.ranking.best_index, rig.flow().tie.creatures[0]) << "the first of them is shown";
  EXPECT_GE(w.tie_line->y, bottom_of(*w.second_comment));
  EXPECT_GE(w.ranking_button->y, bottom_of(*w.tie_line)) << "what decided it follows";

  to_ranking(rig);
  EXPECT_FALSE(w.tie_line->visible);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(rig.w.ranking_chart->row(i).label).substr(0, 3), "1. ") << i;
  EXPECT_EQ(std::string(rig.w.ranking_chart->row(4).label).substr(0, 3), "5. ");
}

// ---------------------------------------------------------------- the picture kept

// The picture of a verdict shows it as a card to share: no buttons, key
// hints or highlight of the pointer, the program's and the test's names at
// the foot; afterwards the screen is as it was.
TEST(Card, ShowsTheVerdictWithoutWhatBelongsToTheScreen) {
  for (const bool ranking : {false, true}) {
    SCOPED_TRACE(ranking ? "ranking" : "verdict");
    FlowRig rig;
    rig.flow().answer_numbers_shown = true;
    to_verdict(rig);
    if (ranking) to_ranking(rig);
    const Widgets& w = rig.w;
    w.main_button->highlighted = true;  // the pointer on it
    w.win_caption->hover = true;
    const std::vector<wText*> screen_only = {w.main_button, w.exit_button, w.credits_button, w.status_line,
                                             w.back_button, w.ranking_button};
    std::vector<bool> before;
    for (const wText* t : screen_only) before.push_back(t->visible);
    int draws = 0;
    draw_result_card(rig.flow(), [&] {
      ++draws;
      for (const wText* t : screen_only) EXPECT_FALSE(t->visible);
      EXPECT_FALSE(w.main_button->highlighted);
      EXPECT_FALSE(w.win_caption->hover);
      EXPECT_TRUE(w.card_title->visible);
      EXPECT_EQ(text_of(w.card_title), std::string("Vorlix — Короткий тест «Селька»"_cp1251));
      EXPECT_TRUE(w.screen_a->top_text->visible) << "the verdict itself stays";
      EXPECT_EQ(w.first_comment->visible, !ranking);
      EXPECT_EQ(w.ranking_chart->visible, ranking);
    });
    EXPECT_EQ(draws, 1);
    for (std::size_t i = 0; i < screen_only.size(); ++i) EXPECT_EQ(screen_only[i]->visible, before[i]) << i;
    EXPECT_TRUE(w.main_button->highlighted);
    EXPECT_TRUE(w.win_caption->hover);
    EXPECT_FALSE(w.card_title->visible);
  }
}

// A heading that points at the button to the ranking has nothing to point
// at on the picture, which has no buttons: it is left out there.
TEST(Card, LeavesOutTheHeadingThatPointsAtAButton) {
  FlowRig rig("cancel");
  const Widgets& w = rig.w;
  w.decisive_heading->primary.xscale = 0.5f;  // the button beside it, on its line
  to_verdict(rig, {0, 0});
  w.main_button->y = w.exit_button->y = int(bottom_of(*w.verdict_heading) + 10 + line_pitch(*w.decisive_heading) + 2);
  build_screen(rig.flow());
  ASSERT_TRUE(rig.flow().quotes_pointer_shown);
  ASSERT_TRUE(w.decisive_heading->visible);
  draw_result_card(rig.flow(), [&] { EXPECT_FALSE(w.decisive_heading->visible); });
  EXPECT_TRUE(w.decisive_heading->visible);
}

// ---------------------------------------------------------------- the button

// With quotes on the verdict, the button stands at the right end of their
// heading's line.
TEST(RankingButton, StandsBesideTheQuotesHeading) {
  FlowRig rig;
  to_verdict(rig);
  const wText& button = *rig.w.ranking_button;
  const wText& heading = *rig.w.decisive_heading;
  ASSERT_TRUE(heading.visible);
  ASSERT_TRUE(button.visible);
  EXPECT_EQ(text_of(&button), std::string("А кто ещё?"_cp1251));
  const float feet = heading.y + heading.font->line_height * heading.primary.xscale;
  EXPECT_NEAR(button.y + button.font->line_height * button.primary.xscale, feet, 1.0) << "on the heading's baseline";
  EXPECT_NEAR(ink_right(button), heading.x + heading.width, 1.0);
  EXPECT_LT(ink_right(heading), button.x);
}

// Without quotes, on a line of its own 10 below the last text.
TEST(RankingButton, GoesUnderTheLastTextWithoutQuotes) {
  FlowRig rig;
  to_verdict(rig, {2, 1, 1});
  const wText& heading = *rig.w.verdict_heading;
  EXPECT_FALSE(rig.w.decisive_heading->visible);
  EXPECT_EQ(rig.w.ranking_button->y, bottom_of(heading) + 10);
  EXPECT_TRUE(rig.w.ranking_button->visible);
}

TEST(RankingButton, AStyledPlaceIsKept) {
  FlowRig rig;
  rig.config.styles.txtb_ranking.x = 400;
  rig.config.styles.txtb_ranking.y = 300;
  to_verdict(rig);
  EXPECT_EQ(rig.w.ranking_button->x, 400);
  EXPECT_EQ(rig.w.ranking_button->y, 300);
}

// ---------------------------------------------------------------- the page

TEST(Ranking, ListsEveryCreatureWithItsShareAndMarksTheVerdictsTwo) {
  FlowRig rig;
  to_verdict(rig);
  const std::string first_name = text_of(rig.w.screen_a->top_text);
  to_ranking(rig);
  const Widgets& w = rig.w;
  for (const wText* t : {w.verdict_heading, w.first_caption, w.first_comment, w.second_caption, w.second_comment})
    EXPECT_FALSE(t->visible);
  EXPECT_TRUE(w.ranking_heading->visible);
  EXPECT_EQ(text_of(w.ranking_button), std::string("« к вердикту"_cp1251));
  EXPECT_FALSE(w.back_button->visible);
  EXPECT_EQ(text_of(w.status_line), "") << "no keys named before the player has used one";
  show_answer_numbers(rig.flow());
  EXPECT_EQ(text_of(w.status_line), std::string("Tab — к вердикту, Ctrl+S — сохранить"_cp1251));
  EXPECT_TRUE(w.main_button->visible) << "another run starts from here";
  EXPECT_EQ(text_of(w.screen_a->top_text), first_name) << "the pictures stay";
  EXPECT_TRUE(w.screen_pair->show_b);

  const wBarChart& chart = *w.ranking_chart;
  ASSERT_TRUE(chart.visible);
  ASSERT_EQ(chart.row_count, 3);
  EXPECT_EQ(chart.shown_rows, 3);
  EXPECT_GE(chart.y, bottom_of(*w.ranking_heading));
  // Alpha and Beta score 2 and 1 (centred) of 3 above 0, Gamma nothing.
  ASSERT_EQ(rig.flow().verdict.scores.values[0], 2);
  ASSERT_EQ(rig.flow().verdict.scores.values[1], 1);
  const char* labels[] = {"1. Alpha", "2. Beta", "3. Gamma"};
  const char* values[] = {"66%", "33%", "0%"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(chart.row(i).label, labels[i]);
    EXPECT_STREQ(chart.row(i).value, values[i]);
    EXPECT_EQ(chart.row(i).marked, i < 2);
  }
  EXPECT_FLOAT_EQ(chart.row(0).fraction, 1.0f);
  EXPECT_FLOAT_EQ(chart.row(1).fraction, 0.5f);
}

TEST(Ranking, WithoutAResultNothingIsMarked) {
  FlowRig rig;
  to_verdict(rig, {2, 1, 1});
  to_ranking(rig);
  const wBarChart& chart = *rig.w.ranking_chart;
  ASSERT_EQ(chart.row_count, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(chart.row(i).marked);
    EXPECT_STREQ(chart.row(i).value, "0%");
  }
}

TEST(Ranking, ItsButtonLeadsBackToTheVerdict) {
  FlowRig rig;
  to_verdict(rig);
  to_ranking(rig);
  rig.click(*rig.w.ranking_button);
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, kVerdictState);
  EXPECT_FALSE(rig.w.ranking_chart->visible);
  EXPECT_FALSE(rig.w.ranking_heading->visible);
  EXPECT_TRUE(rig.w.first_comment->visible);
  EXPECT_EQ(text_of(rig.w.ranking_button), std::string("А кто ещё?"_cp1251));
}

TEST(Ranking, TheCreditsReturnToIt) {
  FlowRig rig;
  to_verdict(rig);
  to_ranking(rig);
  rig.click(*rig.w.credits_button);
  EXPECT_FALSE(rig.w.ranking_chart->visible);
  EXPECT_FALSE(rig.w.ranking_button->visible);
  rig.click(*rig.w.credits_button);
  EXPECT_EQ(rig.flow().current_state, kRankingState);
  EXPECT_TRUE(rig.w.ranking_chart->visible);
  EXPECT_EQ(rig.w.ranking_chart->row_count, 3);
}

// A new run started from the ranking keeps the run it replaces, as one
// started from the verdict does: taking back its first question brings
// that verdict back.
TEST(Ranking, ANewRunFromItCanBeTakenBack) {
  FlowRig rig;
  to_verdict(rig);
  to_ranking(rig);
  rig.click(*rig.w.main_button);
  rig.settle();
  ASSERT_EQ(rig.flow().current_state, 0);
  take_back(rig.flow());
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, kVerdictState);
  EXPECT_EQ(text_of(rig.w.screen_a->top_text), "Alpha");
}

}  // namespace
}  // namespace vorlix
