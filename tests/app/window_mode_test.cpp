// The window's two modes in-process under Xvfb: F11 between the full-area
// window and an ordinary one of the remembered size, the window opening as
// it was left, and the window manager's maximise and restore as SDL reports
// them (Xvfb has no window manager: the events are the ones SDL would
// give). What the window asks of a window manager is read back from the X
// server: its decorations and whether its size is fixed. Run through
// with_xvfb.sh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app_rig.h"
#include "fixtures.h"

// After gtest: Xlib's macros (None, Bool) would break its headers.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using testing::DataRoot;
using testing::read_text;
using testing::write_text;
using testing::WindowRig;

// The size of the Xvfb screen of with_xvfb.sh, all of it usable.
constexpr SDL_Rect kDisplay{0, 0, 1280, 1024};

fs::path choices_below(const fs::path& home) { return home / ".config/vorlix/choices"; }

// SDL writes a borderless window's wish into _MOTIF_WM_HINTS only when the
// server knows that name (else it takes another way); a server with no
// window manager may not know it yet.
void name_the_decorations_hint() {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XCloseDisplay(display);
}

// What the window asks of a window manager.
struct Wishes {
  bool decorated = false;
  bool fixed_size = false;
};

Wishes wishes_of(SDL_Window* window) {
  Wishes wishes;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    ADD_FAILURE() << "not an X11 window";
    return wishes;
  }
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  XSync(display, False);
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  if (XGetWMNormalHints(display, xwindow, hints, &supplied) != 0)
    wishes.fixed_size = (hints->flags & PMinSize) && (hints->flags & PMaxSize) &&
                        hints->min_width == hints->max_width && hints->min_height == hints->max_height;
  XFree(hints);
  // flags, functions, decorations, input mode, status; decorations count when flags has bit 1.
  wishes.decorated = true;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  if (XGetWindowProperty(display, xwindow, motif, 0, 5, False, AnyPropertyType, &type, &format, &items, &after,
                         &data) == Success &&
      data != nullptr && format == 32 && items >= 3) {
    const long* fields = reinterpret_cast<const long*>(data);
    if (fields[0] & 2) wishes.decorated = fields[2] != 0;
  }
  if (data != nullptr) XFree(data);
  return wishes;
}

// Lets the window handle what SDL has queued: the size it was given, which
// it repaints at.
void pump(WindowRig& rig) {
  SDL_PumpEvents();
  rig->Pump();
}

SDL_Rect window_rect(WindowRig& rig) {
  SDL_Rect r{};
  SDL_GetWindowPosition(rig->window(), &r.x, &r.y);
  SDL_GetWindowSize(rig->window(), &r.w, &r.h);
  return r;
}

std::string text_of(const SDL_Rect& r) {
  return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
}

// The window and the frame it shows: over the whole area or ordinary, at
// `rect`, the interface fitted to it.
void expect_window(WindowRig& rig, bool windowed, const SDL_Rect& rect) {
  const Uint32 flags = SDL_GetWindowFlags(rig->window());
  const Wishes wishes = wishes_of(rig->window());
  EXPECT_EQ((flags & SDL_WINDOW_BORDERLESS) == 0, windowed);
  EXPECT_EQ((flags & SDL_WINDOW_RESIZABLE) != 0, windowed);
  EXPECT_EQ(wishes.decorated, windowed) << "as the X server has it";
  EXPECT_EQ(wishes.fixed_size, !windowed) << "as the X server has it";
  EXPECT_EQ(rig.platform->caption_moves_window(), windowed) << "the caption bar drags only the ordinary window";
  EXPECT_EQ(text_of(window_rect(rig)), text_of(rect));
  EXPECT_EQ(rig->client_width(), rect.w);
  EXPECT_EQ(rig->client_height(), rect.h);
  // The frame drawn last fits the interface into the new size.
  const InterfaceRect& drawn = rig->interface_rect();
  const InterfaceRect fitted = fit_interface(rect.w, rect.h, rig->config().settings.window_width,
                                             rig->config().settings.window_height);
  EXPECT_EQ(drawn.x, fitted.x);
  EXPECT_EQ(drawn.y, fitted.y);
  EXPECT_EQ(drawn.width, fitted.width);
  EXPECT_EQ(drawn.height, fitted.height);
}

