#include "app/desktop_platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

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

void DesktopPlatform::window_opened(SDL_Window* window) { set_application_icon(window); }

std::unique_ptr<FrameRenderer> DesktopPlatform::make_renderer() const {
  if (gles_) return std::make_unique<GlesRenderer>();
  return std::make_unique<GlRenderer>();
}

// Saves the picture into the pictures folder and tells where, or why not.
// Writes nothing else anywhere.
PictureNote DesktopPlatform::deliver_picture(const VerdictPicture& picture, const NoteFits& fits) {
  using namespace literals;
  const std::filesystem::path folder = pictures_.empty() ? pictures_folder() : pictures_;
  if (folder.empty()) return {std::string("Картинка не сохранена: не найдена домашняя папка"_cp1251), false, {}};
  const SavedPicture saved = save_picture(folder, picture_stem(picture.creature_key, std::time(nullptr)),
                                          picture.width, picture.height, picture.rgba.data());
  static const NoteLeads kSaved{"Картинка сохранена: "_cp1251.c_str(), "Сохранено: "_cp1251.c_str()};
  static const NoteLeads kNotSaved{"Картинка не сохранена в "_cp1251.c_str(), "Не сохранено в "_cp1251.c_str()};
  const std::string where = utf8_to_cp1251(folder_for_people(folder));
  if (saved.ok) {
    const std::string file = utf8_to_cp1251(saved.path.filename().string());
    return {note_with_folder(kSaved, where, "/" + file, fits), true, saved.path};
  }
  std::error_code error;
  const std::string why = save_failure_reason(saved, std::filesystem::is_directory(folder, error));
  return {note_with_folder(kNotSaved, where, ": " + why, fits), false, {}};
}

}  // namespace vorlix
