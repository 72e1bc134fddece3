// The window's two modes decided without a window: the kept choice as text,
// where the ordinary window goes, and how F11 and what the window manager
// does (as SDL reports it) move the window between the modes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "app/window_mode.h"

namespace vorlix {

// gtest finds PrintTo by argument-dependent lookup, so these overloads sit in namespace vorlix
// beside the types for failures to show values. A choice prints as its mode and size, e.g.
// "windowed 800x440"; any mode other than kWindowed prints as "full".
void PrintTo(const WindowChoice& c, std::ostream* os) {
  *os << (c.mode == WindowMode::kWindowed ? "windowed " : "full ") << c.width << "x" << c.height;
}
void PrintTo(const ScreenRect& r, std::ostream* os) { *os << r.width << "x" << r.height << "+" << r.x << "+" << r.y; }

namespace {

constexpr WindowMode kFull = WindowMode::kFullArea;
constexpr WindowMode kWindowed = WindowMode::kWindowed;

// Each text is parsed and the result written back, so each case checks both directions and that
// the written form is canonical. The cases pin the size bounds: a width of 64 and a height of
// 16384 are kept, while a width of 63 or a height of 16385 is dropped. A malformed size drops only
// the size and keeps the mode. An unknown or differently cased mode word, or a missing colon,
// gives the full area with no size.
TEST(WindowChoiceText, ReadsWhatItWritesAndDropsNonsense) {
  const struct {
    const char* text;
    WindowChoice choice;
    const char* written;  // the choice written back
  } cases[] = {
      {"full", {kFull, 0, 0}, "full"},
      {"windowed", {kWindowed, 0, 0}, "windowed"},
      {"windowed:800x440", {kWindowed, 800, 440}, "windowed:800x440"},
      {"full:1000x550", {kFull, 1000, 550}, "full:1000x550"},
      {"windowed:64x16384", {kWindowed, 64, 16384}, "windowed:64x16384"},
      // A size that is not one is dropped; the mode stays.
      {"windowed:63x440", {kWindowed, 0, 0}, "windowed"},
      {"windowed:800x16385", {kWindowed, 0, 0}, "windowed"},
      {"windowed:-800x440", {kWindowed, 0, 0}, "windowed"},
      {"windowed:+800x440", {kWindowed, 0, 0}, "windowed"},
      {"windowed:800x440x2", {kWindowed, 0, 0}, "windowed"},
      {"windowed:800", {kWindowed, 0, 0}, "windowed"},
      {"windowed:800x", {kWindowed, 0, 0}, "windowed"},
      {"windowed:99999999999999999999x440", {kWindowed, 0, 0}, "windowed"},
      {"windowed:", {kWindowed, 0, 0}, "windowed"},
      // Anything else is the default: the full area.
      {"", {kFull, 0, 0}, "full"},
      {"maximised:800x440", {kFull, 0, 0}, "full"},
      {"Windowed:800x440", {kFull, 0, 0}, "full"},
      {"windowed800x440", {kFull, 0, 0}, "full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const WindowChoice parsed = parse_window_choice(c.text);
    EXPECT_EQ(parsed, c.choice);
    EXPECT_EQ(window_choice_text(parsed), c.written);
  }
}

// A kept size is centred in the area: 800x440 in 1280x1024 sits at ((1280-800)/2, (1024-440)/2) =
// (240, 292). In an area starting at (100, 30) the offsets add, giving (610, 335). Each side
// larger than the area is cut to it, so 3000x400 becomes 1280x400 at y = (1024-400)/2 = 312. A
// kept 20x20 counts as none, and an empty area gives an empty rect.
TEST(WindowedRect, TheKeptSizeWithinTheAreaElseTwoThirdsOfIt) {
  const struct {
    const char* name;
    WindowChoice choice;
    ScreenRect area;
    int units_wide, units_high;
    // With no size kept, the window takes two thirds of the area in the interface's proportions,
    // limited by whichever side runs out first: 1920x1080 with 640x352 units gives 1280 by
    // 1280*352/640 = 704, at (320, 188). The cases imply that the two-thirds side rounds to
    // nearest while centring rounds down. For an upright 352x640 interface in 1280x1024, two
    // thirds of 1024 is 682.67, expected as 683, with width 375 and x = (1280-375)/2 = 452.5,
    // expected as 452.
    ScreenRect expected;
  } cases[] = {
      {"kept, centred", {kWindowed, 800, 440}, {0, 0, 1280, 1024}, 640, 352, {240, 292, 800, 440}},
      {"kept, in an area that does not start at 0", {kWindowed, 800, 440}, {100, 30, 1820, 1050}, 640, 352,
       {610, 335, 800, 440}},
      {"kept larger than the area", {kWindowed, 3000, 2000}, {0, 24, 1280, 704}, 640, 352, {0, 24, 1280, 704}},
      {"kept wider than the area", {kWindowed, 3000, 400}, {0, 0, 1280, 1024}, 640, 352, {0, 312, 1280, 400}},
      {"none kept: two thirds in the interface's proportions", {kWindowed, 0, 0}, {0, 0, 1920, 1080}, 640, 352,
       {320, 188, 1280, 704}},
      {"none kept, a taller area", {kWindowed, 0, 0}, {0, 0, 1280, 1024}, 640, 352, {213, 277, 853, 469}},
      {"none kept, an upright interface", {kWindowed, 0, 0}, {0, 0, 1280, 1024}, 352, 640, {452, 170, 375, 683}},
      {"a size too small is none", {kWindowed, 20, 20}, {0, 0, 1920, 1080}, 640, 352, {320, 188, 1280, 704}},
      {"no area", {kWindowed, 800, 440}, {0, 0, 0, 0}, 640, 352, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windowed_rect(c.choice, c.area, c.units_wide, c.units_high), c.expected);
  }
}

// ---------------------------------------------------------------- the tracker

struct Step {
  WindowSignal signal;
  WindowChange change;  // what the tracker must ask for
  // The size is passed to on() with every signal; the cases set one only for size changes, and a
  // 0x0 size change is what a minimised window reports.
  int width = 0, height = 0;
};

constexpr WindowSignal kToggle = WindowSignal::kToggle, kMaximized = WindowSignal::kMaximized,
                       kRestored = WindowSignal::kRestored, kMinimized = WindowSignal::kMinimized,
                       kSize = WindowSignal::kSizeChanged;
constexpr WindowChange kNone = WindowChange::kNone, kToFullArea = WindowChange::kToFullArea,
                       kToWindowed = WindowChange::kToWindowed, kUnmaximize = WindowChange::kUnmaximizeToWindowed,
                       kDropBorders = WindowChange::kDropBorders;

// Each case starts a fresh tracker from a kept choice, feeds its steps in order, checks the change
// each step returns, and then checks the final choice and maximised flag. Sizes are kept only
// while the ordinary window is shown unmaximised: a size reported just before the maximise signal
// is not kept, and neither is 0x0 while minimised. Maximising the ordinary window asks only to
// drop borders and switches the choice to full. A restore asks for the ordinary window only when a
// maximise came before it with no minimise or F11 in between.
TEST(WindowModeTracker, FollowsF11AndTheWindowManager) {
  const struct {
    const char* name;
    WindowChoice start;
    std::vector<Step> steps;
    WindowChoice end;
    bool maximized;
  } cases[] = {
      {"F11 back and forth",
       {kFull, 800, 440},
       {{kToggle, kToWindowed}, {kToggle, kToFullArea}, {kToggle, kToWindowed}},
       {kWindowed, 800, 440}, false},
      {"the ordinary window's new size is kept",
       {kWindowed, 800, 440},
       {{kSize, kNone, 900, 500}, {kSize, kNone, 910, 505}, {kToggle, kToFullArea}},
       {kFull, 910, 505}, false},
      {"sizes of the full-area window are not kept", {kFull, 800, 440}, {{kSize, kNone, 1280, 704}},
       {kFull, 800, 440}, false},
      // Some window managers give the maximised size before they say it is
      // maximised, some after.
      {"maximised, its size first",
       {kWindowed, 800, 440},
       {{kSize, kNone, 1280, 1000}, {kMaximized, kDropBorders}, {kSize, kNone, 1280, 1024}},
       {kFull, 800, 440}, true},
      {"maximised, its size after",
       {kWindowed, 800, 440},
       {{kMaximized, kDropBorders}, {kSize, kNone, 1280, 1024}},
       {kFull, 800, 440}, true},
      {"maximised and restored",
       {kWindowed, 800, 440},
       {{kMaximized, kDropBorders}, {kSize, kNone, 1280, 1024}, {kRestored, kToWindowed}, {kSize, kNone, 800, 440}},
       {kWindowed, 800, 440}, false},
      {"F11 on the maximised window lets go of the maximise; SDL's restore after it changes nothing",
       {kWindowed, 800, 440},
       {{kMaximized, kDropBorders}, {kToggle, kUnmaximize}, {kRestored, kNone}, {kSize, kNone, 800, 440}},
       {kWindowed, 800, 440}, false},
      {"minimised and back: the full area stays",
       {kFull, 0, 0},
       {{kMinimized, kNone}, {kRestored, kNone}},
       {kFull, 0, 0}, false},
      {"the maximised window minimised and back stays maximised",
       {kWindowed, 800, 440},
       {{kMaximized, kDropBorders}, {kMinimized, kNone}, {kRestored, kNone}, {kMaximized, kNone}},
       {kFull, 800, 440}, true},
      {"the minimised ordinary window keeps its size",
       {kWindowed, 800, 440},
       {{kMinimized, kNone}, {kSize, kNone, 0, 0}, {kRestored, kNone}},
       {kWindowed, 800, 440}, false},
      {"a restore of nothing maximised changes nothing", {kWindowed, 800, 440}, {{kRestored, kNone}},
       {kWindowed, 800, 440}, false},
      {"the full-area window maximised, then restored: the ordinary window",
       {kFull, 800, 440},
       {{kMaximized, kNone}, {kRestored, kToWindowed}},
       {kWindowed, 800, 440}, false},
      {"a second maximise changes nothing", {kWindowed, 800, 440}, {{kMaximized, kDropBorders}, {kMaximized, kNone}},
       {kFull, 800, 440}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowModeTracker tracker(c.start);
    // The step's index goes into the message because all of a case's steps share one trace.
    for (std::size_t i = 0; i < c.steps.size(); ++i)
      EXPECT_EQ(tracker.on(c.steps[i].signal, c.steps[i].width, c.steps[i].height), c.steps[i].change) << "step " << i;
    EXPECT_EQ(tracker.choice(), c.end);
    EXPECT_EQ(tracker.maximized(), c.maximized);
  }
}

}  // namespace
}  // namespace vorlix
