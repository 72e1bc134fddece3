#include "shell/main_window.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "knowledge/loading.h"
#include "shell/stop_signals.h"
#include "flow/orientation.h"
#include "text/convert.h"
#include "text/cp1251.h"
#include "toolkit/clamp.h"

namespace vorlix {

namespace {

constexpr Uint32 kTimerInterval = 50;  // ms
// The bars' colours are read from the backdrop's mipmap level of about this
// many texels on its shorter side: each edge texel is the mean of a band
// of 1/16 of the picture.
constexpr int kBarSampleSide = 16;

// Shift 1, Alt 2, Ctrl 4.
std::int32_t shift_bits(std::uint16_t modifiers) {
  return ((modifiers & KMOD_SHIFT) ? 1 : 0) | ((modifiers & KMOD_ALT) ? 2 : 0) | ((modifiers & KMOD_CTRL) ? 4 : 0);
}

// Left 1, right 2, middle 4, any other 0.
std::int32_t button_code(int sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

// The keys of the questionnaire by their place on the keyboard.
bool flow_key(SDL_Scancode key, Key& meaning, int& number) {
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) {
    meaning = Key::kAnswer, number = key - SDL_SCANCODE_1 + 1;  // 0 comes after 9: the tenth
    return true;
  }
  if (key >= SDL_SCANCODE_KP_1 && key <= SDL_SCANCODE_KP_0) {
    meaning = Key::kAnswer, number = key - SDL_SCANCODE_KP_1 + 1;
    return true;
  }
  switch (key) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE: meaning = Key::kMain; return true;
    case SDL_SCANCODE_F1: meaning = Key::kCredits; return true;
    case SDL_SCANCODE_ESCAPE: meaning = Key::kEscape; return true;
    case SDL_SCANCODE_BACKSPACE: meaning = Key::kTakeBack; return true;
    case SDL_SCANCODE_TAB: meaning = Key::kRanking; return true;
    case SDL_SCANCODE_END: meaning = Key::kToVerdict; return true;
    case SDL_SCANCODE_PAGEUP: meaning = Key::kPageUp; return true;
    case SDL_SCANCODE_PAGEDOWN: meaning = Key::kPageDown; return true;
    default: return false;
  }
}

// Shift, Ctrl, Alt and the like: held with other keys, never a key of their own.
bool modifier_key(SDL_Scancode key) { return key >= SDL_SCANCODE_LCTRL && key <= SDL_SCANCODE_RGUI; }

}  // namespace

// ---------------------------------------------------------------- start-up and shutdown

MainWindow::MainWindow(WindowOptions options)
    : options_(std::move(options)),
      kb_(std::make_unique<KnowledgeBase>()),
      questionnaire_(std::make_unique<Questionnaire>()) {
  const LoadReport report = load_knowledge(options_.data_root, config_, *kb_, *questionnaire_, options_.test);
  if (stop_requested()) return;  // nothing opened, nothing to say
  // The program starts all the same, with that part empty; stderr tells why.
  for (const UnreadFile& file : report.unread)
    std::fprintf(stderr, "vorlix: %s %s; %s\n", file.path.c_str(), file.why.c_str(),
                 file.configuration ? "the program keeps its built-in settings" : "the program loads the test without it");
  LoadLayouts();
  // Without a test asked for, the one the player chose last time, where
  // this data root has it.
  if (!options_.test && options_.platform) {
    const std::string remembered = options_.platform->recall("test");
    Settings scratch;
    if (apply_variant(scratch, remembered.c_str()) && remembered != variant_word(config_.settings))
      ChooseTest(remembered.c_str(), false);
  }
  if (!OpenWindow()) return;
}

MainWindow::~MainWindow() {
  set_active_flow(nullptr);
  if (context_ != nullptr) {
    SDL_GL_MakeCurrent(window_, context_);
    interface_.release();  // textures go while their context exists
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) {
    options_.platform->window_closing();
    SDL_DestroyWindow(window_);
  }
  if (sdl_started_) SDL_Quit();
}

