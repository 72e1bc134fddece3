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
// its size, the largest that fits. Judged from the header, before any pixel
// or coefficient memory is taken: a file of more than kMaxSourcePixels is
// too large, and a multi-scan one (progressive, or a first scan without
// every component), whose coefficients libjpeg keeps whole, too costly when
// they would take more than kMaxDecoderBytes or the file is over 48 MiB; an
// arithmetic-coded file is too costly over 8 MiB. terms, when given, is told
// the file's size and the fault, and its stop() is asked before each row
// and, for a multi-scan file, before each row of blocks read in.
// Returns false, with terms->fault saying why, and leaves out unchanged when
// the bytes are not a JPEG, when image data is damaged or missing (a file
// that lacks only its end marker is complete), for 12-bit samples or an
// unknown colour space, when it is too large or too costly (more than 100
// scans included), on running out of memory, or when stop() says so.
bool decode_jpeg(const unsigned char* data, std::size_t size, Raster& out, DecodeTerms* terms = nullptr);

}  // namespace vorlix
