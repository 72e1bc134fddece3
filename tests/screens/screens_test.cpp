// Every screen of the real program held against a reference screenshot: the
// program runs under Xvfb (tests/screens/with_xvfb_at, one server per window
// size), is driven with xdotool by keys and by pointer moves to fixed
// positions, and each screen listed in the table below is captured and
// compared with tests/screens/references/<width>x<height>/<screen>.png.
//
// Positions and looks are held by the pictures, not by values taken from the
// interface code: a widget moved by a few units, a heading moved down, a
// changed percentage, indent or letter spacing changes hundreds of pixels.
// The pointer positions are fixed logical units scaled to the window; the
// mirror of the interface is used only to follow the flow's state (how many
// questions are left, whether the review goes on), never for a position.
//
// Environment (set by tests/screens/CMakeLists.txt and regen-references):
//   VORLIX_PROGRAM            the vorlix binary
//   VORLIX_SCREENS_DIR        tests/screens: root/ (the fixture data root) and references/
//   VORLIX_SHIPPED_DATA       the shipped data root (data/)
//   VORLIX_SCREENS_OUTPUT     where a failed comparison leaves its pictures
//   VORLIX_SCREENS_WRITE=1    capture every run twice, demand identical pixels, write the references
//   VORLIX_SCREENS_ONLY       fixture | shipped: only the screens of that data root
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e_rig.h"
#include "fixtures.h"
#include "gl/png_reader.h"
#include "knowledge/loading.h"

namespace vorlix::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ---------------------------------------------------------------- tolerance

// A pixel differs when one of its channels is more than kChannelTolerance
// away from the reference; a screen fails when more than kPixelTolerance
// pixels differ. On one machine llvmpipe draws every screen bit for bit the
// same (regen-references checks that on each run), so the tolerance is only
// for another Mesa or libjpeg-turbo build, whose rounding in texture
// filtering, blending or JPEG decoding may move a level or two on some pixels.
// Three levels absorb that; the smallest fault worth catching changes far
// more than 16 pixels by far more than 3 levels: at 640x352 the question
// number's digit changed from 1 to 2 differs on 123 pixels, the answers
// moved 10 units right on 5164, the introduction's indent one unit smaller
// on 6434.
constexpr int kChannelTolerance = 3;
constexpr int kPixelTolerance = 16;

// ---------------------------------------------------------------- waiting

// A screen counts as shown once it has not changed for this long: six
// timer ticks, more than a rebuild and repaint take. A screen passed on the
// way (an answer that only leads to the next question) needs only to have
// been drawn whole before the next key: two ticks.
constexpr auto kQuiet = 300ms;
constexpr auto kPassing = 100ms;
constexpr auto kPoll = 25ms;
constexpr auto kScreenTimeout = 10s;  // the sanitizer build starts slowly

// ---------------------------------------------------------------- the table

// What the player does: a key (as xdotool names it), the pointer moved to a
// logical position (in the units of the wide layout, and of the tall one on
// a screen taller than wide) or parked where nothing is, every remaining
// question answered with one key, or the main button pressed through the
// answers review up to the verdict.
struct Step {
  enum Kind { kKey, kPoint, kPark, kAnswerAll, kToLastQuestion, kThroughReview } kind;
  std::string key;
  int x = 0, y = 0;
  int tall_x = 0, tall_y = 0;
};

Step key(const char* name) { return {Step::kKey, name}; }
Step point(int x, int y, int tall_x, int tall_y) { return {Step::kPoint, "", x, y, tall_x, tall_y}; }
Step park() { return {Step::kPark, ""}; }
Step answer_all(const char* name) { return {Step::kAnswerAll, name}; }
Step to_last_question(const char* name) { return {Step::kToLastQuestion, name}; }
Step through_review() { return {Step::kThroughReview, ""}; }

// The state of the test's last question, whichever row that is.
constexpr std::int32_t kLastQuestion = 1 << 20;