// The window as the platform places it: on the desktop, borderless over the
// usable display area or as the player left it.
bool MainWindow::OpenWindow() {
  if (options_.platform == nullptr) {
    error_ = "no platform to open the window on";
    return false;
  }
  Platform& platform = *options_.platform;
  renderer_ = platform.make_renderer();
  sdl_started_ = true;  // SDL_Quit is harmless where it did not start
  if (!platform.start_video(error_)) return false;
  const SDL_Rect area = FullArea();
  if (platform.es_context()) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  for (SDL_GLattr bits : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
    SDL_GL_SetAttribute(bits, 8);
  // Everything is drawn at depth 0 with the depth test off: a depth buffer
  // would only cost memory and a clear per frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  const bool size_given = options_.client_width > 0 && options_.client_height > 0;
  const WindowPlacement placement = platform.opening_window(
      area, {config_.settings.window_width, config_.settings.window_height}, !size_given);
  const SDL_Rect& at = placement.rect;
  window_ = SDL_CreateWindow("Vorlix", at.x, at.y, at.w, at.h, SDL_WINDOW_OPENGL | placement.flags);
  if (window_ == nullptr) {
    error_ = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  platform.window_opened(window_);
  // Keys are read by their place; no text is typed, so no input method is needed.
  SDL_StopTextInput();
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error_ = std::string("cannot create the OpenGL context: ") + SDL_GetError();
    return false;
  }
  return true;
}

// The client size given, else the usable area of the window's display (the
// first one before the window exists).
SDL_Rect MainWindow::FullArea() const {
  SDL_Rect area{0, 0, options_.client_width, options_.client_height};
  if (area.w > 0 && area.h > 0) return area;
  const int display = window_ != nullptr ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
  if (SDL_GetDisplayUsableBounds(display, &area) != 0) SDL_GetDisplayBounds(display, &area);
  return area;
}

// ---------------------------------------------------------------- message loop

// The 50 ms timer is a deadline of the loop itself: the wait for events ends
// when the next tick is due, and ticks that fall behind merge into one. No
// other thread posts events, so SDL never has to wake the loop from outside
// (its wake-up message, sent on a second connection, could reach a window
// that is being destroyed at exit). The wait also ends often enough to notice
// a stop signal.
int MainWindow::Run() {
  if (!Start()) return 1;
  if (options_.exit_after_first_frame) return 0;
  SDL_Event event;
  while (!closed_ && !stop_requested()) {
    const Uint64 now = SDL_GetTicks64();
    if (now >= next_tick_) {
      TickWhenDue(now);
      continue;
    }
    if (SDL_WaitEventTimeout(&event, int(next_tick_ - now)) == 1) Dispatch(event);
  }
  return bring_up_failed_ ? 1 : 0;
}

bool MainWindow::Start() {
  if (!ok()) return false;
  Paint();
  next_tick_ = SDL_GetTicks64() + kTimerInterval;
  return !bring_up_failed_;
}

bool MainWindow::Pump() {
  SDL_Event event;
  while (!closed_ && SDL_PollEvent(&event) == 1) Dispatch(event);
  if (!closed_) TickWhenDue(SDL_GetTicks64());
  return !closed_;
}

void MainWindow::TickWhenDue(Uint64 now) {
  if (now < next_tick_) return;
  next_tick_ = std::max(next_tick_ + kTimerInterval, now + 1);
  if (options_.start_timer) TimerTick();
}

void MainWindow::Dispatch(const SDL_Event& event) {
  const std::uint16_t modifiers = std::uint16_t(SDL_GetModState());
  switch (event.type) {
    case SDL_QUIT: Close(); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) CloseAsked();
      options_.platform->window_event(window_, event.window, FullArea());
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        Paint();
      break;
    case SDL_MOUSEBUTTONDOWN: {
      const SDL_Point p = ToClient(event.button.x, event.button.y);
      MouseDown(event.button.button, modifiers, p.x, p.y, event.button.clicks);
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      const SDL_Point p = ToClient(event.button.x, event.button.y);
      MouseUp(event.button.button, modifiers, p.x, p.y, event.button.clicks);
      break;
    }
    case SDL_MOUSEMOTION: {
      const SDL_Point p = ToClient(event.motion.x, event.motion.y);
      MouseMove(modifiers, p.x, p.y);
      break;
    }
    case SDL_KEYDOWN: KeyDown(event.key.keysym.scancode, event.key.keysym.mod, event.key.repeat != 0); break;
    case SDL_MOUSEWHEEL:
      MouseWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- paint

void MainWindow::Paint() {
  if (!ok() || bring_up_failed_ || bringing_up_) return;
  if (interface_built_)
    DrawFrame();
  else
    BringUp();
}

// The client area in pixels of the drawable, which a screen of high pixel
// density makes larger than the window's size in its own units.
int MainWindow::client_width() const {
  int w = 0, h = 0;
  if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int MainWindow::client_height() const {
  int w = 0, h = 0;
  if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

// A point of the window in its own units (SDL's events and hit test) as a
// pixel of the drawable.
SDL_Point MainWindow::ToClient(int x, int y) const {
  int w = 0, h = 0;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return {x, y};
  return {int(std::int64_t(x) * client_width() / w), int(std::int64_t(y) * client_height() / h)};
}

// The layouts the window may take: the configuration's, and the data root's
// portrait layout for a window taller than wide when it has one.
void MainWindow::LoadLayouts() {
  landscape_ = std::make_unique<Configuration>();
  landscape_->copy_from(config_);
  portrait_ = std::make_unique<Configuration>();
  LoadReport report;
  if (!load_portrait_layout(options_.data_root, *landscape_, *portrait_, report)) portrait_.reset();
  for (const UnreadFile& file : report.unread)
    std::fprintf(stderr, "vorlix: %s %s; every window is laid out as a wide one\n", file.path.c_str(),
                 file.why.c_str());
}

// The layout for the window's shape: portrait where it is clearly taller
// than wide and the data root has a portrait layout, else the configuration's.
bool MainWindow::PortraitFits() const {
  return portrait_ != nullptr && wants_portrait(client_width(), client_height());
}

// Takes the layout into the configuration the interface and flow read.
void MainWindow::TakeLayout(bool portrait) {
  config_.copy_from(portrait && portrait_ ? *portrait_ : *landscape_);
  portrait_shown_ = portrait && portrait_;
}

// Lays the interface out anew when the window's shape asks for the other
// layout: the widgets configured for it, the screen shown composed again.
void MainWindow::FollowShape() {
  const bool portrait = PortraitFits();
  if (portrait == portrait_shown_ || !flow_) return;
  TakeLayout(portrait);
  interface_.configure(config_);
  interface_.use_background(options_.data_root, config_.settings.background);
  if (notice_ticks_ > 0) interface_.show_caption_note(notice_text_.c_str(), notice_good_);
  relayout(*flow_);
}

void MainWindow::UpdateGeometry() {
  rect_ = fit_interface(client_width(), client_height(), config_.settings.window_width,
                        config_.settings.window_height);
}

// The interface is made at the first paint, in the context every later frame uses.
void MainWindow::BringUp() {
  bringing_up_ = true;
  TakeLayout(PortraitFits());
  UpdateGeometry();
  UiHost host{*renderer_, ui_, config_.settings.window_width, config_.settings.window_height};
  const int stages = interface_.create(host, options_.refuse_stage);
  if (stages < kBringUpStages) {
    char text[32];
    std::snprintf(text, sizeof text, "Error stage %d", stages);
    return FailBringUp(text, "the interface objects of that stage could not be made");
  }
  // A signal during a long picture decode ends the decode, and the loop then the program.
  interface_.image_loader->terms.stop = stop_requested;
  FlowHost flow_host{[this] { Close(); }, [this](const char* link) { OpenLink(link); },
                     [this](const char* word) { return ChooseTest(word, true); }};
  flow_ = std::make_unique<Flow>(config_, *kb_, *questionnaire_, ui_, interface_.widgets(), options_.data_root,
                                 std::move(flow_host));
  set_active_flow(flow_.get());
  offer_tests(*flow_, list_tests(options_.data_root, config_.settings));
  flow_->answer_numbers_shown = options_.platform->keyboard_first();
  SDL_GL_MakeCurrent(window_, context_);
  renderer_->set_up(client_width(), client_height(), config_.settings.window_width, config_.settings.window_height);
  renderer_->load_framebuffer_functions(&SDL_GL_GetProcAddress);
  if (!interface_.load_images(options_.data_root))
    return FailBringUp("Resource loading problem", interface_.load_failure());
  interface_.configure(config_);
  interface_.use_background(options_.data_root, config_.settings.background);
  SDL_GL_SwapWindow(window_);
  interface_built_ = true;
  SDL_SetWindowHitTest(window_, &MainWindow::HitTest, this);  // where unsupported, the bar does not move it
  // The window manager's close reaches the flow as a window event, which may
  // ask before leaving; SDL would otherwise end the loop with a quit event.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  build_screen(*flow_);
  if (!options_.unknown_test.empty()) TellUnknownTest();
  DrawFrame();
  bringing_up_ = false;
}

// A test was asked for by a word that names none: the caption bar says so
// for a while, and which test plays instead. The word, from outside, is
// shown only as far as it is printable and fits.
void MainWindow::TellUnknownTest() {
  using namespace literals;
  std::string word;
  for (char c : utf8_to_cp1251(options_.unknown_test))
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) word += c;
  const std::string ellipsis = "…"_cp1251.c_str();
  const std::string played = test_name(config_.settings);
  auto note = [&](const std::string& shown) {
    return "Теста «"_cp1251.c_str() + shown + "» нет; вместо него: "_cp1251.c_str() + played;
  };
  std::string shown = word;
  while (!shown.empty() && !interface_.caption_note_fits(note(shown).c_str())) {
    word.pop_back();
    shown = word + ellipsis;
  }
  ShowNotice(note(shown), false, 2 * kNoticeTicks);
}

// The program cannot go on: the message, then the window closes. stderr
// says it too, with the detail, also when no message box can be shown.
void MainWindow::FailBringUp(const char* text, const std::string& detail) {
  bring_up_failed_ = true;
  std::fprintf(stderr, "vorlix: %s: %s\n", text, detail.c_str());
  ShowMessage("Error", text);
  Close();
  bringing_up_ = false;
}

// One whole frame: the interface in its rectangle, the bars beside it. A
// picture to save is drawn first, off screen, at its own fixed size.
void MainWindow::DrawFrame() {
  // A saved picture shows the verdict, not the note of an earlier save.
  const bool saving = save_requested_ && flow_ && verdict_state(flow_->current_state);
  save_requested_ = false;
  if (saving) interface_.restore_caption();
  SDL_GL_MakeCurrent(window_, context_);
  FollowShape();
  UpdateGeometry();
  const Settings& s = config_.settings;
  const int width = client_width(), height = client_height();
  const PictureSize size = picture_size(s.window_width, s.window_height);
  std::vector<unsigned char> picture;
  if (saving)
    picture = renderer_->render_picture(size.width, size.height, s.window_width, s.window_height, width, height,
                                        [this] { draw_result_card(*flow_, [this] { DrawBackground(); }); });
  // The background quad stops one unit short of the far edges: clear what
  // it leaves, so no earlier frame shows through there.
  renderer_->clear_color_buffer();
  FillBars(width, height);
  renderer_->begin_frame(height, PixelBox{rect_.x, rect_.y, rect_.width, rect_.height}, s.window_width,
                         s.window_height);
  DrawInterface();
  renderer_->end_frame();
  SDL_GL_SwapWindow(window_);
  ++frames_drawn_;
  if (saving) SaveFrame(picture, size);
}

// The interface, from the background up, and the overlay shown over it.
void MainWindow::DrawInterface() {
  DrawBackground();
  if (ORVCTL_Base* overlay = interface_.shown_overlay()) overlay->HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
}

// The background widget and every widget it hands the draw event to.
void MainWindow::DrawBackground() { interface_.widgets().basement->HandleEvent(CtlEvent{CtlEvent::kDraw}, false); }

// The bars take the colours of the backdrop's edges, read once from a coarse
// mipmap level of its texture (each of its texels the mean of a block).
void MainWindow::FillBars(int client_width, int client_height) {
  const Bars bars = bars_around(rect_, client_width, client_height);
  const PixelBox* boxes[] = {&bars.top, &bars.bottom, &bars.left, &bars.right};
  if (std::none_of(std::begin(boxes), std::end(boxes), [](const PixelBox* b) { return b->width > 0 && b->height > 0; }))
    return;
  const std::uint32_t backdrop = interface_.widgets().basement->texture->texture;
  if (backdrop != bars_texture_) {
    int w = 0, h = 0;
    const std::vector<unsigned char> pixels = renderer_->read_texture_level(backdrop, kBarSampleSide, w, h);
    bar_colours_ = edge_colours(pixels, w, h);
    bars_texture_ = backdrop;
  }
  renderer_->fill_box(client_height, bars.top, bar_colours_.top);
  renderer_->fill_box(client_height, bars.bottom, bar_colours_.bottom);
  renderer_->fill_box(client_height, bars.left, bar_colours_.left);
  renderer_->fill_box(client_height, bars.right, bar_colours_.right);
}

// ---------------------------------------------------------------- input and timer

void MainWindow::SendButton(std::int32_t kind, std::int32_t button, std::uint16_t modifiers, int x, int y) {
  const Settings& s = config_.settings;
  const LogicalPoint p = to_logical(rect_, s.window_width, s.window_height, x, y);
  InputTarget()->HandleEvent(CtlEvent{kind, p.x, p.y, shift_bits(modifiers), button}, false);
}

// The overlay while one is shown, so that the interface under it does not
// react; else the background widget, which hands events to every widget.
ORVCTL_Base* MainWindow::InputTarget() {
  ORVCTL_Base* overlay = interface_.shown_overlay();
  return overlay ? overlay : interface_.widgets().basement;
}

// A later click of a double click is withheld when the screen it was aimed
// at is gone or going: the earlier click changed it (and so do the clicks of
// a series after a withheld one).
void MainWindow::MouseDown(int sdl_button, std::uint16_t modifiers, int x, int y, int clicks) {
  if (!interface_built_ || !flow_) return;
  Press& last = presses_[std::size_t(std::clamp(sdl_button, 0, int(presses_.size()) - 1))];
  const bool changed = last.screen != flow_->screens_built || flow_->target_state != flow_->current_state;
  last = Press{true, flow_->screens_built, clicks >= 2 && (changed || last.withheld)};
  if (last.withheld) return;
  // First, so that while the question before leaving is shown the press only
  // takes it away, as any press there does.
  if (sdl_button == SDL_BUTTON_X1 || sdl_button == SDL_BUTTON_RIGHT) press_key(*flow_, Key::kTakeBack);
  SendButton(CtlEvent::kPress, button_code(sdl_button), modifiers, x, y);
}

void MainWindow::MouseUp(int sdl_button, std::uint16_t modifiers, int x, int y, int) {
  if (!interface_built_ || !flow_) return;
  const Press& press = presses_[std::size_t(std::clamp(sdl_button, 0, int(presses_.size()) - 1))];
  const bool stale = press.made && (press.withheld || press.screen != flow_->screens_built);
  SendButton(CtlEvent::kRelease, stale ? 0 : button_code(sdl_button), modifiers, x, y);
}

void MainWindow::WithholdPresses() {
  for (Press& press : presses_)
    if (press.made) press.withheld = true;
}

// The wheel turns the pages of the answers review: one page a notch.
void MainWindow::MouseWheel(int notches) {
  if (!interface_built_ || !flow_ || notches == 0 || flow_->asking_to_leave) return;
  scroll_review(*flow_, notches > 0 ? -1 : 1);
}

// The window manager's close asks first where leaving loses something, as
// the exit button does; asked again, it closes.
void MainWindow::CloseAsked() {
  if (!interface_built_ || !flow_) return Close();
  exit_program(*flow_);
}

void MainWindow::MouseMove(std::uint16_t modifiers, int x, int y) {
  if (!interface_built_) return;
  const Settings& s = config_.settings;
  const LogicalPoint p = to_logical(rect_, s.window_width, s.window_height, x, y);
  ui_.pointer_x = p.x;
  ui_.pointer_y = p.y;
  const CtlEvent event{CtlEvent::kMove, ui_.pointer_x, ui_.pointer_y, shift_bits(modifiers), 0};
  InputTarget()->HandleEvent(event, false);
}

bool MainWindow::OnCaptionBar(int x, int y) const {
  if (!interface_built_) return false;
  const wWinCaption& bar = *interface_.widgets().win_caption;
  return on_caption_bar(rect_, config_.settings.window_width, config_.settings.window_height, bar.width, bar.height,
                        x, y);
}

SDL_HitTestResult SDLCALL MainWindow::HitTest(SDL_Window*, const SDL_Point* point, void* data) {
  const auto* window = static_cast<const MainWindow*>(data);
  const SDL_Point p = window->ToClient(point->x, point->y);
  // A window over the whole area has nowhere to go but partly off the screen.
  const bool moves = window->options_.platform->caption_moves_window();
  return moves && window->OnCaptionBar(p.x, p.y) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

void MainWindow::KeyDown(SDL_Scancode key, std::uint16_t modifiers, bool repeat) {
  if (!interface_built_ || !flow_ || repeat) return;
  if (options_.platform->window_key(window_, key, modifiers, FullArea())) return;  // F11 on the desktop
  const bool ctrl = (modifiers & KMOD_CTRL) != 0, other = (modifiers & (KMOD_ALT | KMOD_GUI)) != 0;
  if (ctrl && !other && key == SDL_SCANCODE_S) {
    using namespace literals;
    if (verdict_state(flow_->current_state) && flow_->target_state == flow_->current_state) {
      save_requested_ = true;
      request_repaint(ui_);
    } else if (flow_->target_state == flow_->current_state) {
      ShowNotice(std::string("Ctrl+S сохранит вердикт, когда он будет на экране"_cp1251), false);
    }
    return;
  }
  Key meaning = Key::kOther;
  int number = 0;
  if (ctrl || other || !flow_key(key, meaning, number)) {
    if (modifier_key(key)) return;
    meaning = Key::kOther;
  }
  if (RepeatedTooSoon(meaning, number)) return;
  press_key(*flow_, meaning, number);
}

// The main button's key pressed again soon after it changed the screen was
// meant for the screen that is gone (Enter pressed a few times through the
// review would otherwise start a new run from the verdict): it does nothing.
// Answer keys are not held back: a quick player answers as fast as they read.
bool MainWindow::RepeatedTooSoon(Key meaning, int number) {
  const Uint64 now = options_.clock ? options_.clock() : SDL_GetTicks64();
  const bool same = meaning == Key::kMain && last_key_.pressed && last_key_.meaning == meaning &&
                    last_key_.number == number;
  const bool screen_changed = flow_->screens_built != last_key_.screens_built ||
                              flow_->target_state != flow_->current_state;
  if (same && screen_changed && now - last_key_.at < kRepeatGuardMs) return true;
  last_key_ = {true, meaning, number, now, flow_->screens_built};
  return false;
}

void MainWindow::TimerTick() {
  if (timer_busy_) return;
  timer_busy_ = true;
  CountDownNotice();
  if (flow_) tick(*flow_);
  if (ui_.repaint_countdown > 0) {
    --ui_.repaint_countdown;
    Paint();
  } else if (flow_ && flow_->target_state != flow_->current_state) {
    build_screen(*flow_);
    notice_ticks_ = 1;  // a notice belongs to the screen it was given on
    CountDownNotice();
    request_repaint(ui_);
  }
  timer_busy_ = false;
}

// ---------------------------------------------------------------- saving the verdict

// Hands the picture of the verdict to the player and says how that went.
void MainWindow::SaveFrame(const std::vector<unsigned char>& picture, PictureSize size) {
  using namespace literals;
  if (picture.empty()) return ShowNotice(std::string("Картинка не сохранена: её не удалось нарисовать"_cp1251), false);
  const Ranking& ranking = flow_->verdict.ranking;
  const char* key = flow_->verdict.verdict.has_result && ranking.best ? ranking.best->key : nullptr;
  const PictureNote note = options_.platform->deliver_picture(
      VerdictPicture{picture, size.width, size.height, key},
      [this](const std::string& text) { return interface_.caption_note_fits(text.c_str()); });
  last_saved_ = note.file;
  if (note.good) flow_->result_saved = true;
  ShowNotice(note.text, note.good);
}

void MainWindow::ShowNotice(std::string text, bool good, int ticks) {
  notice_text_ = std::move(text);
  notice_good_ = good;
  notice_ticks_ = ticks;
  interface_.show_caption_note(notice_text_.c_str(), good);
}

// The notice goes when its time is up.
void MainWindow::CountDownNotice() {
  if (notice_ticks_ <= 0 || --notice_ticks_ > 0) return;
  interface_.restore_caption();
}

const char* MainWindow::notice() const { return interface_.caption_note(); }

// ---------------------------------------------------------------- the test played

// Loads the test of the word in place of the one played and keeps the
// choice; a test whose questionnaire cannot be read leaves the one played.
bool MainWindow::ChooseTest(const char* word, bool keep) {
  Settings settings = config_.settings;
  if (!apply_variant(settings, word)) return false;
  {
    // The tables refer into themselves: a test that loads is read again into
    // the program's own rather than moved there.
    LoadReport trial;
    auto kb = std::make_unique<KnowledgeBase>();
    auto questionnaire = std::make_unique<Questionnaire>();
    load_test(options_.data_root, settings, *kb, *questionnaire, trial);
    if (questionnaire->question_count == 0) return false;
  }
  LoadReport report;
  // The same test in every layout.
  for (Configuration* layout : {&config_, landscape_.get(), portrait_.get()})
    if (layout) apply_variant(layout->settings, word);
  load_test(options_.data_root, config_.settings, *kb_, *questionnaire_, report);
  if (keep) options_.platform->remember("test", variant_word(config_.settings));
  return true;
}

// ---------------------------------------------------------------- platform services

void MainWindow::ShowMessage(const char* title, const char* text) {
  if (options_.show_message)
    options_.show_message(title, text);
  else
    SDL_ShowSimpleMessageBox(0, title, text, nullptr);
}

void MainWindow::OpenLink(const char* link) {
  if (options_.open_link)
    options_.open_link(link);
  else
    SDL_OpenURL(link);
}

}  // namespace vorlix
