// The questionnaire flow driven through its actions over a recording
// renderer: transitions, screen contents, the review pages and the credits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "credits_links.h"
#include "flow/credits.h"
#include "flow_rig.h"
#include "text/cp1251.h"
#include "toolkit/text_layout.h"

namespace vorlix {
namespace {

using namespace literals;
using testing::FlowRig;

std::string text_of(const wText* widget) { return widget->text ? widget->text : "(null)"; }

// Whether the screen's picture texture was made from exactly the pixels of
// the file.
bool shows_picture(const FlowRig& rig, const wScreen& screen, const char* relative) {
  MainGraphic reference;
  if (!reference.LoadJpeg((testing::shipped_data() / relative).string())) return false;
  const Raster& r = reference.bitmap;
  for (const testing::MadeTexture& made : rig.renderer.made)
    if (made.name == screen.picture->texture)
      return made.width == r.width && made.height == r.height && made.pixels == r.bytes;
  return false;
}

int visible_answer_buttons(const Widgets& w) {
  int n = 0;
  for (const wText* b : w.answer_buttons) n += b->visible;
  return n;
}

// ---------------------------------------------------------------- a run

TEST(Flow, IntroductionShowsTheTerminalWithoutScreenTexts) {
  FlowRig rig;
  build_screen(rig.flow());
  const Widgets& w = rig.w;
  EXPECT_EQ(rig.flow().current_state, kIntroductionState);
  EXPECT_TRUE(w.intro_text->visible);
  EXPECT_TRUE(w.main_button->visible);
  EXPECT_FALSE(w.screen_a->top_text->visible);
  EXPECT_FALSE(w.screen_a->bottom_text->visible);
  EXPECT_TRUE(w.screen_pair->show_a);
  EXPECT_FALSE(w.screen_pair->show_b);
  EXPECT_TRUE(shows_picture(rig, *w.screen_a, "intf_gfx/terminal.jpg"));
  EXPECT_EQ(visible_answer_buttons(w), 0);
  EXPECT_FALSE(w.credits_heading->visible);
}

TEST(Flow, QuestionScreenShowsTextNumberAndStackedAnswers) {
  FlowRig rig;
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  EXPECT_EQ(rig.flow().target_state, 0);
  EXPECT_EQ(rig.flow().current_state, kIntroductionState) << "the screen waits for the timer";
  rig.settle();

  const Widgets& w = rig.w;
  EXPECT_FALSE(w.intro_text->visible);
  EXPECT_FALSE(w.main_button->visible);
  EXPECT_EQ(text_of(w.screen_a->top_text), "First question?");
  EXPECT_EQ(w.screen_a->top_text->primary.color, (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(text_of(w.screen_a->bottom_text), std::string("Вопрос №1\n"_cp1251));
  EXPECT_FLOAT_EQ(w.screen_a->bottom_text->secondary.xscale, 1.2f);
  ASSERT_EQ(visible_answer_buttons(w), 3);
  const char* expected[] = {"Alpha way", "Beta way", "Neither"};
  std::int32_t y = 48;
  for (int j = 0; j < 3; ++j) {
    const wText& b = *w.answer_buttons[j];
    EXPECT_EQ(text_of(&b), expected[j]);
    EXPECT_EQ(b.y, y) << "button " << j;
    EXPECT_EQ(b.click_arg, rig.q->question_table[0].answer_ids[j]);
    y += b.height + 5;
  }
}

TEST(Flow, LastQuestionCarriesTheSuffixAndLeadsToTheVerdict) {
  FlowRig rig;
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  rig.answer(0);
  rig.answer(1);
  EXPECT_EQ(text_of(rig.w.screen_a->bottom_text), std::string("Вопрос №3 (и последний...)\n"_cp1251));
  EXPECT_EQ(visible_answer_buttons(rig.w), 2) << "the buttons of the longer question are hidden";
  rig.answer(1);
  EXPECT_EQ(rig.flow().current_state, kVerdictState);
  EXPECT_EQ(text_of(rig.w.main_button), std::string("Ещё раз?"_cp1251));
  EXPECT_EQ(rig.w.main_button->on_click, restart_action);
  EXPECT_EQ(visible_answer_buttons(rig.w), 0);
}

// How wide a text is on one line in a widget's look, at the scale xscale.
float one_line_width(const wText& t, float xscale, const char* text) {
  const GlyphAdvance advance{t.font->glyph_width, t.primary.lspace, xscale};
  float reach = 0;
  walk_text(text, TextBox{0, 0, 1 << 24, t.text_indent, t.wspace, 0}, advance, Walk::kMeasure,
            [&](const unsigned char* word, std::int32_t count, float px, float) {
              float width = 0;
              for (std::int32_t i = 0; i < count; ++i)
                if (word[i] >= 33) width += advance(word[i]);
              reach = std::max(reach, px + width);
            });
  return reach;
}

// The rightmost x of the quads drawn while the widget draws itself.
float drawn_right(FlowRig& rig, wText& t) {
  rig.renderer.quads.clear();
  t.Draw();
  float right = float(t.x);
  for (const testing::DrawnQuad& q : rig.renderer.quads)
    for (const Vertex& v : q.corners) right = std::max(right, v.x);
  return right;
}

// The last question's number stays on one line above the picture's lower
// edge, and what is drawn of it, the slanted last glyph and its shadow
// included, stays inside the picture: too wide at the scale 1.2, it is
// narrowed by the fewest 4% steps that make it fit; a number that fits keeps
// its scale. Looks as the program gives them: slant 3, shadow 3 to the right.
TEST(Flow, TheQuestionNumberIsNarrowedToStayInsideThePicture) {
  const std::string last = std::string("Вопрос №3 (и последний...)"_cp1251);
  const float wide = [&] {
    FlowRig probe;
    return one_line_width(*probe.w.screen_a->bottom_text, 1.2f, last.c_str());
  }();
  for (const float room : {wide + 12, wide, wide * 0.9f, wide * 0.8f}) {
    SCOPED_TRACE(room);
    FlowRig rig;
    wScreen& screen = *rig.w.screen_a;
    wText& number = *screen.bottom_text;
    number.primary.top_slant = 3, number.primary.shadow_dx = number.primary.shadow_dy = 3;
    screen.width = static_cast<std::int32_t>(room) + 2 * screen.border;
    const float picture_right = float(screen.x + screen.width - 1 - screen.border);
    build_screen(rig.flow());
    rig.click(*rig.w.main_button);
    rig.settle();
    EXPECT_FLOAT_EQ(number.primary.xscale, 1.2f) << "the first question's number fits";
    rig.answer(0);
    rig.answer(1);
    ASSERT_EQ(text_of(&number), last + "\n");
    const std::int32_t step = static_cast<std::int32_t>(number.font->line_height * number.primary.yscale);
    EXPECT_EQ(number.height, 2 * step) << "one line and the closing line break";
    EXPECT_EQ(number.secondary.xscale, number.primary.xscale);
    EXPECT_LE(drawn_right(rig, number), picture_right);
    const float narrowed = number.primary.xscale;
    if (room > wide + 10) {
      EXPECT_FLOAT_EQ(narrowed, 1.2f);
    } else {
      ASSERT_LT(narrowed, 1.2f);
      number.primary.xscale = narrowed / 0.96f;
      number.SetText(number.text);
      EXPECT_TRUE(number.height > 2 * step || drawn_right(rig, number) > picture_right)
          << "one step less would not fit";
    }
  }
}

// A second click on an answer before the next question is built would record
// it against the next question; it is dropped.
TEST(Flow, AnswerClicksWhileARebuildIsPendingAreIgnored) {
  FlowRig rig;
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  const std::int32_t first = rig.w.answer_buttons[0]->click_arg;
  const std::int32_t second = rig.w.answer_buttons[1]->click_arg;
  rig.click(*rig.w.answer_buttons[0]);
  rig.click(*rig.w.answer_buttons[1]);
  EXPECT_EQ(rig.flow().target_state, 1);
  EXPECT_EQ(rig.q->chosen_answers[0], first);
  EXPECT_EQ(rig.q->answers[second].chosen, 0);
}

// ---------------------------------------------------------------- verdict forms

struct VerdictCase {
  const char* name;
  int answers[3];
  bool result;
  bool second;
};

class VerdictForms : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictForms, ShowTheirTextsPicturesAndPlaces) {
  const VerdictCase& c = GetParam();
  FlowRig rig;
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  for (int a : c.answers) rig.answer(a);
  ASSERT_EQ(rig.flow().current_state, kVerdictState);
  const Widgets& w = rig.w;
  const Verdict& v = rig.flow().verdict.verdict;
  ASSERT_EQ(v.has_result, c.result);
  EXPECT_TRUE(w.verdict_heading->visible);
  EXPECT_EQ(text_of(w.verdict_heading), v.heading);
  EXPECT_EQ(w.first_caption->visible, c.result);
  EXPECT_EQ(w.first_comment->visible, c.result);
  EXPECT_EQ(w.screen_a->top_text->visible, c.result);
  EXPECT_EQ(w.screen_a->bottom_text->visible, c.result);
  EXPECT_EQ(w.screen_pair->show_b, c.second);
  EXPECT_EQ(w.second_caption->visible, c.second);
  EXPECT_EQ(w.second_comment->visible, c.second);
  if (!c.result) {
    EXPECT_TRUE(shows_picture(rig, *w.screen_a, "intf_gfx/xz.jpg"));
    return;
  }
  EXPECT_EQ(text_of(w.screen_a->top_text), "Alpha");
  EXPECT_EQ(text_of(w.screen_a->bottom_text), v.first.percent);
  EXPECT_EQ(text_of(w.first_caption), v.first.caption);
  EXPECT_EQ(text_of(w.first_comment), "Alpha long.");
  EXPECT_TRUE(shows_picture(rig, *w.screen_a, "pictures/dragon.jpg"));
  EXPECT_FALSE(w.screen_a->flip);
  EXPECT_FLOAT_EQ(w.screen_a->bottom_text->primary.xscale, 2.5f);
  EXPECT_EQ(w.screen_a->bottom_text->secondary.top_slant, 3);
  EXPECT_EQ(w.first_caption->y, w.verdict_heading->y + w.verdict_heading->height + 10);
  EXPECT_EQ(w.first_comment->y, w.first_caption->y + w.first_caption->height + 5);
  if (!c.second) return;
  EXPECT_EQ(text_of(w.screen_b->top_text), "Beta");
  EXPECT_EQ(text_of(w.second_comment), "Beta short.");
  EXPECT_TRUE(shows_picture(rig, *w.screen_b, "pictures/phoenix.jpg"));
  EXPECT_TRUE(w.screen_b->flip);
  EXPECT_EQ(w.second_caption->y, w.first_comment->y + w.first_comment->height + 10);
  EXPECT_EQ(w.second_comment->y, w.second_caption->y + w.second_caption->height + 5);
}

INSTANTIATE_TEST_SUITE_P(Flow, VerdictForms,
                         ::testing::Values(VerdictCase{"FirstOnly", {0, 1, 1}, true, false},
                                           VerdictCase{"WithSecond", {0, 0, 1}, true, true},
                                           VerdictCase{"NoResult", {2, 1, 1}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- credits

TEST(Flow, CreditsFromAQuestionReturnToTheSameQuestion) {
  FlowRig rig;
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  const std::int32_t chosen = rig.w.answer_buttons[1]->click_arg;
  rig.answer(1);
  rig.click(*rig.w.credits_button);

  const Widgets& w = rig.w;
  EXPECT_EQ(rig.flow().current_state, kCreditsState) << "the credits are built at once";
  EXPECT_FALSE(w.main_button->visible);
  EXPECT_EQ(visible_answer_buttons(w), 0);
  EXPECT_TRUE(w.credits_heading->visible);
  for (const wText* e : w.credits_entries) EXPECT_TRUE(e->visible);
  EXPECT_EQ(text_of(w.credits_button), std::string("Понял, претензий нет..."_cp1251));

  rig.click(*w.credits_button);
  EXPECT_EQ(rig.flow().current_state, 1);
  EXPECT_EQ(text_of(w.screen_a->top_text), "Second question?");
  EXPECT_EQ(visible_answer_buttons(w), 2);
  EXPECT_FALSE(w.credits_heading->visible);
  EXPECT_EQ(rig.q->answers[chosen].chosen, 1) << "the run goes on where it was";
  EXPECT_EQ(text_of(w.credits_button), std::string("Автора, блин, сюда!"_cp1251));
  EXPECT_EQ(rig.flow().credits_return_state, kIntroductionState);
}

// A screen's picture is decoded and uploaded only when it changes.
TEST(Flow, APictureAlreadyShownIsNotLoadedAgain) {
  FlowRig rig;
  build_screen(rig.flow());
  const std::size_t after_intro = rig.renderer.made.size();
  const std::uint32_t terminal = rig.w.screen_a->picture->texture;
  rig.click(*rig.w.credits_button);
  rig.click(*rig.w.credits_button);
  EXPECT_EQ(rig.renderer.made.size(), after_intro) << "credits and back keep the default picture";
  EXPECT_EQ(rig.w.screen_a->picture->texture, terminal);

  rig.click(*rig.w.main_button);
  rig.settle();
  for (int a : {0, 1, 1}) rig.answer(a);
  ASSERT_TRUE(shows_picture(rig, *rig.w.screen_a, "pictures/dragon.jpg"));
  rig.click(*rig.w.main_button);  // a new run: the default picture comes back
  rig.settle();
  EXPECT_TRUE(shows_picture(rig, *rig.w.screen_a, "intf_gfx/terminal.jpg"));
}

// Every entry clicked: the mail and web entries open their links when the
// build has them; an entry without a link opens nothing, not an empty link.
TEST(Flow, OnlyTheMailAndWebEntriesOpenLinks) {
  const CreditsLinks& set = testing::kTestLinks;
  const struct {
    CreditsLinks links;
    std::vector<std::string> opened;
  } cases[] = {
      {set, {set.mail, set.site}},
      {testing::kNoLinks, {}},
      {{"", set.site}, {set.site}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mail '" + c.links.mail + "', site '" + c.links.site + "'");
    testing::CreditsLinksInUse in_use(c.links);
    FlowRig rig;
    build_screen(rig.flow());
    rig.click(*rig.w.credits_button);
    for (const wText* entry : rig.w.credits_entries) rig.click(*entry);
    EXPECT_EQ(rig.links, c.opened);
    rig.click(*rig.w.exit_button);
    EXPECT_EQ(rig.closes, 1);
  }
}

TEST(Flow, CreditsEntriesKeepTheirFixedParts) {
  EXPECT_EQ(std::string(credits_table[4].text), std::string("\n\x06А также принимали посильное участие:\n"_cp1251));
  EXPECT_NE(std::string(credits_table[5].text).find("\x07:  математические"_cp1251), std::string::npos);
}

// ---------------------------------------------------------------- empty table

TEST(Flow, EmptyQuestionTableGoesStraightOn) {
  for (bool analyse : {false, true}) {
    FlowRig rig("absent");
    ASSERT_EQ(rig.q->question_count, 0);
    rig.config.settings.analyse_answers = analyse;
    build_screen(rig.flow());
    rig.click(*rig.w.main_button);
    rig.settle();
    EXPECT_EQ(rig.flow().current_state, analyse ? kReviewState : kVerdictState);
    EXPECT_EQ(rig.flow().target_state, rig.flow().current_state);
  }
}

// ---------------------------------------------------------------- review

class Review : public ::testing::Test {
 protected:
  // A review area that holds `entries` entries of three one-line texts.
  void SetUp() override {
    rig.config.settings.analyse_answers = true;
    step = std::int32_t(rig.font.line_height);
    TextStyle& area = rig.config.styles.txt_aquestion;
    area.y = 40;
    area.height = 2 * (3 * step + 20) + 6;
  }

  void run_to_review() {
    build_screen(rig.flow());
    rig.click(*rig.w.main_button);
    rig.settle();
    for (int a : {0, 0, 1}) rig.answer(a);
    ASSERT_EQ(rig.flow().current_state, kReviewState);
  }

  int visible_rows() {
    int n = 0;
    for (const ReviewRow& row : rig.w.review) n += row.question->visible;
    return n;
  }

  FlowRig rig;
  std::int32_t step = 0;
};

TEST_F(Review, PagesThroughEntriesThenToTheVerdict) {
  run_to_review();
  const Widgets& w = rig.w;
  EXPECT_EQ(text_of(w.screen_a->top_text), std::string("Анализируем вашу анкету."_cp1251));
  EXPECT_EQ(text_of(w.screen_a->bottom_text), std::string("Разбор полётов..."_cp1251));
  ASSERT_EQ(visible_rows(), 2);
  const ReviewRow& first = w.review[0];
  EXPECT_EQ(text_of(first.question), "1. First question?");
  EXPECT_EQ(text_of(first.answer), "Alpha way");
  EXPECT_EQ(text_of(first.comment), "Alpha comment");
  EXPECT_EQ(first.question->y, 40);
  EXPECT_EQ(first.answer->y, 40 + first.question->height + 4);
  EXPECT_EQ(first.comment->y, first.answer->y + first.answer->height + 2);
  EXPECT_EQ(w.review[1].question->y, 40 + 3 * step + 12);
  EXPECT_EQ(text_of(w.main_button), std::string("Ну и чё?"_cp1251));

  rig.click(*w.main_button);
  ASSERT_EQ(visible_rows(), 1);
  EXPECT_EQ(text_of(w.review[0].question), "3. Third question?");
  EXPECT_EQ(text_of(w.review[0].answer), "No");
  EXPECT_EQ(text_of(w.main_button), std::string("Короче!.."_cp1251));
  EXPECT_EQ(rig.flow().current_state, kReviewState);

  rig.click(*w.main_button);
  EXPECT_EQ(visible_rows(), 0);
  EXPECT_EQ(rig.flow().target_state, kVerdictState);
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, kVerdictState);
}

// Back goes a page back, on the first page to the last question; every page
// but the last offers the verdict at once; the wheel and the page keys turn
// the pages within the review and never leave it. Each case starts on page 2
// of the two.
TEST(ReviewPages, GoBackAndTheVerdictIsOneStepAway) {
  const struct {
    const char* name;
    void (*act)(FlowRig&);
    int page_after;  // 0: the review was left
    std::int32_t state_after;
  } cases[] = {
      {"back button", [](FlowRig& r) { r.click(*r.w.back_button); }, 1, kReviewState},
      {"Backspace", [](FlowRig& r) { press_key(r.flow(), Key::kTakeBack); }, 1, kReviewState},
      {"Page Up", [](FlowRig& r) { press_key(r.flow(), Key::kPageUp); }, 1, kReviewState},
      {"wheel up", [](FlowRig& r) { scroll_review(r.flow(), -1); }, 1, kReviewState},
      {"wheel down past the end", [](FlowRig& r) { scroll_review(r.flow(), 3); }, 2, kReviewState},
      {"Page Down past the end", [](FlowRig& r) { press_key(r.flow(), Key::kPageDown); }, 2, kReviewState},
      {"End on the last page", [](FlowRig& r) { press_key(r.flow(), Key::kToVerdict); }, 2, kReviewState},
      {"back twice: the last question", [](FlowRig& r) {
         press_key(r.flow(), Key::kTakeBack);
         press_key(r.flow(), Key::kTakeBack);
       }, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowRig rig;
    rig.config.settings.analyse_answers = true;
    const std::int32_t step = std::int32_t(rig.font.line_height);
    rig.config.styles.txt_aquestion.y = 40;
    rig.config.styles.txt_aquestion.height = 2 * (3 * step + 20) + 6;  // two entries a page: two pages
    build_screen(rig.flow());
    rig.click(*rig.w.main_button);
    rig.settle();
    for (int a : {0, 0, 1}) rig.answer(a);
    ASSERT_EQ(rig.flow().current_state, kReviewState);
    ASSERT_TRUE(rig.w.verdict_button->visible) << "page 1 of 2 offers the verdict";
    rig.click(*rig.w.main_button);
    ASSERT_EQ(rig.flow().review_page_number, 2);
    EXPECT_FALSE(rig.w.verdict_button->visible) << "the last page leads there by its main button";
    c.act(rig);
    rig.settle();
    EXPECT_EQ(rig.flow().current_state, c.state_after);
    if (c.page_after > 0) {
      EXPECT_EQ(rig.flow().review_page_number, c.page_after);
      EXPECT_EQ(text_of(rig.w.review[0].question), c.page_after == 1 ? "1. First question?" : "3. Third question?");
    }
  }
}

// The way to the verdict from the first page, by click or End.
TEST_F(Review, TheVerdictIsOneClickAwayFromTheFirstPage) {
  for (const bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "End" : "click");
    run_to_review();
    ASSERT_EQ(rig.flow().review_page_number, 1);
    if (by_key)
      press_key(rig.flow(), Key::kToVerdict);
    else
      rig.click(*rig.w.verdict_button);
    rig.settle();
    EXPECT_EQ(rig.flow().current_state, kVerdictState);
    EXPECT_FALSE(rig.w.verdict_button->visible);
    EXPECT_EQ(visible_rows(), 0);
  }
}

// The main button of a verdict just reached from the review holds for a
// moment: a press at the pace of the pages does not start a new run. A
// verdict reached otherwise does not hold.
TEST_F(Review, TheVerdictHoldsTheMainButtonForAMoment) {
  run_to_review();
  while (rig.flow().current_state == kReviewState) {
    rig.click(*rig.w.main_button);
    rig.settle();
  }
  ASSERT_EQ(rig.flow().current_state, kVerdictState);
  rig.pass(kVerdictHoldTicks / 2);
  rig.click(*rig.w.main_button);  // one more press, a second after the last page
  press_key(rig.flow(), Key::kMain);
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, kVerdictState) << "still the verdict";
  rig.pass(kVerdictHoldTicks);
  rig.click(*rig.w.main_button);
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, 0) << "a press after a look at it starts a new run";

  // Back to it by taking back the new run's first question: nothing holds.
  press_key(rig.flow(), Key::kTakeBack);
  rig.settle();
  ASSERT_EQ(rig.flow().current_state, kVerdictState);
  rig.click(*rig.w.main_button);
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, 0);
}

TEST_F(Review, ReturningFromTheCreditsStartsAtTheFirstPage) {
  run_to_review();
  rig.click(*rig.w.main_button);
  ASSERT_EQ(text_of(rig.w.review[0].question), "3. Third question?");
  rig.click(*rig.w.credits_button);
  EXPECT_EQ(visible_rows(), 0);
  rig.click(*rig.w.credits_button);
  EXPECT_EQ(rig.flow().current_state, kReviewState);
  EXPECT_EQ(text_of(rig.w.review[0].question), "1. First question?");
  EXPECT_EQ(visible_rows(), 2);
}

// Sixteen entries fill a page even when more would fit; the next page starts
// with the seventeenth question.
TEST_F(Review, APageHoldsSixteenEntries) {
  Questionnaire& q = *rig.q;
  reset_questionnaire(q);
  for (int i = 0; i < 17; ++i) {
    add_question(q, ("Q" + std::to_string(i + 1)).c_str());
    add_answer(q, "A", "C");
  }
  close_last_question(q);
  rewind_questionnaire(q, *rig.kb);
  build_question_table(q);
  rig.config.styles.txt_aquestion.height = 100000;
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  for (int k = 0; k < 17; ++k) rig.answer(0);
  ASSERT_EQ(rig.flow().current_state, kReviewState);
  EXPECT_EQ(visible_rows(), 16);
  EXPECT_EQ(text_of(rig.w.main_button), std::string("Ну и чё?"_cp1251));
  rig.click(*rig.w.main_button);
  EXPECT_EQ(visible_rows(), 1);
  EXPECT_EQ(text_of(rig.w.review[0].question), "17. Q17");
  EXPECT_EQ(text_of(rig.w.main_button), std::string("Короче!.."_cp1251));
}

// The review's heading is screen A's top text, which a verdict leaves in the
// screen's highlighted look. A screen whose two looks differ in colour (the
// configuration allows it) shows the heading of a second run's review in its
// own look again, as on the first run.
TEST_F(Review, HeadingIsInTheScreensOwnLookAfterAVerdict) {
  wScreen& screen = *rig.w.screen_a;
  screen.primary.color = {255, 255, 255, 255};  // neither the question's green nor the highlight
  screen.secondary.color = {255, 255, 0, 255};
  const wText& heading = *screen.top_text;
  run_to_review();
  EXPECT_EQ(heading.primary.color, screen.primary.color) << "first run";
  EXPECT_EQ(heading.secondary.color, screen.primary.color) << "first run";
  while (rig.flow().current_state == kReviewState) {
    rig.click(*rig.w.main_button);
    rig.settle();
  }
  ASSERT_EQ(rig.flow().current_state, kVerdictState);
  ASSERT_EQ(heading.primary.color, screen.secondary.color) << "the creature's name in the highlighted look";

  rig.pass(kVerdictHoldTicks);
  rig.click(*rig.w.main_button);  // a new run
  rig.settle();
  for (int a : {0, 0, 1}) rig.answer(a);
  ASSERT_EQ(rig.flow().current_state, kReviewState);
  EXPECT_EQ(text_of(&heading), std::string("Анализируем вашу анкету."_cp1251));
  EXPECT_EQ(heading.primary.color, screen.primary.color) << "second run";
  EXPECT_EQ(heading.secondary.color, screen.primary.color) << "second run";
}

// An entry taller than the whole area is listed alone, so the pages advance.
TEST_F(Review, AnEntryTallerThanTheAreaIsListedAlone) {
  rig.config.styles.txt_aquestion.height = step;
  run_to_review();
  for (const char* expected : {"1. First question?", "2. Second question?", "3. Third question?"}) {
    ASSERT_EQ(visible_rows(), 1);
    EXPECT_EQ(text_of(rig.w.review[0].question), expected);
    rig.click(*rig.w.main_button);
  }
  EXPECT_EQ(rig.flow().target_state, kVerdictState);
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// A question's text keeps off the picture's frame on both sides, as the
// verdict's names and the review's heading need not.
TEST(QuestionText, KeepsAMarginFromThePicturesEdges) {
  FlowRig rig;
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  const wScreen& screen = *rig.w.screen_a;
  const wText& question = *screen.top_text;
  const std::int64_t inner_left = std::int64_t{screen.x} + screen.border, inner_right = inner_left + screen.width -
                                                                                         2 * screen.border;
  EXPECT_GE(question.x - inner_left, 6);
  EXPECT_GE(inner_right - (std::int64_t{question.x} + question.width), 6);
  EXPECT_LE(ink_right(question), float(inner_right - 6));
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// Answers with targets taller than their text and its gap stand a target
// apart, each text in the middle of its target: no press can land on two.
TEST(AnswerTargets, StandATargetApart) {
  FlowRig rig;
  for (wText* button : rig.w.answer_buttons) button->hit_height = 40;
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  const int answers = rig.q->question_table[0].answer_count;
  ASSERT_GE(answers, 2);
  const wText& first = *rig.w.answer_buttons[0];
  EXPECT_EQ(first.y, 48 + (40 - first.height) / 2) << "its target starts at the answers' y";
  for (int j = 1; j < answers; ++j) {
    const wText& above = *rig.w.answer_buttons[j - 1];
    const wText& button = *rig.w.answer_buttons[j];
    EXPECT_FALSE(above.HitTest(above.x + 5, button.y)) << j;
    EXPECT_FALSE(button.HitTest(button.x + 5, bottom_of(above) - 1)) << j;
    EXPECT_EQ(button.y - above.y, 40) << j;
  }
}

// ---------------------------------------------------------------- layouts

// Laying the screen out again (the window turned to the other layout) keeps
// the run exactly where it is: the same screen with the same texts, a
// prompt or the credits still open over it; and the places are the new
// layout's.
TEST(Relayout, KeepsTheRunWhereItIsInTheNewPlaces) {
  struct Case {
    const char* name;
    std::function<void(FlowRig&)> reach;
    std::int32_t state;
  };
  auto start = [](FlowRig& r) {
    build_screen(r.flow());
    r.click(*r.w.main_button);
    r.settle();
  };
  auto to_verdict = [start](FlowRig& r) {
    start(r);
    for (int a : {0, 0, 1}) r.answer(a);
    ASSERT_EQ(r.flow().current_state, kVerdictState);
  };
  const Case cases[] = {
      {"introduction", [](FlowRig& r) { build_screen(r.flow()); }, kIntroductionState},
      {"question with an answer taken back",
       [start](FlowRig& r) {
         start(r);
         r.answer(1);
         r.click(*r.w.back_button);
         r.settle();
       },
       0},
      {"second question", [start](FlowRig& r) { start(r), r.answer(1); }, 1},
      {"verdict", to_verdict, kVerdictState},
      {"whole ranking",
       [to_verdict](FlowRig& r) {
         to_verdict(r);
         r.click(*r.w.ranking_button);
         r.settle();
       },
       kRankingState},
      {"credits over a question",
       [start](FlowRig& r) {
         start(r);
         r.click(*r.w.credits_button);
         r.settle();
       },
       kCreditsState},
      {"leaving question over the verdict",
       [to_verdict](FlowRig& r) {
         to_verdict(r);
         r.click(*r.w.exit_button);
         ASSERT_TRUE(r.flow().asking_to_leave);
       },
       kVerdictState},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlowRig rig;
    c.reach(rig);
    Flow& flow = rig.flow();
    ASSERT_EQ(flow.current_state, c.state);
    const std::vector<std::string> before = rig.shown();
    const bool asking = flow.asking_to_leave;
    const std::int32_t progress = flow.run_progress, credits_return = flow.credits_return_state;
    const std::uint64_t built = flow.screens_built;

    relayout(flow);
    EXPECT_EQ(rig.shown(), before);
    EXPECT_EQ(flow.current_state, c.state);
    EXPECT_EQ(flow.target_state, c.state);
    EXPECT_EQ(flow.asking_to_leave, asking);
    EXPECT_EQ(flow.run_progress, progress);
    EXPECT_EQ(flow.credits_return_state, credits_return);
    EXPECT_GT(flow.screens_built, built) << "whoever draws the screen knows it changed";

    // Answers and tests stand where the new layout puts them.
    rig.config.styles.txtb_vars.y += 12;
    const std::int32_t first_answer = rig.w.answer_buttons[0]->y;
    relayout(flow);
    if (rig.w.answer_buttons[0]->visible && !asking) {
      EXPECT_EQ(rig.w.answer_buttons[0]->y, first_answer + 12);
    }
    EXPECT_EQ(flow.current_state, c.state);
  }
}

// The review again in a layout whose pages hold more or fewer entries: on
// the page that holds the first entry of the page shown.
TEST_F(Review, InANewLayoutShowsThePageWithTheEntryShownFirst) {
  run_to_review();
  rig.click(*rig.w.main_button);
  ASSERT_EQ(rig.flow().review_page_number, 2);
  ASSERT_EQ(text_of(rig.w.review[0].question), "3. Third question?");

  rig.config.styles.txt_aquestion.height = 3 * step + 20 + 6;  // one entry a page
  relayout(rig.flow());
  EXPECT_EQ(rig.flow().current_state, kReviewState);
  EXPECT_EQ(rig.flow().review_pages, 3);
  EXPECT_EQ(rig.flow().review_page_number, 3);
  ASSERT_EQ(visible_rows(), 1);
  EXPECT_EQ(text_of(rig.w.review[0].question), "3. Third question?");

  rig.config.styles.txt_aquestion.height = 3 * (3 * step + 20) + 6;  // three entries a page
  relayout(rig.flow());
  EXPECT_EQ(rig.flow().review_pages, 1);
  EXPECT_EQ(rig.flow().review_page_number, 1);
  EXPECT_EQ(visible_rows(), 3);
}

}  // namespace
}  // namespace vorlix
