// What tells the player where they are and what they can do: the status
// line, the back button, the marks beside the answers, and the question
// asked before a test under way is left.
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
std::string status(FlowRig& rig) { return rig.w.status_line->visible ? text_of(rig.w.status_line) : ""; }

// The small test: three questions of 3, 2 and 2 answers.
void start(FlowRig& rig) {
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  ASSERT_EQ(rig.flow().current_state, 0);
}

void key(FlowRig& rig, Key k, int number = 0) {
  press_key(rig.flow(), k, number);
  rig.settle();
}

// ---------------------------------------------------------------- status line and back button

// The verdict's line names its keys only where the player has a keyboard
// (from the start on the desktop, from the first key in the browser).
TEST(Orientation, TheStatusLineSaysWhereThePlayerIs) {
  for (const bool keys : {true, false}) {
    SCOPED_TRACE(keys ? "with keys" : "by touch");
    FlowRig rig;
    rig.config.settings.analyse_answers = true;
    rig.config.styles.txt_aquestion.y = 40;
    rig.config.styles.txt_aquestion.height = 3 * std::int32_t(rig.font.line_height) + 30;  // one entry a page
    rig.flow().answer_numbers_shown = keys;
    const std::string verdict_keys = keys ? std::string("Tab — все существа, Ctrl+S — сохранить"_cp1251) : "";
    build_screen(rig.flow());
    EXPECT_EQ(status(rig), std::string("Короткий тест «Селька»: 3 вопроса"_cp1251));
    EXPECT_FALSE(rig.w.back_button->visible);
    rig.click(*rig.w.main_button);
    rig.settle();
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(status(rig), std::string("вопрос "_cp1251) + std::to_string(row + 1) + std::string(" из 3"_cp1251));
      EXPECT_TRUE(rig.w.back_button->visible);
      rig.answer(0);
    }
    for (int page = 1; rig.flow().current_state == kReviewState; ++page) {
      ASSERT_LE(page, 3);
      EXPECT_EQ(status(rig), std::string("страница "_cp1251) + std::to_string(page) + std::string(" из 3"_cp1251));
      EXPECT_TRUE(rig.w.back_button->visible);
      rig.click(*rig.w.main_button);
      rig.settle();
    }
    ASSERT_EQ(rig.flow().current_state, kVerdictState);
    EXPECT_EQ(status(rig), verdict_keys);
    EXPECT_TRUE(rig.w.back_button->visible);
    rig.click(*rig.w.credits_button);
    EXPECT_EQ(status(rig), "");
    EXPECT_FALSE(rig.w.back_button->visible);
    rig.click(*rig.w.credits_button);
    ASSERT_EQ(rig.flow().current_state, kVerdictState);
    EXPECT_EQ(status(rig), verdict_keys);
    EXPECT_TRUE(rig.w.back_button->visible) << "as it was before the credits";

    // A new run from the verdict: its first question says how to get the verdict back.
    rig.pass(kVerdictHoldTicks);
    rig.click(*rig.w.main_button);
    rig.settle();
    ASSERT_EQ(rig.flow().current_state, 0);
    EXPECT_EQ(status(rig), std::string("вопрос 1 из 3; « назад — к прошлому итогу"_cp1251));
    rig.answer(0);
    EXPECT_EQ(status(rig), std::string("вопрос 2 из 3"_cp1251));
  }
}

TEST(Orientation, TheTestIsNamedWithItsNumberOfQuestions) {
  Settings s;
  const struct {
    const char* word;
    const char* name;
  } tests[] = {{"varno", "Полный тест"}, {"alt_varno", "Полный тест, иной подсчёт"},
               {"selka", "Короткий тест «Селька»"}, {"vesk", "Короткий тест «Веск»"}};
  for (const auto& t : tests) {
    ASSERT_TRUE(apply_variant(s, t.word));
    EXPECT_EQ(cp1251_to_utf8(test_name(s)), t.name) << t.word;
  }
  const struct {
    std::int64_t n;
    const char* word;
  } forms[] = {{1, "вопрос"},    {2, "вопроса"},   {4, "вопроса"},   {5, "вопросов"}, {11, "вопросов"},
               {12, "вопросов"}, {14, "вопросов"}, {21, "вопрос"},   {22, "вопроса"}, {25, "вопросов"},
               {101, "вопрос"},  {111, "вопросов"}, {112, "вопросов"}, {0, "вопросов"}};
  for (const auto& f : forms) EXPECT_EQ(cp1251_to_utf8(questions_word(f.n)), f.word) << f.n;

  FlowRig empty("absent");
  build_screen(empty.flow());
  EXPECT_EQ(status(empty), std::string("Полный тест: вопросов нет"_cp1251)) << "a test without questions says so";
}

