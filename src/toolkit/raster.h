// A decoded picture in memory, the working raster of the image loader.
#pragma once

#include <cstdint>
#include <vector>

namespace vorlix {

struct Raster {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int channels = 0;                  // 1: coverage (font sheets); 3: R, G, B
  std::vector<unsigned char> bytes;  // rows from the top down, no gaps
};

// Pictures larger than this are refused as absurd before any pixel memory is
// taken: no side beyond 8192 pixels, no more than 16 Mi pixels in all.
inline constexpr std::int64_t kMaxPictureSide = 8192;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{16} << 20;

constexpr bool picture_size_ok(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// A picture file may hold more pixels than a raster (the decoders shrink it),
// but no more than this, whatever its shape: the time a decode takes grows
// with the pixels of the file, not of the raster.
inline constexpr std::int64_t kMaxSourcePixels = std::int64_t{64} << 20;
// The most memory a decoder's library may take for one picture beside the
// raster (a multi-scan JPEG keeps every coefficient of the picture).
inline constexpr std::int64_t kMaxDecoderBytes = std::int64_t{256} << 20;

// Why a decoder refused a picture.
enum class PictureFault {
  kNone,
  kNotAPicture,  // neither a PNG nor a JPEG
  kUnsupported,  // a kind of PNG or JPEG the decoders do not read (12-bit JPEG, an unknown colour space)
  kTooLarge,     // more pixels than kMaxSourcePixels, or too large even shrunk to 1/8
  kTooCostly,    // would take seconds or more than kMaxDecoderBytes (a slow JPEG coding, too much PNG data)
  kDamaged,      // damaged, or cut short before its last row
  kOutOfMemory,  // the memory could not be had
  kStopped,      // the caller's stop() said so
};

// What the caller of a decoder gives it beyond the bytes, and learns back.
struct DecodeTerms {
  // Asked between rows when set: true stops the decode, which fails as kStopped.
  bool (*stop)() = nullptr;
  // Why the decode failed; kNone after a success.
  PictureFault fault = PictureFault::kNone;
  // The picture's size in its file, once its header was read (0 before).
  std::int64_t width = 0, height = 0;
};

// Runs decode(terms), which fills in the file's size and returns the fault,
// on the caller's terms or on none; true when it decoded.
template <typename Decode>
bool decode_on_terms(DecodeTerms* terms, Decode decode) {
  DecodeTerms none;
  DecodeTerms& t = terms != nullptr ? *terms : none;
  t.width = t.height = 0;
  t.fault = decode(t);
  return t.fault == PictureFault::kNone;
}

}  // namespace vorlix
