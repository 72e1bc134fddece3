// BMP decoding for the font sheet: one coverage byte per pixel. Our own
// reader rather than SDL's, which refuses an 8-bit pixel whose index lies
// past the palette's end (here the index is the coverage, whatever the
// palette), reads a 24-bit file marked as holding JPEG or PNG data as plain
// pixels, and takes the memory for the header's size before reading any.
#pragma once

#include <cstddef>

#include "toolkit/raster.h"

namespace vorlix {

// Decodes a whole BMP file held in memory into one byte per pixel, rows top
// down. In an 8-bit indexed picture (uncompressed or RLE8) the byte is the
// pixel's palette index, whatever colour the palette gives it; in any other
// picture (1-, 4-bit indexed, RLE4, 16, 24, 32 bits) it is the luminance of
// the pixel's colour, (299 R + 587 G + 114 B) / 1000 rounded.
// Returns false and leaves out unchanged for a malformed or truncated file,
// an unsupported depth or compression, or an absurd size (raster.h).
bool decode_bmp(const unsigned char* data, std::size_t size, Raster& out);

}  // namespace vorlix
