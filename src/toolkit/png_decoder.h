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
// at a time (an interlaced one keeps only the shrunk picture's sums). Only
// the chunks the pixels need are read; texts, profiles and the like are
// skipped unread. terms, when given, may stop the decode between rows (and
// between reads of the file, however many one row takes) and learns the
// outcome.
// Returns false, leaves out unchanged and sets terms->fault when the bytes
// are not a PNG (kNotAPicture), not a complete, valid one up to its last
// image row or have a chunk longer than the bytes (kDamaged), hold more than
// kMaxSourcePixels or are still too large at 1/8 (kTooLarge), inflate to
// more than 256 MiB of image data (kTooCostly: 32 Mi pixels of 16-bit
// R, G, B, A), on running out of memory (kOutOfMemory) or when stop() says
// so (kStopped).
bool decode_png(const unsigned char* data, std::size_t size, Raster& out, DecodeTerms* terms = nullptr);

}  // namespace vorlix
