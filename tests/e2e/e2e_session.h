// A session with the real program: its data root, the program started in it,
// the mirror of its interface, the screen; and the checks of what a person
// sees on each screen. Shared by the end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e_rig.h"
#include "fixtures.h"

namespace vorlix::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ---------------------------------------------------------------- limits

// A screen counts as shown once it has not changed for this long: six
// timer ticks, more than the rebuild and repaint after a click take.
constexpr auto kQuiet = 300ms;
constexpr auto kPoll = 40ms;
constexpr auto kScreenTimeout = 10s;   // the sanitizer build starts slowly
// Longer than SDL's double-click time (500 ms).
constexpr auto kClickSpacing = 650ms;
// A line of text leaves at least this many pixels of its colour.
constexpr int kTextPixels = 12;
// How near a screenshot pixel must be to a look's colour to count as text.
constexpr int kColorTolerance = 40;
// Mean channel difference above which two picture areas show different pictures.
constexpr double kOtherPicture = 12.0;

inline fs::path env_path(const char* name) {
  const char* value = std::getenv(name);
  return value ? fs::path(value) : fs::path();
}

// ---------------------------------------------------------------- data root

// Lets every user read `path` and everything below it, and enter its folders.
inline void open_to_everyone(const fs::path& path) {
  const fs::perms read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  fs::permissions(path, fs::is_directory(path) ? read | enter : read, fs::perm_options::add);
  if (!fs::is_directory(path)) return;
  for (const auto& entry : fs::recursive_directory_iterator(path))
    fs::permissions(entry.path(), entry.is_directory() ? read | enter : read, fs::perm_options::add);
}

// A data root over the shipped pictures and knowledge base, with the shipped
// configuration (when there is one) followed by the test's own settings.
// Linked to the shipped folders, or, for a program run as another user,
// copied out of them: the checkout may lie where only its owner can reach
// (a clone under /root), and a link would not change that.
class DataRoot {
 public:
  explicit DataRoot(const std::string& settings, bool copied = false) {
    const fs::path shipped = env_path("VORLIX_SHIPPED_DATA");
    for (const char* folder : {"intf_gfx", "database", "pictures"}) {
      if (copied)
        fs::copy(shipped / folder, dir_.path() / folder, fs::copy_options::recursive);
      else
        fs::create_directory_symlink(shipped / folder, dir_.path() / folder);
    }
    fs::create_directory(dir_.path() / "config");
    std::ofstream config(dir_.path() / "config/config.txt", std::ios::binary);
    std::ifstream shipped_config(shipped / "config/config.txt", std::ios::binary);
    if (shipped_config) config << shipped_config.rdbuf();
    config << "\n" << settings << "\n";
    config.close();
    // Readable by everyone, so that the program may also run as another user.
    open_to_everyone(dir_.path());
  }
  const fs::path& path() const { return dir_.path(); }

 private:
  testing::TempDir dir_;
};

// A copy of the program that every user may run, in a folder of its own
// (for the same reason as a copied data root).
class ProgramCopy {
 public:
  ProgramCopy() {
    fs::copy_file(env_path("VORLIX_PROGRAM"), path());
    open_to_everyone(dir_.path());
  }
  fs::path path() const { return dir_.path() / "vorlix"; }

 private:
  testing::TempDir dir_;
};

// ---------------------------------------------------------------- session

// How the program of a session is started.
struct Start {
  std::vector<std::string> arguments;
  Environment environment;         // changes to the program's environment
  std::vector<std::string> wrapper;  // a command that runs the program, e.g. to change its user
  bool other_user = false;         // the wrapper runs it as another user: data and program are copied
  const char* variant = nullptr;   // the test the program plays, when --test gives one
  fs::path cwd;                    // where the program starts; empty: the data root
  bool data_argument = false;      // also name the data root with --data
};

// The program started from a data root, its mirror, and the screen.
class Session {
 public:
  explicit Session(const std::string& settings, const Start& how = {})
      : root_(settings, how.other_user),
        copy_(how.other_user ? std::make_optional<ProgramCopy>() : std::nullopt),
        program_(copy_ ? copy_->path() : env_path("VORLIX_PROGRAM"), how.cwd.empty() ? root_.path() : how.cwd,
                 arguments(how), environment(how), how.wrapper),
        variant_(how.variant) {}

