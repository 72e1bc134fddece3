// The user's folders as the environment names them (home, configuration,
// temporary files) and the careful reading of a small file there. Shared by
// the saving of a picture and the remembered choices; every lookup goes
// through a GetEnv so that tests give an environment of their own.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vorlix {

// Looks up an environment variable: its value, or null when unset.
using GetEnv = std::function<const char*(const char*)>;

// The process's own environment.
inline const char* process_getenv(const char* name) { return std::getenv(name); }

// $HOME when set and not empty, else the passwd entry's home; empty when neither gives one. Not checked to exist.
std::filesystem::path home_folder(const GetEnv& getenv = process_getenv);

// $XDG_CONFIG_HOME when it is absolute (a relative one is invalid and ignored), else ~/.config; empty when
// there is no home. Not checked to exist.
std::filesystem::path config_home(const GetEnv& getenv = process_getenv);

// $TMPDIR when it is absolute and names a directory, else /tmp.
std::filesystem::path temporary_folder(const GetEnv& getenv = process_getenv);

// Whether the path is absolute and names an existing directory (links followed).
bool usable_folder(const std::filesystem::path& path);

// The bytes of a regular file of at most max_bytes; nothing for a missing, larger or unreadable file and for
// anything that is not a regular file. With `follow_link` false a symbolic link is refused too. Never blocks on
// a FIFO or a device.
std::optional<std::string> read_small_file(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                           bool follow_link = true);

}  // namespace vorlix
