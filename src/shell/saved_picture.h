// Saving what the window shows as a PNG in the user's pictures folder: the
// folder, the file name, and the exclusive, never overwriting write.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "shell/user_folders.h"

namespace vorlix {

// The user's pictures folder: XDG_PICTURES_DIR from the environment; else the XDG_PICTURES_DIR line of
// user-dirs.dirs in $XDG_CONFIG_HOME (default ~/.config), with a leading $HOME expanded, as xdg-user-dirs writes
// it ("$HOME/Pictures", quoted); else ~/Pictures; else the home folder ($HOME, else the passwd entry). A
// candidate is taken only when it is an absolute path to an existing directory; nothing is created. Empty path
// when there is no home.
std::filesystem::path pictures_folder(const GetEnv& getenv = process_getenv);

// The folder as a person writes it: the home folder ($HOME, else the passwd entry) and what lies below it
// start with "~"; any other folder is given as it is.
std::string folder_for_people(const std::filesystem::path& folder, const GetEnv& getenv = process_getenv);

// "vorlix-<key>-<YYYYMMDD-HHMMSS>" in local time; key null or empty gives "none". The key is Windows-1251 bytes:
// turned into UTF-8, with '/', '\\', control bytes and a leading '.' replaced by '_'; only its first 64 bytes
// are used, so the name stays well within a file name's length. A time that local time cannot express gives
// 00000000-000000.
std::string picture_stem(const char* creature_key, std::time_t when);

struct SavedPicture {
  bool ok = false;
  std::filesystem::path path;  // the file written (when ok)
  int error_number = 0;        // errno of the failure (when not ok); 0 when not an OS error
  std::string reason;          // plain English reason (when not ok), e.g. strerror text
};

// Writes width x height RGBA pixels (rows from the top, 4 bytes a pixel; alpha ignored: an RGB PNG) as
// <folder>/<stem>.png, created exclusively (open with O_CREAT|O_EXCL, mode 0644); an existing name gets
// -2, -3, ... up to -999. A failed write removes the partly written file it created. Never overwrites anything.
// No pixels, a size that is not positive, or a stem that is empty or holds '/' gives ok=false and writes nothing.
SavedPicture save_picture(const std::filesystem::path& folder, const std::string& stem, int width, int height,
                          const unsigned char* rgba);

}  // namespace vorlix
