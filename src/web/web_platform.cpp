#include "web/web_platform.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "shell/saved_picture.h"
#include "text/convert.h"
#include "text/cp1251.h"
#include "toolkit/gles_renderer.h"

namespace vorlix {
namespace {

// Where a picture is written in the page's memory before the browser takes it.
constexpr const char* kOutbox = "/outbox";

// Offers the file at `path` of the page's memory to the browser as a
// download called `name`, as a link to it clicked.
EM_JS(void, offer_download, (const char* path, const char* name), {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([FS.readFile(UTF8ToString(path))], {type : "image/png"}));
  link.download = UTF8ToString(name);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

}  // namespace

bool WebPlatform::start_video(std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
  error = std::string("the canvas cannot be drawn on: ") + SDL_GetError();
  return false;
}

std::unique_ptr<FrameRenderer> WebPlatform::make_renderer() const { return std::make_unique<GlesRenderer>(); }

// The PNG is written into the page's memory under the desktop's file name,
// then offered to the browser as a download of that name and removed.
PictureNote WebPlatform::deliver_picture(const VerdictPicture& picture, const NoteFits& fits) {
  using namespace literals;
  mkdir(kOutbox, 0755);
  const SavedPicture saved = save_picture(kOutbox, picture_stem(picture.creature_key, std::time(nullptr)),
                                          picture.width, picture.height, picture.rgba.data());
  if (!saved.ok) return {"Картинка не скачана: "_cp1251.c_str() + utf8_to_cp1251(saved.reason), false, {}};
  const std::string name = saved.path.filename().string();
  offer_download(saved.path.c_str(), name.c_str());
  unlink(saved.path.c_str());
  std::string note = "Картинка скачана: "_cp1251.c_str() + utf8_to_cp1251(name);
  if (!fits(note)) note = "Скачано: "_cp1251.c_str() + utf8_to_cp1251(name);
  return {note, true, {}};
}

SDL_Point page_size() {
  return {EM_ASM_INT({ return window.innerWidth; }), EM_ASM_INT({ return window.innerHeight; })};
}

}  // namespace vorlix
