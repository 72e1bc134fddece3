// PNG decoding into 24-bit rows, through libpng with its error exit
// replaced: a damaged file is a failed result, never the end of the process.
#pragma once

#include <cstddef>

#include "toolkit/raster.h"

namespace vorlix {

// True when the bytes begin with the 8-byte PNG signature. Never fails.
bool is_png(const unsigned char* data, std::size_t size);

// Decodes a whole PNG file held in memory into R, G, B rows, top down: every
// colour type and depth, interlaced or not, transparency composited over
// black. A picture beyond the size limit of raster.h is shrunk by averaging
// boxes of 2, 4 or 8 pixels a side, the smallest that fits, reading one row
// at a time (an interlaced one keeps only the shrunk picture's sums).
// Returns false and leaves out unchanged when the bytes are not a complete,
// valid PNG up to its last image row, when it is still too large at 1/8, or
// on running out of memory.
bool decode_png(const unsigned char* data, std::size_t size, Raster& out);

}  // namespace vorlix