// One screen: its name, what leads to it from the screen before it, and the
// flow's state it shows (a question's row, or one of the k...State values),
// so that a table that lost its way fails instead of holding a wrong picture.
struct ScreenCase {
  const char* name;
  std::vector<Step> steps;
  std::int32_t state;
  bool wide_only = false;  // a screen the tall layout does not have (skipped there, its steps too)
};

// One run of the program over a data root, with its screens in order.
struct ProgramRun {
  const char* root;  // "fixture" (tests/screens/root) or "shipped" (data/)
  std::vector<ScreenCase> screens;
};

// Logical positions of the fixture's widgets under the shipped configuration
// and portrait layout: the start button, and the second answer of the first
// question.
constexpr int kStartX = 386, kStartY = 338, kTallStartX = 40, kTallStartY = 757;
constexpr int kSecondAnswerX = 360, kSecondAnswerY = 75, kTallSecondAnswerX = 60, kTallSecondAnswerY = 313;

// The fixture's test (selka, five questions): question 1 has ten answers,
// question 2 a text that wraps over seven lines, and the review of a run
// takes two pages. Answer 1 of question 1 leaves two creatures (the second
// mirrored), answer 2 one creature, answer 3 no result.
const std::vector<ProgramRun> kRuns = {
    {"fixture",
     {
         {"introduction", {}, kIntroductionState},
         {"credits-from-introduction", {key("F1")}, kCreditsState},
         {"introduction-after-credits", {key("Escape")}, kIntroductionState},
         {"introduction-start-hovered", {point(kStartX, kStartY, kTallStartX, kTallStartY)}, kIntroductionState},
         {"question-most-answers", {park(), key("Return")}, 0},
         {"question-answer-hovered", {point(kSecondAnswerX, kSecondAnswerY, kTallSecondAnswerX, kTallSecondAnswerY)}, 0},
         {"question-long-text", {park(), key("1")}, 1},
         {"question-earlier-answer-marked", {key("BackSpace")}, 0},
         {"credits-from-question", {key("1"), key("F1")}, kCreditsState},
         {"question-leave-asked", {key("Escape"), key("Escape")}, 1},
         {"review-page-1", {key("Return"), answer_all("1")}, kReviewState},
         // The tall layout's review holds the whole run on its first page.
         {"review-page-2", {key("Return")}, kReviewState, true},
         {"verdict-two-creatures", {key("Return")}, kVerdictState},
         {"ranking", {key("Tab")}, kRankingState},
         {"verdict-leave-asked", {key("Escape"), key("Escape")}, kVerdictState},
         {"credits-from-verdict", {key("F1"), key("F1")}, kCreditsState},
         {"verdict-one-creature", {key("Escape"), key("Return"), key("2"), answer_all("1"), through_review()},
          kVerdictState},
         {"verdict-no-result", {key("Return"), key("3"), answer_all("1"), through_review()}, kVerdictState},
     }},
    {"shipped",
     {
         {"shipped-introduction", {}, kIntroductionState},
         {"shipped-question", {key("Return")}, 0},
         {"shipped-last-question", {to_last_question("1")}, kLastQuestion},
         {"shipped-verdict", {key("1"), through_review()}, kVerdictState},
         {"shipped-ranking", {key("Tab")}, kRankingState},
     }},
    {"shipped",
     {
         {"shipped-vesk-chosen", {key("3")}, kIntroductionState},
         {"shipped-tie", {key("Return"), answer_all("1"), through_review()}, kVerdictState},
     }},
    {"shipped",
     {
         {"shipped-quotes-pointed-at",
          {key("2"), key("Return"), key("1"), key("2"), key("3"), key("4"), key("1"), key("2"), key("3"), key("4"),
           key("1"), key("2"), key("3"), key("4"), key("1"), key("2"), key("3"), key("4"), through_review()},
          kVerdictState},
     }},
};

// ---------------------------------------------------------------- environment

fs::path env_path(const char* name) {
  const char* value = std::getenv(name);
  return value ? fs::path(value) : fs::path();
}

bool writing() {
  const char* value = std::getenv("VORLIX_SCREENS_WRITE");
  return value != nullptr && std::string(value) == "1";
}

