#include "web/web_platform.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>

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

// The page's local storage under "vorlix.<key>", into `out` (at most
// `size` bytes with the NUL); 0 when there is none or storage is refused
// (a private window, a page of a file).
EM_JS(int, read_local_storage, (const char* key, char* out, int size), {
  try {
    const value = window.localStorage.getItem("vorlix." + UTF8ToString(key));
    if (value === null) return 0;
    stringToUTF8(value, out, size);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, write_local_storage, (const char* key, const char* value), {
  try {
    window.localStorage.setItem("vorlix." + UTF8ToString(key), UTF8ToString(value));
  } catch (e) {
  }
});

// The address names the test played: ?test=WORD, the rest kept.
EM_JS(void, put_test_in_address, (const char* word), {
  try {
    const url = new URL(window.location.href);
    url.searchParams.set("test", UTF8ToString(word));
    window.history.replaceState(window.history.state, "", url.toString());
  } catch (e) {
  }
});

// A kept value is a short word of letters, digits and '_': anything else
// was not written by the program and is ignored.
bool plain_word(const std::string& value) {
  if (value.empty() || value.size() > 64) return false;
  for (char c : value)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

}  // namespace

std::string WebPlatform::recall(const char* key) {
  char value[65] = {};
  if (read_local_storage(key, value, sizeof value) == 0) return {};
  const std::string word(value);
  return plain_word(word) ? word : std::string();
}

void WebPlatform::remember(const char* key, const std::string& value) {
  if (!plain_word(value)) return;
  write_local_storage(key, value.c_str());
  if (std::string(key) == "test") put_test_in_address(value.c_str());
}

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
