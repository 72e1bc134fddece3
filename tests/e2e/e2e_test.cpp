// A whole run of each test variant through the real program: the
// introduction, every question (with a visit to the credits on the way), the
// answers review, the verdict, the credits and back, a new run and the exit
// button, each screen checked on a screenshot for what a person would see.
//
// Runs under tests/toolkit/gl/with_xvfb.sh; VORLIX_PROGRAM names the binary,
// VORLIX_SHIPPED_DATA the data folder whose pictures and knowledge it uses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "e2e_rig.h"
#include "fixtures.h"

namespace vorlix::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ---------------------------------------------------------------- limits

// A screen counts as shown once it has not changed for this long: six
// timer ticks, more than the rebuild and repaint after a click take.
constexpr auto kQuiet = 300ms;
constexpr auto kPoll = 40ms;
constexpr auto kScreenTimeout = 10s;   // the sanitizer build starts slowly
// A line of text leaves at least this many pixels of its colour.
constexpr int kTextPixels = 12;
// How near a screenshot pixel must be to a look's colour to count as text.
constexpr int kColorTolerance = 40;
// Mean channel difference above which two picture areas show different pictures.
constexpr double kOtherPicture = 12.0;

fs::path env_path(const char* name) {
  const char* value = std::getenv(name);
  return value ? fs::path(value) : fs::path();
}

// ---------------------------------------------------------------- data root

// A data root over the shipped pictures and knowledge base, with the shipped
// configuration (when there is one) followed by the test's own settings.
class DataRoot {
 public:
  explicit DataRoot(const std::string& settings) {
    const fs::path shipped = env_path("VORLIX_SHIPPED_DATA");
    for (const char* folder : {"intf_gfx", "database", "pictures"})
      fs::create_directory_symlink(shipped / folder, dir_.path() / folder);
    fs::create_directory(dir_.path() / "config");
    std::ofstream config(dir_.path() / "config/config.txt", std::ios::binary);
    std::ifstream shipped_config(shipped / "config/config.txt", std::ios::binary);
    if (shipped_config) config << shipped_config.rdbuf();
    config << "\n" << settings << "\n";
  }
  const fs::path& path() const { return dir_.path(); }

 private:
  testing::TempDir dir_;
};

// ---------------------------------------------------------------- session

// The program started from a data root, its mirror, and the screen.
class Session {
 public:
  explicit Session(const std::string& settings)
      : root_(settings), program_(env_path("VORLIX_PROGRAM"), root_.path()) {}

  // Starts everything and waits for the introduction; false with a failure reported.
  bool start() {
    if (!screen_.ok()) return fail("no X display (run under with_xvfb.sh)");
    if (!program_.started()) return fail("the program did not start");
    mirror_.emplace(root_.path(), screen_.width(), screen_.height());
    if (!mirror_->ok()) return fail("the mirror's bring-up failed");
    park_x_ = 0, park_y_ = screen_.height() - 1;
    if (mirror_->covered(park_x_, park_y_)) return fail("no free spot to park the pointer");
    shot_ = wait_screen(Shot{});
    return shot_.width != 0;
  }

  // Clicks a visible widget with the left button in the middle of its box,
  // parks the pointer where no widget is, and waits for the next screen.
  const Shot& click(const wText& widget) {
    press(widget);
    shot_ = wait_screen(shot_);
    return shot_;
  }

  // The same click, without waiting for anything.
  void press(const wText& widget) {
    EXPECT_TRUE(widget.visible) << "a hidden widget cannot be clicked";
    const Box b = mirror_->box(widget);
    const int x = (b.x0 + b.x1) / 2, y = (b.y0 + b.y1) / 2;
    EXPECT_TRUE(xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1", "mousemove",
                         std::to_string(park_x_), std::to_string(park_y_)}))
        << "xdotool failed";
    mirror_->move(x, y);
    mirror_->press(x, y);
    mirror_->release(x, y);
    mirror_->move(park_x_, park_y_);
    mirror_->settle();
  }

  Mirror& mirror() { return *mirror_; }
  const Widgets& w() { return mirror_->w(); }
  const Shot& shot() const { return shot_; }
  Program& program() { return program_; }

 private:
  bool fail(const std::string& why) {
    ADD_FAILURE() << why;
    return false;
  }

  // A screen of one colour: the empty server before the window appears.
  static bool flat(const Shot& shot) { return shot.spread({0, 0, shot.width, shot.height}) < 1.0; }

  // Waits until the screen differs from `before`, is not flat, and then stays
  // the same for kQuiet; an empty shot with a failure reported when that
  // does not happen.
  Shot wait_screen(const Shot& before) {
    const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
    Shot last = screen_.capture();
    auto quiet_since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(kPoll);
      Shot now = screen_.capture();
      if (!(now == last)) {
        last = std::move(now);
        quiet_since = std::chrono::steady_clock::now();
      } else if (!(last == before) && std::chrono::steady_clock::now() - quiet_since >= kQuiet &&
                 !flat(last)) {
        return last;
      }
    }
    ADD_FAILURE() << "the screen did not change and settle within " << kScreenTimeout.count() << " s";
    return {};
  }

  DataRoot root_;
  Screen screen_;
  Program program_;
  std::optional<Mirror> mirror_;
  Shot shot_;
  int park_x_ = 0, park_y_ = 0;
};