bool selected(const ProgramRun& run) {
  const char* only = std::getenv("VORLIX_SCREENS_ONLY");
  return only == nullptr || *only == '\0' || run.root == std::string(only);
}

fs::path root_of(const ProgramRun& run) {
  return run.root == std::string("shipped") ? env_path("VORLIX_SHIPPED_DATA") : env_path("VORLIX_SCREENS_DIR") / "root";
}

// Which key of the program an xdotool key name means.
bool program_key(const std::string& name, Key& key, int& number) {
  number = 0;
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    key = Key::kAnswer, number = name[0] == '0' ? 10 : name[0] - '0';
    return true;
  }
  const std::pair<const char*, Key> keys[] = {{"Return", Key::kMain},  {"space", Key::kMain},
                                              {"F1", Key::kCredits},   {"Escape", Key::kEscape},
                                              {"BackSpace", Key::kTakeBack}, {"Tab", Key::kRanking}};
  for (const auto& [n, k] : keys)
    if (name == n) {
      key = k;
      return true;
    }
  return false;
}

// ---------------------------------------------------------------- pictures

bool write_png_rgb(const fs::path& file, const Shot& shot) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(shot.width);
  image.height = png_uint_32(shot.height);
  image.format = PNG_FORMAT_RGB;
  const bool ok = png_image_write_to_file(&image, file.c_str(), 0, shot.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// How a screenshot differs from its reference.
struct Difference {
  int pixels = 0;       // pixels with a channel beyond kChannelTolerance
  int any = 0;          // pixels that differ at all
  int largest = 0;      // the largest channel difference
};

Difference compare(const Shot& shot, const testing::PngPicture& reference) {
  Difference d;
  for (std::size_t i = 0, n = shot.rgb.size() / 3; i < n; ++i) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(shot.rgb[i * 3 + c] - reference.rgb[i * 3 + c]));
    d.largest = std::max(d.largest, worst);
    d.any += worst > 0;
    d.pixels += worst > kChannelTolerance;
  }
  return d;
}

// The reference dimmed to grey, with the pixels beyond the tolerance in red
// and those within it in yellow, so that a glance shows where a screen moved.
Shot diff_picture(const Shot& shot, const testing::PngPicture& reference) {
  Shot out{shot.width, shot.height, std::vector<unsigned char>(shot.rgb.size())};
  for (std::size_t i = 0, n = shot.rgb.size() / 3; i < n; ++i) {
    int worst = 0, sum = 0;
    for (int c = 0; c < 3; ++c) {
      worst = std::max(worst, std::abs(shot.rgb[i * 3 + c] - reference.rgb[i * 3 + c]));
      sum += reference.rgb[i * 3 + c];
    }
    const auto grey = static_cast<unsigned char>(sum / 9);
    unsigned char* p = &out.rgb[i * 3];
    if (worst > kChannelTolerance)
      p[0] = 255, p[1] = 0, p[2] = 0;
    else if (worst > 0)
      p[0] = 255, p[1] = 255, p[2] = 0;
    else
      p[0] = p[1] = p[2] = grey;
  }
  return out;
}

// ---------------------------------------------------------------- the driver

// The program over a data root on the X display, with the mirror of its
// flow, driven step by step; every step waits for the screen it leads to.
class Driver {
 public:
  // The program gets a configuration folder of its own: no choice kept by
  // another run (a test, the window) changes what it shows.
  explicit Driver(const fs::path& root)
      : root_(root),
        program_(env_path("VORLIX_PROGRAM"), root, {"--data", root.string()},
                 {{"XDG_CONFIG_HOME", config_.path().string()}}) {}

  // Starts everything and waits for the first screen; false with a failure reported.
  bool start() {
    if (!screen_.ok()) return fail("no X display (run under tests/screens/with_xvfb_at)");
    if (!parked_) return fail("xdotool could not park the pointer");
    if (!program_.started()) return fail("the program did not start");
    mirror_.emplace(root_, screen_.width(), screen_.height());
    if (!mirror_->ok()) return fail("the mirror's bring-up failed");
    if (mirror_->covered(0, screen_.height() - 1)) return fail("no free spot to park the pointer");
    return wait_screen() && settle();
  }

