// The main window over SDL2: one window (on the desktop, borderless over the
// usable display area, or an ordinary one; the platform decides) with an
// OpenGL compatibility context, the 50 ms timer, and the
// handlers that bring the interface up at the first paint, draw frames,
// route the mouse and drive the screen changes.
//
// The handlers are public so that tests and measurements drive the window
// directly: Paint, MouseDown, MouseUp, MouseMove and TimerTick take what the
// SDL events carry. Run is the message loop that calls them.
//
// The interface keeps its proportions: it is scaled uniformly to the largest
// size that fits the window, centred, with bars in the backdrop's colours
// beside it; the mouse maps through the same rectangle (interface_rect.h).
// Dragging the caption bar moves the window, where the platform lets it.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "flow/flow.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"
#include "shell/interface.h"
#include "shell/interface_rect.h"
#include "shell/platform.h"
#include "toolkit/frame_renderer.h"
#include "toolkit/ui_state.h"

namespace vorlix {

using MessageBoxHook = std::function<void(const char* title, const char* text)>;
using LinkHook = std::function<void(const char* link)>;

struct WindowOptions {
  // The system's side: the video driver, the renderer, where a saved
  // picture goes. Required; it outlives the window.
  Platform* platform = nullptr;
  std::filesystem::path data_root;  // holds config/, database/ and intf_gfx/
  // The area the window fills; 0 takes the usable area of the display, and
  // the window opens as the player left it last time (Platform::opening_window).
  int client_width = 0;
  int client_height = 0;
  bool start_timer = true;  // off: Run ticks not; the caller calls TimerTick itself
  bool exit_after_first_frame = false;  // Run returns once the first frame is shown
  const char* test = nullptr;  // a test word that overrides use_calculator, or null
  // A word that was asked for as a test but names none (UTF-8, from
  // outside): the caption bar says so after the start.
  std::string unknown_test;
  int refuse_stage = -1;  // a bring-up stage whose allocation fails, for tests
  MessageBoxHook show_message;  // null: SDL's simple message box
  LinkHook open_link;           // null: SDL_OpenURL
  // The time in ms that tells a quick repeat of a key; null: SDL's clock.
  std::function<std::uint64_t()> clock;
};

// How long a notice stays on the screen, in timer ticks (4 s).
inline constexpr int kNoticeTicks = 80;
// The main button's key pressed again within this time after it changed the
// screen does nothing (ms): the time a double click may take.
inline constexpr Uint64 kRepeatGuardMs = 500;

class MainWindow {
 public:
  // Reads the configuration and the knowledge base of the data root (each
  // file that cannot be read is named on stderr, with why), then opens the
  // window and its context. ok() tells whether the window and
  // context exist; error() says why not (empty when a stop signal came
  // during loading: then nothing was opened).
  explicit MainWindow(WindowOptions options);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }

  // The message loop: the first paint, then events until the window closes
  // or a stop signal arrives. Returns the exit code: 0, or 1 when the
  // interface could not be brought up.
  int Run();
  // The same loop for a host that calls it (the browser, once an animation
  // frame): Start paints the first frame (false when the window or the
  // bring-up failed); each Pump then handles the events waiting and the
  // timer tick that is due, and says whether the window is still open.
  bool Start();
  bool Pump();

  // ---- handlers
  // The first call brings the interface up; every later one draws a frame.
  // Ignored once a bring-up has failed, and while one is under way.
  void Paint();
  // A press or release of an SDL mouse button at client pixel (x, y), with
  // the keyboard modifiers held (SDL_Keymod bits) and SDL's click count (2
  // for the second click of a double click). A press that is a later click
  // of a double click whose earlier click changed the screen (or while a
  // change is pending) is not handed to the widgets, and a release whose
  // press was withheld or made before the latest screen was built reaches
  // them as a release of no button: it completes no click. The back button
  // and the right button take back the last answer, as Backspace does.
  void MouseDown(int sdl_button, std::uint16_t modifiers, int x, int y, int clicks = 1);
  void MouseUp(int sdl_button, std::uint16_t modifiers, int x, int y, int clicks = 1);
  void MouseMove(std::uint16_t modifiers, int x, int y);
  // A gesture of more than one finger (the page zoomed by a pinch) began:
  // the presses under way are withheld, so that lifting the fingers clicks
  // nothing.
  void WithholdPresses();
  // A turn of the mouse wheel, in notches: positive away from the player
  // (up). It pages the answers review back (up) and on (down).
  void MouseWheel(int notches);
  // A key pressed (an SDL scancode: the key's place, whatever the layout),
  // with the modifiers held; `repeat` for the keyboard's auto-repeat, which
  // is ignored. Keys press the buttons they stand for (see press_key);
  // Ctrl+S on the verdict saves the next frame as a picture of the
  // interface alone, picture_size() pixels whatever the window's size.
  void KeyDown(SDL_Scancode key, std::uint16_t modifiers, bool repeat = false);
  // One 50 ms tick: a pending repaint, or else a pending screen change.
  void TimerTick();
  // Closes the window: the message loop ends.
  void Close() { closed_ = true; }
  // The window manager asks to close the window: where leaving loses
  // answers or an unsaved verdict, the program asks first.
  void CloseAsked();

