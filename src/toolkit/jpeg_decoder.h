// JPEG decoding into 24-bit rows, through libjpeg with its error exit
// replaced: a damaged file is a failed result, never the end of the process.
#pragma once

#include <cstddef>

#include "toolkit/raster.h"

namespace vorlix {

// Decodes a whole JPEG file held in memory into R, G, B rows, top down, from
// any colour space libjpeg reads (grey, YCbCr, RGB, CMYK and YCCK, Adobe's
// inverted CMYK included), baseline, progressive or arithmetic-coded. A
// picture beyond the size limit of raster.h is decoded at 1/2, 1/4 or 1/8 of
// its size, the largest that fits.
// Returns false and leaves out unchanged when the bytes are not a JPEG, when
// image data is damaged or missing (a file that lacks only its end marker is
// complete), when it is still too large at 1/8, or on running out of memory.
bool decode_jpeg(const unsigned char* data, std::size_t size, Raster& out);

}  // namespace vorlix
