// The configuration file: a flat sequence of tokens that sets settings and
// changes text styles, read once at start-up over the built-in defaults.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "config/byte_stream.h"
#include "config/read_observer.h"
#include "config/settings.h"

namespace vorlix {

// Path of the configuration file, relative to the data root.
inline constexpr const char* kConfigPath = "config/config.txt";
// Path of the layout for a window or page taller than wide, read over the
// configuration when the data root has one.
inline constexpr const char* kPortraitPath = "config/portrait.txt";

// What the configuration reader passes over in silence.
enum class ConfigEvent {
  kUnknownToken,       // a top-level token that names no key, skipped by itself
  kSeparatorValue,     // a key followed by = , ; or : (written as key = value), taken as its value
  kValueUnused,        // a value that does not convert: the setting or field keeps its value
  kNotYesOrNo,         // a yes-or-no value other than yes or no: it reads as no
  kRestIgnored,        // a key followed by a bare } or the end of the file: the reading ends
  kNoOpeningBrace,     // a style key followed by something other than {, which is discarded
  kUnknownBlockKey,    // a token inside a block that names no block key, skipped by itself
  kTextWithoutBuffer,  // "text" in the block of a style that holds no text: ignored
  kBlockEnds,          // a block key followed by a bare } or the end: the block ends, the key unapplied
  kTextFull,           // a text that fills its buffer: it may have been cut
  kStyleBlock,         // a style's block is read (key: the style's name): where its looks are set
  kTextSet,            // a style's text is replaced (value: the text as read)
  kSettingSet,         // a setting took its value
};

struct ConfigNote {
  ConfigEvent event;
  std::size_t begin;       // stream position before the key
  std::size_t end;         // stream position after the last token read for it
  std::string_view key;    // the key token, as read
  std::string_view value;  // the value token, as read (marker included); empty when none
  int capacity = 0;        // kTextFull: the capacity the text was read with
};

using ConfigObserver = ReadObserver<ConfigNote>;

// Applies the configuration file at path, Windows-1251 or UTF-8 (see
// read_text_file). A missing or unreadable file
// changes nothing; nothing in a file is an error: unknown tokens are skipped
// one at a time, values that do not convert leave their setting, and an early
// end keeps what was applied so far.
void read_config(Configuration& config, const std::filesystem::path& path);

// The same over a stream of the file's bytes.
// An observer, if given, hears of everything that is skipped or not applied.
void read_config(Configuration& config, ByteStream& stream, ConfigObserver* observer = nullptr);

// Reads one style block (after its opening brace) into style, up to its
// closing brace or the end of the stream; then gives secondary the
// non-colour fields of primary.
void read_style_block(ByteStream& stream, TextStyle& style, ConfigObserver* observer = nullptr);

// Sets variant_index and the three scoring switches from a variant word
// ("varno", "alt_varno", "selka", "vesk", any letter case). Returns false
// and changes nothing for any other word.
bool apply_variant(Settings& settings, const char* word);

// The variant word (lower case) whose settings the given ones hold; "varno"
// for settings no variant word gives.
const char* variant_word(const Settings& settings);

}  // namespace vorlix
