// What the player chose in earlier runs (the test, the window's mode and
// size), kept in one small text file of the user's configuration folder:
// one "<key> <value>" line each, keys and values short words of printable
// ASCII. The only file the program writes without being asked for it, and
// only when a choice changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/user_folders.h"

namespace vorlix {

// A choices file larger than this is not read, and not rewritten either.
inline constexpr std::uintmax_t kMaxChoicesBytes = 4096;
// The longest key or value.
inline constexpr std::size_t kMaxChoiceWord = 64;

// <config home>/vorlix/choices ($XDG_CONFIG_HOME when absolute, else ~/.config); empty when there is no home.
std::filesystem::path choices_file(const GetEnv& getenv = process_getenv);

// The value of the last well-formed line of `key` in the file; "" when there is none, when the key is not a word,
// or when the file cannot be read (missing, a link, not a regular file, larger than kMaxChoicesBytes). A line that
// is not two words is passed over.
std::string recall_choice(const std::filesystem::path& file, std::string_view key);

// Keeps `value` under `key`: the file is written anew beside itself and renamed over the old one, with every other
// line kept as it was and the key's own lines replaced by one. The folder is made (0700), and the configuration
// folder above it when that is missing. False when nothing was written: key or value not a word, no file, an
// existing file that cannot be read as above (it is left alone), the result too large, or a write that failed
// (nothing is left behind). True without writing when the file holds that value already. Never throws.
bool remember_choice(const std::filesystem::path& file, std::string_view key, std::string_view value);

}  // namespace vorlix
