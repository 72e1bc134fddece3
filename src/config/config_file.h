// The configuration file: a flat sequence of tokens that sets settings and
// changes text styles, read once at start-up over the built-in defaults.
#pragma once

#include <filesystem>

#include "config/byte_stream.h"
#include "config/settings.h"

namespace vorlix {

// Path of the configuration file, relative to the data root.
inline constexpr const char* kConfigPath = "config/config.txt";

// Applies the configuration file at path. A missing or unreadable file
// changes nothing; nothing in a file is an error: unknown tokens are skipped
// one at a time, values that do not convert leave their setting, and an early
// end keeps what was applied so far.
void read_config(Configuration& config, const std::filesystem::path& path);

// The same over a stream of the file's bytes.
void read_config(Configuration& config, ByteStream& stream);

// Reads one style block (after its opening brace) into style, up to its
// closing brace or the end of the stream; then gives secondary the
// non-colour fields of primary.
void read_style_block(ByteStream& stream, TextStyle& style);

// Sets variant_index and the three scoring switches from a variant word
// ("varno", "alt_varno", "selka", "vesk", any letter case). Returns false
// and changes nothing for any other word.
bool apply_variant(Settings& settings, const char* word);

}  // namespace vorlix
