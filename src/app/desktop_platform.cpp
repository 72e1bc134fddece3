#include "app/desktop_platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "app/user_choices.h"
#include "app/window_identity.h"
#include "app/x11_errors.h"
#include "shell/saved_picture.h"
#include "text/convert.h"
#include "text/cp1251.h"
#include "toolkit/gl_renderer.h"
#include "toolkit/gles_renderer.h"

namespace vorlix {
namespace {

// Why the window cannot be opened when SDL finds no display server.
std::string no_display_message(const char* driver) {
  auto describe = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(name) + (value && *value ? std::string(" is '") + value + "'" : std::string(" is not set"));
  };
  std::string text = "no display: neither an X11 nor a Wayland server can be reached (" + describe("DISPLAY") +
                     ", " + describe("WAYLAND_DISPLAY");
  if (driver) text += std::string("; SDL would use its '") + driver + "' video driver";
  return text + "); start vorlix in a graphical session";
}

// Why a picture could not be saved, for the player.
std::string save_failure_reason(const SavedPicture& saved, bool folder_exists) {
  using namespace literals;
  switch (saved.error_number) {
    case EACCES:
    case EPERM: return std::string("нет прав на запись"_cp1251);
    case EROFS: return std::string("папка только для чтения"_cp1251);
    case ENOSPC:
    case EDQUOT: return std::string("нет места на диске"_cp1251);
    case ENOENT:
      // A folder that exists yet takes no new file, such as /proc.
      return std::string(folder_exists ? "эта папка не принимает файлы"_cp1251 : "такой папки нет"_cp1251);
    case ENOTDIR: return std::string("это не папка"_cp1251);
    case EEXIST: return std::string("все имена заняты"_cp1251);
    default: return utf8_to_cp1251(saved.reason);
  }
}

struct NoteLeads {
  std::string full, short_form;
};

// The note "<lead><folder><tail>" in one line of the caption bar. Where it
// is too long, the folder loses its middle, then the lead its first words,
// then the folder all but "…"; never the file's name or the reason.
std::string note_with_folder(const NoteLeads& leads, const std::string& folder, const std::string& tail,
                             const NoteFits& fits) {
  using namespace literals;
  const std::string ellipsis = "…"_cp1251.c_str();
  const std::size_t last_part = folder.find_last_of('/');
  std::string note;
  for (const std::string& lead : {leads.full, leads.short_form}) {
    note = lead + folder + tail;
    for (std::size_t head = last_part; last_part != std::string::npos && head > 0 && !fits(note); --head)
      note = lead + folder.substr(0, head - 1) + ellipsis + folder.substr(last_part) + tail;
    if (fits(note)) return note;
  }
  return leads.short_form + ellipsis + tail;
}

// "Картинка сохранена не в <refused>, а в <folder><tail>" in one line of
// the caption bar. Where it is too long, the lead loses its first words, the
// refused folder all but its last part, then its name; then the folder of
// the file is shortened as in note_with_folder.
std::string moved_note(const std::string& refused, const std::string& folder, const std::string& tail,
                       const NoteFits& fits) {
  using namespace literals;
  const std::string but_in = ", а в "_cp1251.c_str();
  std::vector<std::string> leads{"Картинка сохранена не в "_cp1251.c_str() + refused + but_in,
                                 "Сохранено не в "_cp1251.c_str() + refused + but_in,
                                 "Не в "_cp1251.c_str() + refused + but_in};
  if (const std::size_t last_part = refused.find_last_of('/'); last_part != std::string::npos && last_part > 0)
    leads.push_back("Не в …"_cp1251.c_str() + refused.substr(last_part) + but_in);
  for (const std::string& lead : leads)
    if (fits(lead + folder + tail)) return lead + folder + tail;
  static const NoteLeads kUnnamed{"Не в обычной папке, а в "_cp1251.c_str(), "Сохранено: "_cp1251.c_str()};
  return note_with_folder(kUnnamed, folder, tail, fits);
}

bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return a.lexically_normal() == b.lexically_normal() || std::filesystem::equivalent(a, b, error);
}

// Where a picture may go, in order, each folder once: the usual folder, the
// home folder, the temporary folder. Without a usual folder there is no
// home either, and only the temporary folder is left.
std::vector<std::filesystem::path> picture_folders(const std::filesystem::path& usual, const GetEnv& getenv) {
  std::vector<std::filesystem::path> folders;
  auto add = [&folders](const std::filesystem::path& folder) {
    if (folder.empty()) return;
    for (const std::filesystem::path& known : folders)
      if (same_folder(known, folder)) return;
    folders.push_back(folder);
  };
  if (!usual.empty()) {
    add(usual);
    add(home_folder(getenv));
  }
  add(temporary_folder(getenv));
  return folders;
}