  // Does the steps, each to its next screen; false with a failure reported.
  bool go(const std::vector<Step>& steps) {
    for (const Step& step : steps)
      if (!do_step(step)) return false;
    return settle();
  }

  const Shot& shot() const { return shot_; }
  std::int32_t state() const { return mirror_->flow().current_state; }
  std::int32_t last_row() const { return mirror_->questionnaire().question_count - 1; }

 private:
  bool do_step(const Step& step) {
    switch (step.kind) {
      case Step::kKey: return press(step.key);
      case Step::kPoint: {
        // The layout fills the screen: its logical units scaled to it.
        const Settings& s = mirror_->config().settings;
        const bool tall = s.window_height > s.window_width;
        return move((tall ? step.tall_x : step.x) * screen_.width() / s.window_width,
                    (tall ? step.tall_y : step.y) * screen_.height() / s.window_height);
      }
      case Step::kPark: return move(0, screen_.height() - 1);
      case Step::kAnswerAll:
      case Step::kToLastQuestion: {
        const Questionnaire& q = mirror_->questionnaire();
        const std::int32_t end = step.kind == Step::kAnswerAll ? q.question_count : q.question_count - 1;
        while (mirror_->flow().current_state >= 0 && mirror_->flow().current_state < end)
          if (!press(step.key)) return false;
        return true;
      }
      case Step::kThroughReview:
        for (int page = 0; mirror_->flow().current_state == kReviewState; ++page) {
          if (page > 64) return fail("the review never ends");
          if (!press("Return")) return false;
        }
        return mirror_->flow().current_state == kVerdictState || fail("no verdict after the review");
    }
    return fail("unknown step");
  }

  bool press(const std::string& name) {
    Key k{};
    int number = 0;
    if (!program_key(name, k, number)) return fail("no program key is named " + name);
    doing_ = "key " + name;
    mirror_->pace(k);
    if (!xdotool({"key", name})) return fail("xdotool failed");
    mirror_->key(k, number);
    return wait_screen();
  }

  bool move(int px, int py) {
    doing_ = "pointer to " + std::to_string(px) + "," + std::to_string(py);
    if (!xdotool({"mousemove", std::to_string(px), std::to_string(py)})) return fail("xdotool failed");
    mirror_->move(px, py);
    return wait_screen();
  }

  bool fail(const std::string& why) {
    ADD_FAILURE() << why;
    return false;
  }

  // Waits until the screen differs from the last one shown, is not flat,
  // and then stays the same for kPassing.
  bool wait_screen() { return wait(true, kPassing); }
  // Waits until the screen has stayed the same for kQuiet.
  bool settle() { return wait(false, kQuiet); }

  bool wait(bool changed, std::chrono::milliseconds quiet) {
    Shot last;
    const StillWait still{quiet, kPoll, kScreenTimeout};
    if (std::optional<Shot> shown = wait_still(screen_, changed ? &shot_ : nullptr, still, &last)) {
      shot_ = std::move(*shown);
      return true;
    }
    std::string how = "the program still runs";
    if (!program_.running()) {
      std::string end;
      const std::optional<int> code = program_.wait_exit(0ms, end);
      how = code ? "the program exited with " + std::to_string(*code) : "the program " + end;
    }
    return fail((changed ? "the screen did not change within 10 s after " : "the screen did not settle within 10 s after ") +
                doing_ + " (" + how + (flat(last) ? ", the screen is blank)" : ")"));
  }

  fs::path root_;
  testing::TempDir config_;  // made before the program starts
  Screen screen_;  // opened before the program starts, to park the pointer first
  bool parked_ = xdotool({"mousemove", "0", std::to_string(screen_.height() - 1)});
  Program program_;
  std::optional<Mirror> mirror_;
  Shot shot_;
  std::string doing_ = "the start";  // the last step, for messages
};