void push_window_event(WindowRig& rig, Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID(rig->window());
  event.window.event = what;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(WindowMode, F11SwitchesToAnOrdinaryWindowOfTheRememberedSizeAndBack) {
  name_the_decorations_hint();
  testing::TempDir home;
  write_text(choices_below(home.path()), "test selka\nwindow full:800x440\n");
  DataRoot root;
  // A size given opens the full-area window of that size, whatever was left.
  WindowRig rig(root.path(), 1280, 704, -1, {}, false, {{"HOME", home.path().string()}});
  rig.bring_up();
  pump(rig);
  expect_window(rig, false, {0, 0, 1280, 704});

  rig.key(SDL_SCANCODE_F11);
  pump(rig);
  expect_window(rig, true, {240, 132, 800, 440});
  EXPECT_EQ(rig->flow()->target_state, kIntroductionState) << "F11 means nothing to the interface";
  EXPECT_EQ(read_text(choices_below(home.path())), "test selka\nwindow windowed:800x440\n");
  // The mouse finds the start button where the smaller window shows it.
  const wText& start = *rig->widgets().main_button;
  rig->MouseMove(0, rig.pixel_x(start.x + 2.5), rig.pixel_y(start.y + 2.5));
  EXPECT_TRUE(start.highlighted);

  // The player makes the window smaller; F11 keeps that size for next time.
  SDL_SetWindowSize(rig->window(), 700, 385);
  pump(rig);
  rig.key(SDL_SCANCODE_F11);
  pump(rig);
  expect_window(rig, false, {0, 0, 1280, 704});
  EXPECT_EQ(read_text(choices_below(home.path())), "test selka\nwindow full:700x385\n");

  rig.key(SDL_SCANCODE_F11);
  pump(rig);
  expect_window(rig, true, {290, 159, 700, 385});
  rig.key(SDL_SCANCODE_F11, KMOD_LCTRL);
  pump(rig);
  expect_window(rig, true, {290, 159, 700, 385});
  EXPECT_FALSE(rig->closed());
}

// Without a size given, the window opens as it was left; a size larger than
// the display is made to fit it, nonsense is the full area. Opening and
// closing the window write nothing.
TEST(WindowMode, TheWindowOpensAsItWasLeft) {
  name_the_decorations_hint();
  const struct {
    const char* name;
    const char* kept;  // the value under "window"; null for no file
    bool windowed;
    SDL_Rect rect;
  } cases[] = {
      {"the ordinary window", "windowed:800x440", true, {240, 292, 800, 440}},
      {"larger than the display", "windowed:5000x3000", true, {0, 0, 1280, 1024}},
      {"no size kept", "windowed", true, {213, 277, 853, 469}},
      {"the full area", "full:800x440", false, kDisplay},
      {"nonsense", "sideways:1x1", false, kDisplay},
      {"nothing kept", nullptr, false, kDisplay},
  };
  DataRoot root;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir home;
    const fs::path choices = choices_below(home.path());
    if (c.kept) write_text(choices, std::string("window ") + c.kept + "\n");
    {
      WindowRig rig(root.path(), 0, 0, -1, {}, false, {{"HOME", home.path().string()}});
      SDL_Rect usable{};
      ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
      ASSERT_EQ(text_of(usable), text_of(kDisplay)) << "with_xvfb.sh's screen";
      rig.bring_up();
      pump(rig);
      expect_window(rig, c.windowed, c.rect);
    }
    if (c.kept)
      EXPECT_EQ(read_text(choices), std::string("window ") + c.kept + "\n");
    else
      EXPECT_FALSE(fs::exists(choices.parent_path()));
  }
}

// The window manager's maximise of the ordinary window gives the full-area
// window, its restore the ordinary one again; a minimise and back changes
// nothing.
TEST(WindowMode, TheWindowManagersMaximiseAndRestoreSwitch) {
  name_the_decorations_hint();
  testing::TempDir home;
  write_text(choices_below(home.path()), "window windowed:800x440\n");
  DataRoot root;
  WindowRig rig(root.path(), 0, 0, -1, {}, false, {{"HOME", home.path().string()}});
  rig.bring_up();
  pump(rig);
  expect_window(rig, true, {240, 292, 800, 440});

  push_window_event(rig, SDL_WINDOWEVENT_MAXIMIZED);
  pump(rig);
  // The window manager gives a maximised window its size; the window only
  // drops its frame.
  const Wishes wishes = wishes_of(rig->window());
  EXPECT_FALSE(wishes.decorated);
  EXPECT_NE(SDL_GetWindowFlags(rig->window()) & SDL_WINDOW_BORDERLESS, 0u);
  EXPECT_FALSE(rig.platform->caption_moves_window());
  EXPECT_EQ(read_text(choices_below(home.path())), "window full:800x440\n");

  push_window_event(rig, SDL_WINDOWEVENT_RESTORED);
  pump(rig);
  expect_window(rig, true, {240, 292, 800, 440});
  EXPECT_EQ(read_text(choices_below(home.path())), "window windowed:800x440\n");

  push_window_event(rig, SDL_WINDOWEVENT_MINIMIZED);
  push_window_event(rig, SDL_WINDOWEVENT_RESTORED);
  pump(rig);
  expect_window(rig, true, {240, 292, 800, 440});
}

}  // namespace
}  // namespace vorlix