  // Starts everything and waits for the introduction; false with a failure reported.
  bool start() {
    if (!screen_.ok()) return fail("no X display (run under with_xvfb.sh)");
    if (!program_.started()) return fail("the program did not start");
    mirror_.emplace(root_.path(), screen_.width(), screen_.height(), variant_);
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
    // Clicks as a person makes them, never two within a double click's time:
    // the program takes the second click of a double click whose first one
    // changed the screen for one meant for the screen that is gone.
    std::this_thread::sleep_until(last_click_ + kClickSpacing);
    last_click_ = std::chrono::steady_clock::now();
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

  // Presses a key (named as xdotool names it) that means `key` to the
  // program, and waits for the next screen.
  const Shot& key(const std::string& name, Key key, int number = 0) {
    type(name, key, number);
    shot_ = wait_screen(shot_);
    return shot_;
  }

  // The same key, without waiting for anything.
  void type(const std::string& name, Key key, int number = 0) {
    mirror_->pace(key);
    EXPECT_TRUE(xdotool({"key", name})) << "xdotool failed";
    mirror_->key(key, number);
  }

  // Waits for the screen to change after something done outside the session.
  const Shot& next_screen() {
    shot_ = wait_screen(shot_);
    return shot_;
  }

  Mirror& mirror() { return *mirror_; }
  const fs::path& root() const { return root_.path(); }
  const Widgets& w() { return mirror_->w(); }
  const Shot& shot() const { return shot_; }
  Program& program() { return program_; }

 private:
  std::vector<std::string> arguments(const Start& how) const {
    std::vector<std::string> all = how.arguments;
    if (how.data_argument) all.insert(all.end(), {"--data", root_.path().string()});
    return all;
  }

  // The changes asked for, and a configuration folder of the session's own
  // unless one is asked for: no choice kept by another run (or by the user
  // who runs the tests) changes the window.
  Environment environment(const Start& how) const {
    Environment all = how.environment;
    if (std::none_of(all.begin(), all.end(), [](const auto& change) { return change.first == "XDG_CONFIG_HOME"; }))
      all.emplace_back("XDG_CONFIG_HOME", config_.path().string());
    return all;
  }

  bool fail(const std::string& why) {
    ADD_FAILURE() << why;
    return false;
  }

  // Waits until the screen differs from `before`, is not flat, and then stays
  // the same for kQuiet; an empty shot with a failure reported when that
  // does not happen.
  Shot wait_screen(const Shot& before) {
    if (std::optional<Shot> shown = wait_still(screen_, &before, {kQuiet, kPoll, kScreenTimeout})) return *shown;
    ADD_FAILURE() << "the screen did not change and settle within " << kScreenTimeout.count() << " s";
    return {};
  }

  DataRoot root_;
  std::optional<ProgramCopy> copy_;
  testing::TempDir config_;
  Screen screen_;
  Program program_;
  const char* variant_ = nullptr;
  std::optional<Mirror> mirror_;
  Shot shot_;
  int park_x_ = 0, park_y_ = 0;
  std::chrono::steady_clock::time_point last_click_{};
};

// ---------------------------------------------------------------- what a person sees

// The widget's text is drawn: pixels of one of its two colours in its box.
inline ::testing::AssertionResult shows_text(const Shot& shot, Mirror& m, const wText& t, const char* what) {
  if (!t.visible) return ::testing::AssertionFailure() << what << " is not visible in the mirror";
  const Box b = m.box(t);
  const int count = shot.count_near(b, t.primary.color, kColorTolerance) +
                    shot.count_near(b, t.secondary.color, kColorTolerance);
  if (count >= kTextPixels) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": only " << count << " pixels of its colour in ("
                                       << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

// Nothing of the widget's colours where the widget would stand: it is hidden.
inline ::testing::AssertionResult shows_no_text(const Shot& shot, Mirror& m, const wText& t, const char* what) {
  const Box b = m.box(t);
  const int count = shot.count_near(b, t.primary.color, kColorTolerance) +
                    shot.count_near(b, t.secondary.color, kColorTolerance);
  if (count < kTextPixels) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": " << count << " pixels of its colour where it is hidden";
}

// The screen's picture area shows a picture: not flat, and not what `other`
// showed there.
inline ::testing::AssertionResult shows_picture_unlike(const Shot& shot, const Shot& other, Mirror& m, const wScreen& s,
                                                const char* what) {
  const Box b = m.picture_box(s);
  const double spread = shot.spread(b), difference = shot.difference(other, b);
  if (spread > 8.0 && difference > kOtherPicture) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": brightness spread " << spread << ", difference "
                                       << difference << " from the earlier screen";
}

inline void expect_introduction(Session& s) {
  const Shot& shot = s.shot();
  Mirror& m = s.mirror();
  ASSERT_EQ(m.flow().current_state, kIntroductionState);
  EXPECT_TRUE(shows_text(shot, m, *s.w().intro_text, "introduction text"));
  EXPECT_TRUE(shows_text(shot, m, *s.w().main_button, "start button"));
  EXPECT_TRUE(shows_text(shot, m, *s.w().credits_button, "credits button"));
  EXPECT_TRUE(shows_text(shot, m, *s.w().exit_button, "exit button"));
  EXPECT_GT(shot.spread(m.picture_box(*s.w().screen_a)), 8.0) << "the default picture is missing";
}

inline void expect_question(Session& s, int row) {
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

inline void expect_credits(Session& s) {
  const Shot& shot = s.shot();
  Mirror& m = s.mirror();
  ASSERT_EQ(m.flow().current_state, kCreditsState);
  EXPECT_TRUE(shows_text(shot, m, *s.w().credits_heading, "credits heading"));
  // An entry with nothing to show (the site's, in a build without one) stays empty.
  for (int i = 0; i < kCreditsEntries; ++i) {
    const wText& entry = *s.w().credits_entries[i];
    const std::string what = "credits entry " + std::to_string(i);
    if (entry.text && *entry.text)
      EXPECT_TRUE(shows_text(shot, m, entry, what.c_str()));
    else
      EXPECT_TRUE(shows_no_text(shot, m, entry, what.c_str()));
  }
  EXPECT_TRUE(shows_text(shot, m, *s.w().credits_button, "closing credits button"));
}

inline void expect_review_page(Session& s) {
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
inline void expect_verdict(Session& s, const Shot& question) {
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

}  // namespace vorlix::e2e
