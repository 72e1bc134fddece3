// The font sheet as an 8-bit indexed BMP whose palette is a grey ramp, so
// that every pixel's index is its coverage (0 transparent, 255 opaque).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "glyph_cell.h"

namespace vorlix::fontsheet {

// The complete file: file header, info header, 256 palette entries and the
// pixel rows stored bottom-up as the format prescribes. Never fails.
std::vector<std::uint8_t> encode_indexed_bmp(const Sheet& sheet);

// Writes the bytes to `path`, replacing the file. Returns false when the file
// cannot be written completely (a partial file may remain).
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace vorlix::fontsheet