TEST(Orientation, TheBackButtonTakesTheLastAnswerBack) {
  FlowRig rig;
  start(rig);
  rig.answer(1);
  ASSERT_EQ(rig.flow().current_state, 1);
  rig.click(*rig.w.back_button);
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, 0);
  EXPECT_EQ(rig.q->chosen_answers[0], kNoAnswer);
  rig.click(*rig.w.back_button);
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, kIntroductionState) << "from the first question, back to the start";
  EXPECT_FALSE(rig.w.back_button->visible);
}

// ---------------------------------------------------------------- marks beside the answers

std::vector<std::string> shown_marks(FlowRig& rig) {
  std::vector<std::string> marks;
  for (const wText* m : rig.w.answer_marks)
    if (m->visible) marks.push_back(text_of(m));
  return marks;
}

// Marks stand left of their answer's text, on its first line.
void expect_marks_beside_answers(FlowRig& rig) {
  for (int j = 0; j < kAnswerButtons; ++j) {
    const wText& mark = *rig.w.answer_marks[j];
    if (!mark.visible) continue;
    const wText& answer = *rig.w.answer_buttons[j];
    EXPECT_TRUE(answer.visible) << j;
    EXPECT_LE(ink_right(mark), float(answer.x + answer.text_indent)) << j;
    EXPECT_GE(mark.y, answer.y) << j;
    EXPECT_LT(mark.y, answer.y + answer.height) << j;
  }
}

TEST(Orientation, AnswersShowTheirKeysOnceAKeyWasUsed) {
  FlowRig rig;
  start(rig);
  EXPECT_TRUE(shown_marks(rig).empty()) << "no numbers for a player of the mouse";
  rig.answer(0);
  EXPECT_TRUE(shown_marks(rig).empty());
  key(rig, Key::kAnswer, 1);
  ASSERT_EQ(rig.flow().current_state, 2);
  EXPECT_EQ(shown_marks(rig), (std::vector<std::string>{"1", "2"}));
  expect_marks_beside_answers(rig);
  key(rig, Key::kTakeBack);
  key(rig, Key::kTakeBack);
  ASSERT_EQ(rig.flow().current_state, 0);
  EXPECT_EQ(shown_marks(rig), (std::vector<std::string>{"\x04" "1", "2", "3"}))
      << "the answer given before is marked in the green of chosen answers";
  expect_marks_beside_answers(rig);
}

TEST(Orientation, AnAnswerTakenBackIsMarkedWhenItsQuestionComesBack) {
  FlowRig rig;
  start(rig);
  rig.answer(2);
  rig.answer(1);
  rig.click(*rig.w.back_button);
  rig.settle();
  ASSERT_EQ(rig.flow().current_state, 1);
  EXPECT_EQ(shown_marks(rig), std::vector<std::string>{"\x04»"_cp1251.c_str()});
  EXPECT_TRUE(rig.w.answer_marks[1]->visible) << "beside the second answer, the one given";
  const Rgba chosen{0, 255, 0, 255};
  EXPECT_EQ(rig.w.answer_buttons[1]->primary.color, chosen) << "the whole answer in the colour of a choice";
  EXPECT_NE(rig.w.answer_buttons[0]->primary.color, chosen);
  expect_marks_beside_answers(rig);
  rig.answer(0);
  rig.click(*rig.w.back_button);
  rig.settle();
  EXPECT_TRUE(rig.w.answer_marks[0]->visible) << "the mark follows the answer given last";
  EXPECT_FALSE(rig.w.answer_marks[1]->visible);
  EXPECT_EQ(rig.w.answer_buttons[0]->primary.color, chosen);
  EXPECT_NE(rig.w.answer_buttons[1]->primary.color, chosen);
  rig.click(*rig.w.back_button);
  rig.settle();
  ASSERT_EQ(rig.flow().current_state, 0);
  EXPECT_TRUE(rig.w.answer_marks[2]->visible);

  rig.click(*rig.w.back_button);  // to the introduction; a new run marks nothing
  rig.settle();
  rig.click(*rig.w.main_button);
  rig.settle();
  EXPECT_TRUE(shown_marks(rig).empty());
}

// ---------------------------------------------------------------- leaving

