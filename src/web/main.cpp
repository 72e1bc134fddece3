// Vorlix in the browser: the main window on the page's canvas, driven by the
// browser's animation frames instead of a loop of its own. The page
// (page/page.js) passes ?test=WORD as the arguments "--test WORD", and
// learns through its hooks when the first frame is shown, when the player
// said goodbye and when the program cannot start.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "config/config_file.h"
#include "shell/main_window.h"
#include "text/convert.h"
#include "web/web_platform.h"

namespace {

using vorlix::MainWindow;

// Where the data package puts the data root in the page's memory.
constexpr const char* kDataRoot = "/data";

EM_JS(void, call_page_hook, (const char* hook, const char* text), {
  const name = UTF8ToString(hook);
  if (Module[name]) Module[name](UTF8ToString(text));
});

// Tells the page something through one of its hooks, with a UTF-8 text.
void tell_page(const char* hook, const std::string& text = {}) { call_page_hook(hook, text.c_str()); }

// The test word of "--test WORD", when it names a test; an unknown word is
// put in `unknown` (the page then says so) and the usual test is played, as
// a player who followed a mistyped link would rather have it.
std::string test_word(int argc, char** argv, std::string& unknown) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--test") != 0) continue;
    vorlix::Settings scratch;
    if (vorlix::apply_variant(scratch, argv[i + 1])) return argv[i + 1];
    std::fprintf(stderr, "vorlix: '%s' is not a test (varno, alt_varno, selka or vesk); playing the usual one\n",
                 argv[i + 1]);
    unknown = argv[i + 1];
  }
  return {};
}

struct Edition {
  vorlix::WebPlatform platform;
  std::string test;
  MainWindow* window = nullptr;
  SDL_Point page{};
  float density = 0;
};

// The canvas follows the browser window and its pixel density.
void follow_page(Edition& edition) {
  const SDL_Point page = vorlix::page_size();
  const float density = float(emscripten_get_device_pixel_ratio());
  if (page.x == edition.page.x && page.y == edition.page.y && density == edition.density) return;
  edition.page = page;
  edition.density = density;
  if (page.x <= 0 || page.y <= 0) return;
  SDL_SetWindowSize(edition.window->window(), page.x, page.y);
  edition.window->Paint();
}

Edition* the_edition = nullptr;  // for where_now

// A touch that makes more than one finger on the page is a pinch, which the
// browser zooms the page by: the tap the first finger began clicks nothing.
EM_BOOL on_touch_start(int, const EmscriptenTouchEvent* event, void*) {
  // The fingers on the page now: those already down and the one that came.
  if (event->numTouches > 1 && the_edition && the_edition->window) the_edition->window->WithholdPresses();
  return EM_FALSE;  // the browser goes on to zoom
}

// One finger taps: SDL makes a mouse click of it. Finger events of its own
// are left off, for SDL cancels the touch start of a page whose program
// takes them, and that would forbid the pinch that zooms the page (a page
// that cannot be zoomed fails a reader who needs larger letters). The
// canvas's touch-action keeps one finger from scrolling the page.
void let_the_page_zoom() {
  for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION}) SDL_EventState(type, SDL_IGNORE);
  emscripten_set_touchstart_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, on_touch_start);
}

// A visible widget's click point in CSS pixels of the page: a little inside
// its top-left corner, where its first line is.
void add_target(std::string& out, const char* name, const vorlix::wText* widget) {
  if (widget == nullptr || !widget->visible) return;
  MainWindow& window = *the_edition->window;
  const vorlix::InterfaceRect& r = window.interface_rect();
  const float density = the_edition->density > 0 ? the_edition->density : 1;
  const int x = int((r.x + (widget->x + 5) / r.scale_x) / density), y = int((r.y + (widget->y + 5) / r.scale_y) / density);
  out += std::string(out.back() == '{' ? "" : ",") + "\"" + name + "\":[" + std::to_string(x) + "," + std::to_string(y) + "]";
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

void frame(void* data) {
  Edition& edition = *static_cast<Edition*>(data);
  follow_page(edition);
  if (edition.window->Pump()) return;
  emscripten_cancel_main_loop();
  tell_page("vorlixFarewell");
}

}  // namespace