// ---------------------------------------------------------------- what a person sees

// The widget's text is drawn: pixels of one of its two colours in its box.
::testing::AssertionResult shows_text(const Shot& shot, Mirror& m, const wText& t, const char* what) {
  if (!t.visible) return ::testing::AssertionFailure() << what << " is not visible in the mirror";
  const Box b = m.box(t);
  const int count = shot.count_near(b, t.primary.color, kColorTolerance) +
                    shot.count_near(b, t.secondary.color, kColorTolerance);
  if (count >= kTextPixels) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": only " << count << " pixels of its colour in ("
                                       << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

// Nothing of the widget's colours where the widget would stand: it is hidden.
::testing::AssertionResult shows_no_text(const Shot& shot, Mirror& m, const wText& t, const char* what) {
  const Box b = m.box(t);
  const int count = shot.count_near(b, t.primary.color, kColorTolerance) +
                    shot.count_near(b, t.secondary.color, kColorTolerance);
  if (count < kTextPixels) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": " << count << " pixels of its colour where it is hidden";
}

// The screen's picture area shows a picture: not flat, and not what `other`
// showed there.
::testing::AssertionResult shows_picture_unlike(const Shot& shot, const Shot& other, Mirror& m, const wScreen& s,
                                                const char* what) {
  const Box b = m.picture_box(s);
  const double spread = shot.spread(b), difference = shot.difference(other, b);
  if (spread > 8.0 && difference > kOtherPicture) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": brightness spread " << spread << ", difference "
                                       << difference << " from the earlier screen";
}

void expect_introduction(Session& s) {
  const Shot& shot = s.shot();
  Mirror& m = s.mirror();
  ASSERT_EQ(m.flow().current_state, kIntroductionState);
  EXPECT_TRUE(shows_text(shot, m, *s.w().intro_text, "introduction text"));
  EXPECT_TRUE(shows_text(shot, m, *s.w().main_button, "start button"));
  EXPECT_TRUE(shows_text(shot, m, *s.w().credits_button, "credits button"));
  EXPECT_TRUE(shows_text(shot, m, *s.w().exit_button, "exit button"));
  EXPECT_GT(shot.spread(m.picture_box(*s.w().screen_a)), 8.0) << "the default picture is missing";
}

void expect_question(Session& s, int row) {
  const Shot& shot = s.shot();
  Mirror& m = s.mirror();
  ASSERT_EQ(m.flow().current_state, row);
  const std::string where = "question " + std::to_string(row + 1);
  EXPECT_TRUE(shows_text(shot, m, *s.w().screen_a->top_text, (where + " text").c_str()));
  EXPECT_TRUE(shows_text(shot, m, *s.w().screen_a->bottom_text, (where + " number").c_str()));
  const int answers = m.questionnaire().question_table[row].answer_count;
  for (int j = 0; j < answers; ++j)
    EXPECT_TRUE(shows_text(shot, m, *s.w().answer_buttons[j], (where + " answer " + std::to_string(j)).c_str()));
  EXPECT_FALSE(s.w().main_button->visible);
  EXPECT_TRUE(shows_no_text(shot, m, *s.w().main_button, (where + ": the start button").c_str()));
}

void expect_credits(Session& s) {
  const Shot& shot = s.shot();
  Mirror& m = s.mirror();
  ASSERT_EQ(m.flow().current_state, kCreditsState);
  EXPECT_TRUE(shows_text(shot, m, *s.w().credits_heading, "credits heading"));
  for (int i = 0; i < kCreditsEntries; ++i)
    EXPECT_TRUE(shows_text(shot, m, *s.w().credits_entries[i], ("credits entry " + std::to_string(i)).c_str()));
  EXPECT_TRUE(shows_text(shot, m, *s.w().credits_button, "closing credits button"));
}

void expect_review_page(Session& s) {
  const Shot& shot = s.shot();
  Mirror& m = s.mirror();
  ASSERT_EQ(m.flow().current_state, kReviewState);
  EXPECT_TRUE(shows_text(shot, m, *s.w().screen_a->top_text, "review heading"));
  EXPECT_TRUE(shows_text(shot, m, *s.w().main_button, "review button"));
  int rows = 0;
  for (const ReviewRow& r : s.w().review) {
    if (!r.question->visible) continue;
    ++rows;
    EXPECT_TRUE(shows_text(shot, m, *r.question, "reviewed question"));
    EXPECT_TRUE(shows_text(shot, m, *r.answer, "reviewed answer"));
  }
  EXPECT_GT(rows, 0) << "an empty review page";
}

// The verdict shows the creature's picture (not the question's default
// picture), its name and percentage, and the texts beside them.
void expect_verdict(Session& s, const Shot& question) {
  const Shot& shot = s.shot();
  Mirror& m = s.mirror();
  ASSERT_EQ(m.flow().current_state, kVerdictState);
  const Widgets& w = s.w();
  EXPECT_TRUE(shows_text(shot, m, *w.verdict_heading, "verdict heading"));
  EXPECT_TRUE(shows_text(shot, m, *w.main_button, "again button"));
  if (!w.first_caption->visible) return;  // no creature matched: the no-result form
  EXPECT_TRUE(shows_picture_unlike(shot, question, m, *w.screen_a, "first creature's picture"));
  EXPECT_TRUE(shows_text(shot, m, *w.screen_a->top_text, "first creature's name"));
  EXPECT_TRUE(shows_text(shot, m, *w.screen_a->bottom_text, "first percentage"));
  EXPECT_NE(std::string(w.screen_a->bottom_text->text).find('%'), std::string::npos);
  EXPECT_TRUE(shows_text(shot, m, *w.first_caption, "first caption"));
  EXPECT_TRUE(shows_text(shot, m, *w.first_comment, "first description"));
  if (!w.screen_pair->show_b) return;
  EXPECT_TRUE(shows_picture_unlike(shot, question, m, *w.screen_b, "second creature's picture"));
  EXPECT_TRUE(shows_text(shot, m, *w.screen_b->bottom_text, "second percentage"));
  EXPECT_TRUE(shows_text(shot, m, *w.second_caption, "second caption"));
}

// ---------------------------------------------------------------- the runs

class WholeRun : public ::testing::TestWithParam<const char*> {};

TEST_P(WholeRun, IntroductionQuestionsReviewVerdictCreditsNewRunExit) {
  const std::string variant = GetParam();
  Session s("use_calculator " + variant + "\nanalyse_answers yes");
  ASSERT_TRUE(s.start());
  s.shot().save(variant + "-introduction");
  expect_introduction(s);
  const int questions = s.mirror().questionnaire().question_count;
  ASSERT_GT(questions, 2) << "the variant has too few questions for this run";

  s.click(*s.w().main_button);
  expect_question(s, 0);
  const Shot first_question = s.shot();
  first_question.save(variant + "-question");
  for (int row = 0; row < questions; ++row) {
    if (row == 2) {  // the credits in the middle of a run, and back to the same question
      const Shot before = s.shot();
      s.click(*s.w().credits_button);
      expect_credits(s);
      EXPECT_FALSE(s.w().main_button->visible);
      s.shot().save(variant + "-credits");
      s.click(*s.w().credits_button);
      expect_question(s, row);
      EXPECT_TRUE(s.shot() == before) << "question 3 looks different after the credits";
    }
    const int answers = s.mirror().questionnaire().question_table[row].answer_count;
    s.click(*s.w().answer_buttons[(row * 7 + variant.size()) % answers]);
    if (row + 1 < questions) expect_question(s, row + 1);
  }

  for (int page = 0; s.mirror().flow().current_state == kReviewState; ++page) {
    ASSERT_LT(page, questions) << "the review never ends";
    expect_review_page(s);
    s.shot().save(variant + "-review-" + std::to_string(page));
    s.click(*s.w().main_button);
  }
  expect_verdict(s, first_question);
  const Shot verdict = s.shot();
  verdict.save(variant + "-verdict");

  s.click(*s.w().credits_button);
  expect_credits(s);
  s.click(*s.w().credits_button);
  EXPECT_EQ(s.mirror().flow().current_state, kVerdictState);
  EXPECT_TRUE(s.shot() == verdict) << "the verdict looks different after the credits";

  s.click(*s.w().main_button);
  expect_question(s, 0);
  EXPECT_TRUE(s.shot() == first_question) << "a new run does not start like the first";

  s.press(*s.w().exit_button);
  EXPECT_TRUE(s.mirror().closed());
  std::string how;
  const std::optional<int> status = s.program().wait_exit(10s, how);
  ASSERT_TRUE(status.has_value()) << how;
  EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, WholeRun, ::testing::Values("varno", "selka", "vesk"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace vorlix::e2e