// Leaving loses nothing on the introduction, on a first question with no
// answer given, and on a verdict that was saved: the program ends at once.
// A verdict not saved asks first (also reached back from its ranking), and
// a second leave ends it.
TEST(Leaving, AsksOnlyWhereSomethingWouldBeLost) {
  const struct {
    const char* name;
    int answers;  // -1 stays on the introduction
    bool ranking, saved, asks;
  } cases[] = {
      {"introduction", -1, false, false, false},
      {"first question", 0, false, false, false},
      {"saved verdict", 3, false, true, false},
      {"verdict not saved", 3, false, false, true},
      {"ranking not saved", 3, true, false, true},
      {"saved ranking", 3, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowRig rig;
    build_screen(rig.flow());
    if (c.answers >= 0) start(rig);
    const int picks[] = {0, 1, 1};
    for (int i = 0; i < c.answers; ++i) rig.answer(picks[i]);
    if (c.ranking) key(rig, Key::kRanking);
    rig.flow().result_saved = c.saved;
    if (c.ranking) {
      key(rig, Key::kEscape);
      EXPECT_EQ(rig.flow().current_state, kVerdictState) << "Escape goes from the ranking to the verdict first";
      EXPECT_EQ(rig.closes, 0);
    }
    key(rig, Key::kEscape);
    EXPECT_EQ(rig.flow().asking_to_leave, c.asks);
    EXPECT_EQ(rig.closes, c.asks ? 0 : 1);
    if (!c.asks) continue;
    EXPECT_NE(std::string(text_of(rig.w.leave_prompt.text)).find("Вердикт"_cp1251.c_str()), std::string::npos);
    key(rig, Key::kEscape);
    EXPECT_EQ(rig.closes, 1) << "asked again, it leaves";
  }
}

// Anything but a second Escape or the leave button goes on with the test,
// exactly where it was: the key or press that dismissed the question does
// nothing else.
TEST(Leaving, AsksFirstWhileAnswersWouldBeLost) {
  const struct {
    const char* name;
    void (*answer_it)(FlowRig&);
    bool leaves;
  } answers[] = {
      {"second Escape", [](FlowRig& rig) { press_key(rig.flow(), Key::kEscape); }, true},
      {"exit button", [](FlowRig& rig) { rig.click(*rig.w.exit_button); }, true},
      {"leave button", [](FlowRig& rig) { rig.click(*rig.w.leave_prompt.leave); }, true},
      {"answer key", [](FlowRig& rig) { press_key(rig.flow(), Key::kAnswer, 1); }, false},
      {"main key", [](FlowRig& rig) { press_key(rig.flow(), Key::kMain); }, false},
      {"credits key", [](FlowRig& rig) { press_key(rig.flow(), Key::kCredits); }, false},
      {"take back", [](FlowRig& rig) { press_key(rig.flow(), Key::kTakeBack); }, false},
      {"another key", [](FlowRig& rig) { press_key(rig.flow(), Key::kOther); }, false},
      {"stay button", [](FlowRig& rig) { rig.click(*rig.w.leave_prompt.stay); }, false},
      {"press elsewhere",
       [](FlowRig& rig) {
         const wText& answer = *rig.w.answer_buttons[0];  // under the layer
         rig.w.leave_prompt.layer->HandleEvent(CtlEvent{CtlEvent::kPress, answer.x + 5, answer.y + 2, 0, 1}, false);
         rig.w.leave_prompt.layer->HandleEvent(CtlEvent{CtlEvent::kRelease, answer.x + 5, answer.y + 2, 0, 1}, false);
       },
       false},
  };
  for (const auto& a : answers) {
    SCOPED_TRACE(a.name);
    FlowRig rig;
    start(rig);
    rig.answer(1);
    press_key(rig.flow(), Key::kEscape);
    ASSERT_EQ(rig.closes, 0);
    ASSERT_TRUE(rig.flow().asking_to_leave);
    EXPECT_TRUE(rig.w.leave_prompt.layer->visible);
    a.answer_it(rig);
    rig.settle();
    EXPECT_EQ(rig.closes, a.leaves ? 1 : 0);
    if (a.leaves) continue;
    EXPECT_FALSE(rig.flow().asking_to_leave);
    EXPECT_FALSE(rig.w.leave_prompt.layer->visible);
    EXPECT_EQ(rig.flow().current_state, 1) << "the test goes on where it was";
    EXPECT_EQ(rig.q->chosen_answers[0], rig.q->question_table[0].answer_ids[1]);
    for (int j = 0; j < 2; ++j) EXPECT_EQ(rig.q->answers[rig.q->question_table[1].answer_ids[j]].chosen, 0);
  }
}

TEST(Leaving, TheReviewAndTheCreditsOverAQuestionAreUnderWay) {
  for (bool review : {false, true}) {
    FlowRig rig;
    rig.config.settings.analyse_answers = true;
    start(rig);
    rig.answer(0);
    if (review)
      for (int a : {1, 1}) rig.answer(a);
    else
      rig.click(*rig.w.credits_button);
    ASSERT_EQ(rig.flow().current_state, review ? kReviewState : kCreditsState);
    rig.click(*rig.w.exit_button);
    EXPECT_EQ(rig.closes, 0) << review;
    EXPECT_TRUE(rig.flow().asking_to_leave) << review;
  }
}

// ---------------------------------------------------------------- a test without questions

// With no question asked the review's sub-heading would take the look the
// percentages had at the start: it stands on one line inside the picture.
TEST(EmptyTest, TheReviewSubheadingStaysInsideThePicture) {
  FlowRig rig("absent");
  rig.config.settings.analyse_answers = true;
  wScreen& screen = *rig.w.screen_a;
  screen.bottom_text->primary.xscale = screen.bottom_text->primary.yscale = 2.5f;  // the percentages' look
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  ASSERT_EQ(rig.flow().current_state, kReviewState);
  const wText& sub = *screen.bottom_text;
  EXPECT_EQ(text_of(&sub), std::string("Разбор полётов..."_cp1251));
  EXPECT_LE(ink_right(sub), float(screen.x + screen.width - 1 - screen.border));
  EXPECT_LE(sub.y + sub.height, screen.y + screen.height) << "inside the frame";
  EXPECT_EQ(status(rig), std::string("страница 1 из 1"_cp1251));
  EXPECT_FALSE(rig.w.intro_text->visible) << "the introduction does not stay under the review";
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// ---------------------------------------------------------------- the tests offered

// The introduction lists the data root's tests with their questions, the one
// played marked; a number key or a click plays another from now on, and the
// choice is handed on to be kept.
TEST(ChoosingATest, TheIntroductionOffersTheDataRootsTests) {
  FlowRig rig(FlowRig::Shipped{"varno"});
  offer_tests(rig.flow(), list_tests(testing::shipped_data(), rig.config.settings));
  rig.flow().answer_numbers_shown = true;
  build_screen(rig.flow());
  const Widgets& w = rig.w;
  const char* expected[] = {"Полный тест — 27 вопросов", "Короткий тест «Селька» — 16 вопросов",
                            "Короткий тест «Веск» — 16 вопросов"};
  const Rgba chosen{0, 255, 0, 255};
  for (int j = 0; j < 3; ++j) {
    ASSERT_TRUE(w.answer_buttons[j]->visible) << j;
    EXPECT_EQ(cp1251_to_utf8(text_of(w.answer_buttons[j])), expected[j]);
    EXPECT_EQ(w.answer_buttons[j]->primary.color == chosen, j == 0) << j;
    EXPECT_GT(w.answer_buttons[j]->y, w.intro_text->y) << "under the introduction's text";
  }
  EXPECT_FALSE(w.answer_buttons[3]->visible);
  EXPECT_EQ(shown_marks(rig), (std::vector<std::string>{"\x04" "1", "2", "3"}));
  ASSERT_TRUE(w.keys_hint->visible);
  EXPECT_GT(w.keys_hint->y, bottom_of(*w.answer_buttons[2])) << "how to play by keys, under the list";

  key(rig, Key::kAnswer, 3);
  EXPECT_EQ(rig.chosen_tests, std::vector<std::string>{"vesk"});
  EXPECT_EQ(rig.flow().current_state, kIntroductionState) << "chosen, not started";
  EXPECT_EQ(status(rig), std::string("Короткий тест «Веск»: 16 вопросов"_cp1251));
  EXPECT_EQ(w.answer_buttons[2]->primary.color, chosen);
  EXPECT_NE(w.answer_buttons[0]->primary.color, chosen);
  key(rig, Key::kAnswer, 3);
  EXPECT_EQ(rig.chosen_tests.size(), 1u) << "the test played is not loaded again";

  rig.click(*w.answer_buttons[1]);
  EXPECT_EQ(rig.chosen_tests.back(), "selka");
  rig.click(*w.main_button);
  rig.settle();
  ASSERT_EQ(rig.flow().current_state, 0);
  EXPECT_EQ(status(rig), std::string("вопрос 1 из 16"_cp1251));
  EXPECT_FALSE(w.keys_hint->visible);
  choose_test(rig.flow(), 0);
  EXPECT_EQ(rig.chosen_tests.size(), 2u) << "no choice of test in the middle of one";
}

// A data root of one test lists none, and a player of the mouse sees no keys.
TEST(ChoosingATest, OneTestOrNoKeysShowLess) {
  FlowRig rig;
  offer_tests(rig.flow(), list_tests(testing::flow_fixture("small"), rig.config.settings));
  ASSERT_EQ(rig.flow().tests.size(), 1u);
  build_screen(rig.flow());
  for (const wText* button : rig.w.answer_buttons) EXPECT_FALSE(button->visible);
  EXPECT_FALSE(rig.w.keys_hint->visible);
  EXPECT_TRUE(shown_marks(rig).empty());
}

}  // namespace
}  // namespace vorlix