// Where the player is, for the page and its tests, as JSON: the screen
// ("starting", "introduction", "question", "review", "verdict", "ranking",
// "credits"),
// the question's row, the answers given, the status line, the winner's key
// on the verdict, whether the question before leaving is shown, the note in
// the caption bar (null while there is none), the frames drawn, the logical
// size of the layout shown, whether a screen change or a repaint is still to come, and where
// to click the visible buttons (CSS pixels).
extern "C" EMSCRIPTEN_KEEPALIVE const char* vorlix_where() {
  static std::string json;
  vorlix::Flow* flow = the_edition && the_edition->window ? the_edition->window->flow() : nullptr;
  if (flow == nullptr) return "{\"screen\":\"starting\"}";
  const std::int32_t state = flow->current_state;
  const char* screen = state >= 0                          ? "question"
                       : state == vorlix::kVerdictState     ? "verdict"
                       : state == vorlix::kRankingState     ? "ranking"
                       : state == vorlix::kCreditsState     ? "credits"
                       : state == vorlix::kReviewState      ? "review"
                                                            : "introduction";
  const vorlix::Ranking& ranking = flow->verdict.ranking;
  const bool winner = vorlix::verdict_state(state) && flow->verdict.verdict.has_result && ranking.best;
  json = std::string("{\"screen\":\"") + screen + "\",\"row\":" + std::to_string(state) +
         ",\"answered\":" + std::to_string(flow->run_progress) +
         ",\"status\":" + quoted(vorlix::cp1251_to_utf8(flow->status)) +
         ",\"winner\":" + (winner ? quoted(vorlix::cp1251_to_utf8(ranking.best->key)) : std::string("null")) +
         ",\"leaving\":" + (flow->asking_to_leave ? "true" : "false") +
         ",\"notice\":" + (the_edition->window->notice() ? quoted(vorlix::cp1251_to_utf8(the_edition->window->notice()))
                                                         : std::string("null")) +
         ",\"frames\":" + std::to_string(the_edition->window->frames_drawn()) +
         ",\"layout\":[" + std::to_string(the_edition->window->config().settings.window_width) + "," +
         std::to_string(the_edition->window->config().settings.window_height) + "]" +
         ",\"pending\":" + (flow->target_state != state || flow->ui.repaint_countdown > 0 ? "true" : "false") +
         ",\"targets\":{";
  const vorlix::Widgets& w = flow->w;
  add_target(json, "main", w.main_button);
  add_target(json, "back", w.back_button);
  add_target(json, "ranking", w.ranking_button);
  add_target(json, "exit", w.exit_button);
  add_target(json, "credits", w.credits_button);
  for (int i = 0; i < vorlix::kAnswerButtons; ++i)
    add_target(json, ("answer" + std::to_string(i + 1)).c_str(), w.answer_buttons[i]);
  json += "}}";
  return json.c_str();
}

// Draws `frames` frames of the screen shown and returns the mean time of
// one in ms, the last one finished (a pixel read back waits for it): for
// the web benchmark.
extern "C" EMSCRIPTEN_KEEPALIVE double vorlix_measure_frames(int frames) {
  if (the_edition == nullptr || the_edition->window == nullptr || frames <= 0) return 0;
  const double start = emscripten_get_now();
  for (int i = 0; i < frames; ++i) the_edition->window->Paint();
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  return (emscripten_get_now() - start) / frames;
}

int main(int argc, char** argv) {
  // Lives as long as the page: the browser calls frame() after main returns.
  auto* edition = new Edition;
  the_edition = edition;
  std::string unknown;
  edition->test = test_word(argc, argv, unknown);
  vorlix::WindowOptions options;
  options.platform = &edition->platform;
  options.data_root = kDataRoot;
  options.test = edition->test.empty() ? nullptr : edition->test.c_str();
  options.unknown_test = unknown;
  const SDL_Point page = vorlix::page_size();
  options.client_width = page.x;
  options.client_height = page.y;
  options.show_message = [](const char*, const char* text) { tell_page("vorlixProblem", vorlix::cp1251_to_utf8(text)); };
  edition->window = new MainWindow(std::move(options));
  if (!edition->window->ok()) {
    // The canvas gives no WebGL context: the browser lacks WebGL, or has it
    // switched off. The page says so rather than probing for it beforehand,
    // which would cost a context of its own at every start.
    std::fprintf(stderr, "vorlix: %s\n", edition->window->error().c_str());
    tell_page("vorlixProblem",
              "Этот браузер не даёт рисовать через WebGL (или он выключен). Без WebGL Vorlix не покажет ни "
              "одного экрана: откройте страницу в другом браузере или включите в этом аппаратное ускорение.");
    return 1;
  }
  if (!edition->window->Start()) return 1;  // the message is on the page already
  let_the_page_zoom();
  edition->page = page;
  edition->density = float(emscripten_get_device_pixel_ratio());
  tell_page("vorlixShown");
  emscripten_set_main_loop_arg(frame, edition, 0, false);
  return 0;
}