// How many times the full-area window is put back in place after a switch.
constexpr int kFullAreaPlacings = 3;

SDL_Rect to_sdl(const ScreenRect& r) { return {r.x, r.y, r.width, r.height}; }
ScreenRect from_sdl(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

// SDL's video over a display server. The X11 error handler goes in before
// SDL starts: SDL keeps the handler it finds and puts it back when it
// closes its connections, which is when a late error is read.
bool DesktopPlatform::start_video(std::string& error) {
  ignore_sends_to_gone_windows();
  bool started = false;
  {
    const WindowClassNaming naming;
    started = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  if (!started) {
    error = no_display_message(nullptr) + " (" + SDL_GetError() + ")";
    return false;
  }
  // Without a display server SDL falls back on drivers that show nothing,
  // and the program would run unseen.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
    error = no_display_message(driver);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- the window's mode

WindowPlacement DesktopPlatform::opening_window(const SDL_Rect& area, SDL_Point units, bool as_left) {
  units_ = units;
  WindowChoice start = parse_window_choice(recall("window"));
  if (!as_left) start.mode = WindowMode::kFullArea;
  tracker_ = WindowModeTracker(start);
  WindowPlacement placement{area, SDL_WINDOW_BORDERLESS};
  if (start.mode == WindowMode::kWindowed) {
    const ScreenRect rect = windowed_rect(start, from_sdl(area), units.x, units.y);
    tracker_.on(WindowSignal::kSizeChanged, rect.width, rect.height);
    placement = {to_sdl(rect), SDL_WINDOW_RESIZABLE};
  }
  // A size made to fit this display is not a choice of the player's.
  kept_ = tracker_.choice();
  return placement;
}

void DesktopPlatform::window_opened(SDL_Window* window) {
  set_application_icon(window);
  // Applies to the ordinary window, whenever it is one.
  SDL_SetWindowMinimumSize(window, kMinWindowSide, kMinWindowSide);
}

// F11 without Ctrl, Alt or the system key.
bool DesktopPlatform::window_key(SDL_Window* window, SDL_Scancode key, std::uint16_t modifiers, const SDL_Rect& area) {
  if (key != SDL_SCANCODE_F11 || (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return false;
  Apply(window, tracker_.on(WindowSignal::kToggle), area);
  KeepWindowChoice();
  return true;
}

void DesktopPlatform::window_event(SDL_Window* window, const SDL_WindowEvent& event, const SDL_Rect& area) {
  const WindowMode before = tracker_.choice().mode;
  WindowChange change = WindowChange::kNone;
  switch (event.event) {
    case SDL_WINDOWEVENT_MAXIMIZED: change = tracker_.on(WindowSignal::kMaximized); break;
    case SDL_WINDOWEVENT_RESTORED: change = tracker_.on(WindowSignal::kRestored); break;
    case SDL_WINDOWEVENT_MINIMIZED: change = tracker_.on(WindowSignal::kMinimized); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      change = tracker_.on(WindowSignal::kSizeChanged, event.data1, event.data2);
      break;
    case SDL_WINDOWEVENT_MOVED: break;
    default: return;
  }
  Apply(window, change, area);
  // A new size alone is kept when the mode next changes or the window closes.
  if (tracker_.choice().mode != before) KeepWindowChoice();
  KeepFullAreaInPlace(window, area);
}

// A window manager that takes the frame away after the window was placed may
// leave it where the frame was, or place it by the frame it had: the
// full-area window is put back, a few times at most, so as never to fight
// a window manager that will not have it there.
void DesktopPlatform::KeepFullAreaInPlace(SDL_Window* window, const SDL_Rect& area) {
  if (placings_left_ <= 0 || tracker_.choice().mode != WindowMode::kFullArea || tracker_.maximized()) return;
  SDL_Rect now{};
  SDL_GetWindowPosition(window, &now.x, &now.y);
  SDL_GetWindowSize(window, &now.w, &now.h);
  if (SDL_RectEquals(&now, &area)) return;
  --placings_left_;
  SDL_SetWindowPosition(window, area.x, area.y);
  SDL_SetWindowSize(window, area.w, area.h);
}

void DesktopPlatform::window_closing() { KeepWindowChoice(); }

void DesktopPlatform::Apply(SDL_Window* window, WindowChange change, const SDL_Rect& area) {
  if (change != WindowChange::kNone) placings_left_ = change == WindowChange::kToFullArea ? kFullAreaPlacings : 0;
  switch (change) {
    case WindowChange::kNone: return;
    case WindowChange::kDropBorders: SDL_SetWindowBordered(window, SDL_FALSE); return;
    case WindowChange::kToFullArea:
      SDL_SetWindowBordered(window, SDL_FALSE);
      // Fixed before it is sized: the new size is then asked for as both the
      // least and the most, and no window manager offers to change it.
      SDL_SetWindowResizable(window, SDL_FALSE);
      SDL_SetWindowPosition(window, area.x, area.y);
      SDL_SetWindowSize(window, area.w, area.h);
      return;
    case WindowChange::kUnmaximizeToWindowed: SDL_RestoreWindow(window); [[fallthrough]];
    case WindowChange::kToWindowed: {
      const ScreenRect rect = windowed_rect(tracker_.choice(), from_sdl(area), units_.x, units_.y);
      tracker_.on(WindowSignal::kSizeChanged, rect.width, rect.height);
      SDL_SetWindowResizable(window, SDL_TRUE);
      SDL_SetWindowBordered(window, SDL_TRUE);
      SDL_SetWindowSize(window, rect.width, rect.height);
      SDL_SetWindowPosition(window, rect.x, rect.y);
      return;
    }
  }
}

// Writes the window's choice when it differs from the one kept.
void DesktopPlatform::KeepWindowChoice() {
  if (tracker_.choice() == kept_) return;
  kept_ = tracker_.choice();
  remember("window", window_choice_text(kept_));
}

// ---------------------------------------------------------------- choices

std::string DesktopPlatform::recall(const char* key) {
  return key ? recall_choice(choices_file(getenv_), key) : std::string();
}

void DesktopPlatform::remember(const char* key, const std::string& value) {
  if (key) remember_choice(choices_file(getenv_), key, value);
}

// ---------------------------------------------------------------- the renderer and pictures

std::unique_ptr<FrameRenderer> DesktopPlatform::make_renderer() const {
  if (gles_) return std::make_unique<GlesRenderer>();
  return std::make_unique<GlRenderer>();
}

// Saves the picture into the first folder that takes it: the pictures
// folder, else the home folder, else the temporary one; tells where, and
// when it is not the pictures folder, that that refused. Only when every
// folder refuses is it a failure, with the first folder's reason. Writes
// nothing else anywhere.
PictureNote DesktopPlatform::deliver_picture(const VerdictPicture& picture, const NoteFits& fits) {
  using namespace literals;
  const std::filesystem::path usual = pictures_.empty() ? pictures_folder(getenv_) : pictures_;
  const std::string stem = picture_stem(picture.creature_key, std::time(nullptr));
  auto for_people = [this](const std::filesystem::path& folder) {
    return utf8_to_cp1251(folder_for_people(folder, getenv_));
  };
  SavedPicture first_failure;
  bool first = true;
  for (const std::filesystem::path& folder : picture_folders(usual, getenv_)) {
    const SavedPicture saved = save_picture(folder, stem, picture.width, picture.height, picture.rgba.data());
    if (saved.ok) {
      static const NoteLeads kSaved{"Картинка сохранена: "_cp1251.c_str(), "Сохранено: "_cp1251.c_str()};
      static const NoteLeads kNoHome{"Нет домашней папки, сохранено: "_cp1251.c_str(), "Сохранено: "_cp1251.c_str()};
      const std::string tail = "/" + utf8_to_cp1251(saved.path.filename().string());
      std::string note;
      if (usual.empty())
        note = note_with_folder(kNoHome, for_people(folder), tail, fits);
      else if (first)
        note = note_with_folder(kSaved, for_people(folder), tail, fits);
      else
        note = moved_note(for_people(usual), for_people(folder), tail, fits);
      return {note, true, saved.path};
    }
    if (first) first_failure = saved;
    first = false;
  }
  if (usual.empty()) return {std::string("Картинка не сохранена: не найдена домашняя папка"_cp1251), false, {}};
  static const NoteLeads kNotSaved{"Картинка не сохранена в "_cp1251.c_str(), "Не сохранено в "_cp1251.c_str()};
  std::error_code error;
  const std::string why = save_failure_reason(first_failure, std::filesystem::is_directory(usual, error));
  return {note_with_folder(kNotSaved, for_people(usual), ": " + why, fits), false, {}};
}

}  // namespace vorlix