  // ---- what tests and measurements look at
  bool closed() const { return closed_; }
  bool interface_built() const { return interface_built_; }
  bool bring_up_failed() const { return bring_up_failed_; }
  // The notice shown now (Windows-1251), or null when none is.
  const char* notice() const;
  // The file the last Ctrl+S wrote; empty when it wrote none.
  const std::filesystem::path& last_saved_picture() const { return last_saved_; }
  std::int64_t frames_drawn() const { return frames_drawn_; }
  // Where the interface shows in the client area, as the last frame drew it.
  const InterfaceRect& interface_rect() const { return rect_; }
  float mouse_scale_x() const { return rect_.scale_x; }
  float mouse_scale_y() const { return rect_.scale_y; }
  // Whether the client pixel lies on the caption bar: the window's hit test,
  // which makes the bar the place to drag the window by.
  bool OnCaptionBar(int x, int y) const;
  int client_width() const;
  int client_height() const;
  const Configuration& config() const { return config_; }
  const Questionnaire& questionnaire() const { return *questionnaire_; }
  const Widgets& widgets() const { return interface_.widgets(); }
  UiState& ui() { return ui_; }
  Flow* flow() { return flow_.get(); }  // null until the interface exists
  SDL_Window* window() { return window_; }

 private:
  bool OpenWindow();
  SDL_Rect FullArea() const;
  void BringUp();
  void FailBringUp(const char* text, const std::string& detail);
  void DrawFrame();
  void DrawInterface();
  void DrawBackground();
  void FillBars(int client_width, int client_height);
  void SaveFrame(const std::vector<unsigned char>& picture, PictureSize size);
  void ShowNotice(std::string text, bool good, int ticks = kNoticeTicks);
  void TellUnknownTest();
  void CountDownNotice();
  ORVCTL_Base* InputTarget();
  bool RepeatedTooSoon(Key meaning, int number);
  void UpdateGeometry();
  void SendButton(std::int32_t kind, std::int32_t button, std::uint16_t modifiers, int x, int y);
  static SDL_HitTestResult SDLCALL HitTest(SDL_Window* window, const SDL_Point* point, void* data);
  void Dispatch(const SDL_Event& event);
  void TickWhenDue(Uint64 now);
  SDL_Point ToClient(int x, int y) const;
  bool ChooseTest(const char* word, bool keep);
  void LoadLayouts();
  bool PortraitFits() const;
  void TakeLayout(bool portrait);
  void FollowShape();
  void ShowMessage(const char* title, const char* text);
  void OpenLink(const char* link);

  WindowOptions options_;
  // The configuration of the layout in use, which the interface and the flow
  // read; the layouts it is taken from: the configuration file's, and the
  // portrait one (null when the data root has none).
  Configuration config_;
  std::unique_ptr<Configuration> landscape_, portrait_;
  bool portrait_shown_ = false;
  std::unique_ptr<KnowledgeBase> kb_;
  std::unique_ptr<Questionnaire> questionnaire_;
  UiState ui_;
  std::unique_ptr<FrameRenderer> renderer_;  // the platform's
  Interface interface_;
  std::unique_ptr<Flow> flow_;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdl_started_ = false;
  std::string error_;

  bool interface_built_ = false;
  bool bring_up_failed_ = false;
  bool bringing_up_ = false;
  bool timer_busy_ = false;
  Uint64 next_tick_ = 0;  // when the timer ticks next (SDL's clock, ms)
  bool closed_ = false;
  bool save_requested_ = false;  // the next frame is saved as a picture
  std::filesystem::path last_saved_;
  // The last key the flow was given, and when, to tell a repeat meant for
  // a screen that is gone.
  struct LastKey {
    bool pressed = false;
    Key meaning = Key::kOther;
    int number = 0;
    Uint64 at = 0;
    std::uint64_t screens_built = 0;
  } last_key_;
  std::string notice_text_;
  bool notice_good_ = false;
  int notice_ticks_ = 0;  // ticks until the notice goes
  InterfaceRect rect_;
  // The backdrop texture whose edge colours the bars have, and those colours.
  std::uint32_t bars_texture_ = 0;
  BarColours bar_colours_{};
  // What the last press of each SDL button was aimed at (the last slot
  // serves every higher button): the screen count then, and whether it was
  // withheld from the widgets.
  struct Press {
    bool made = false;
    std::uint64_t screen = 0;
    bool withheld = false;
  };
  std::array<Press, 8> presses_{};
  std::int64_t frames_drawn_ = 0;
};

}  // namespace vorlix
