// JPEG decoding into 24-bit rows, through libjpeg with its error exit
// replaced: a damaged file is a failed result, never the end of the process.
#pragma once

#include <cstddef>

#include "toolkit/raster.h"

namespace vorlix {

// Decodes a whole JPEG file held in memory into R, G, B rows, top down
// (grey pictures become grey RGB). Returns false and leaves out unchanged when
// the bytes are not a complete, valid JPEG (truncated or corrupt data included),
// when its colour space cannot be turned into RGB, or when its size is absurd
// (raster.h).
bool decode_jpeg(const unsigned char* data, std::size_t size, Raster& out);

}  // namespace vorlix