// Plays a run to its end; its screenshots in the table's order, or fewer with a failure reported.
std::vector<Shot> play(const ProgramRun& run) {
  std::vector<Shot> shots;
  Driver driver(root_of(run));
  if (!driver.start()) return shots;
  for (const ScreenCase& screen : run.screens) {
    SCOPED_TRACE(screen.name);
    if (!driver.go(screen.steps)) break;
    if (driver.state() != (screen.state == kLastQuestion ? driver.last_row() : screen.state)) {
      ADD_FAILURE() << "the steps led to state " << driver.state() << ", the table says " << screen.state;
      break;
    }
    shots.push_back(driver.shot());
  }
  return shots;
}

// ---------------------------------------------------------------- the test

TEST(Screens, EveryScreenMatchesItsReference) {
  Screen screen;
  ASSERT_TRUE(screen.ok()) << "no X display (run under tests/screens/with_xvfb_at)";
  const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
  const fs::path references = env_path("VORLIX_SCREENS_DIR") / "references" / size;
  const fs::path output = env_path("VORLIX_SCREENS_OUTPUT") / size;
  if (!writing()) fs::remove_all(output);  // no pictures left from an earlier failure
  // Both data roots have a tall layout, which a tall screen shows.
  const bool tall = wants_portrait(screen.width(), screen.height());
  int compared = 0, failed = 0;
  for (ProgramRun run : kRuns) {
    if (!selected(run)) continue;
    std::erase_if(run.screens, [tall](const ScreenCase& c) { return tall && c.wide_only; });
    SCOPED_TRACE(std::string("data root: ") + run.root);
    const std::vector<Shot> shots = play(run);
    // A run that stops early (a moved button no longer hovered) still has its
    // screens so far compared, and the other runs go on: one lost step must
    // not hide what else changed.
    EXPECT_EQ(shots.size(), run.screens.size()) << "the run stopped early";

    if (writing()) {
      if (shots.size() != run.screens.size()) continue;  // no references from a broken run
      // A second run must draw the same pixels, or references are worthless.
      const std::vector<Shot> again = play(run);
      ASSERT_EQ(again.size(), shots.size());
      fs::create_directories(references);
      for (std::size_t i = 0; i < shots.size(); ++i) {
        const char* name = run.screens[i].name;
        EXPECT_TRUE(shots[i] == again[i]) << name << ": two runs drew different pixels; nothing written";
        if (!(shots[i] == again[i])) continue;
        EXPECT_TRUE(write_png_rgb(references / (std::string(name) + ".png"), shots[i])) << name;
        std::cout << "wrote " << (references / name).string() << ".png (the same on two runs)\n";
      }
      continue;
    }

    for (std::size_t i = 0; i < shots.size(); ++i) {
      const std::string name = run.screens[i].name;
      const fs::path file = references / (name + ".png");
      const testing::PngPicture reference = testing::read_png(file);
      ++compared;
      if (reference.width != shots[i].width || reference.height != shots[i].height) {
        ADD_FAILURE() << name << ": no reference of this size at " << file << " (tests/screens/regen-references)";
        ++failed;
        continue;
      }
      const Difference d = compare(shots[i], reference);
      std::cout << size << " " << name << ": " << d.any << " pixels differ, largest channel difference "
                << d.largest << "\n";
      if (d.pixels <= kPixelTolerance) continue;
      ++failed;
      fs::create_directories(output);
      const fs::path actual = output / (name + ".png"), diff = output / (name + ".diff.png");
      write_png_rgb(actual, shots[i]);
      write_png_rgb(diff, diff_picture(shots[i], reference));
      ADD_FAILURE() << name << ": " << d.pixels << " pixels differ by more than " << kChannelTolerance
                    << " (at most " << kPixelTolerance << " may); the screen is " << actual
                    << ", where it differs (red) " << diff;
    }
  }
  if (!writing()) {
    EXPECT_GT(compared, 0) << "no screen was compared";
    if (failed > 0) std::cout << failed << " of " << compared << " screens differ; pictures in " << output << "\n";
  }
}

}  // namespace
}  // namespace vorlix::e2e
