#include "toolkit/png_decoder.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <png.h>

namespace vorlix {

namespace {

// The largest box side a picture is shrunk by, as for JPEG (1/8).
constexpr std::uint32_t kMaxShrink = 8;

// The most memory libpng may give one ancillary chunk; those we read (PLTE,
// tRNS) take under 1 KiB.
constexpr png_alloc_size_t kChunkBytes = 64 * 1024;

// The most image data a file may inflate to. Inflating and unfiltering take
// about 7 ns a byte here, so a decode within this ends in about two seconds:
// 64 Mi pixels of 8-bit R, G, B, A, or 32 Mi pixels of 16 bits a sample.
constexpr std::int64_t kMaxImageBytes = std::int64_t{256} << 20;

// How often libpng's reads ask stop(): one row may take many reads (a file
// can hold thousands of empty chunks between two rows), each read at most
// 8 KiB.
constexpr unsigned kReadsPerStopCheck = 256;

// ---------------------------------------------------------------- libpng session

struct Source {
  const unsigned char* data;
  std::size_t size;
  std::size_t position;
  bool (*stop)();
  unsigned reads = 0;
  bool stopped = false;
};

void read_source(png_structp png, png_bytep out, std::size_t count) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (++source->reads % kReadsPerStopCheck == 0 && source->stop != nullptr && source->stop()) {
    source->stopped = true;
    png_error(png, "stopped");
  }
  if (count > source->size - source->position) png_error(png, "file ends early");
  std::memcpy(out, source->data + source->position, count);
  source->position += count;
}

// libpng calls this on an error and it must not return: it jumps back to the
// decoding step that started the call, silently.
[[noreturn]] void jump_on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings (a bad checksum of an ancillary chunk, an odd colour profile) do
// not touch the pixels.
void ignore_warning(png_structp, png_const_charp) {}

// libpng's memory, through which the session learns that an error was a
// request refused rather than damage.
png_voidp allocate(png_structp png, png_alloc_size_t size);
void release(png_structp, png_voidp memory) { std::free(memory); }

// One decompression; destroys the libpng objects on every way out.
struct Session {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Source source;
  bool out_of_memory = false;

  Session(const unsigned char* data, std::size_t size, bool (*stop)()) : source{data, size, 0, stop} {
    png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, jump_on_error, ignore_warning,
                                   this, allocate, release);
    if (png != nullptr) info = png_create_info_struct(png);
  }
  ~Session() { png_destroy_read_struct(&png, &info, nullptr); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Why a libpng call ended in its error exit.
  PictureFault fault() const {
    if (source.stopped) return PictureFault::kStopped;
    return out_of_memory ? PictureFault::kOutOfMemory : PictureFault::kDamaged;
  }
};

png_voidp allocate(png_structp png, png_alloc_size_t size) {
  void* memory = std::malloc(size);
  if (memory == nullptr) static_cast<Session*>(png_get_mem_ptr(png))->out_of_memory = true;
  return memory;
}

// ---------------------------------------------------------------- chunks

std::uint32_t read_u32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// True when every chunk after the signature, up to IEND or the end of the
// bytes, holds its declared length and checksum within the bytes. libpng
// takes a declared length on trust and may ask for that much memory before
// it finds the file short.
bool chunks_fit(const unsigned char* data, std::size_t size) {
  for (std::size_t at = 8; size - at >= 8;) {
    const std::uint32_t length = read_u32(data + at);
    const std::size_t left = size - at - 8;
    if (length > left || left - length < 4) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
    at += std::size_t{length} + 12;
  }
  return true;
}

// libpng keeps nothing but what the pixels need (IHDR, PLTE, tRNS, IDAT and
// IEND): texts, profiles, suggested palettes and the rest are skipped
// unread, and no chunk may take more than a small buffer.
void skip_unused_chunks(png_structp png) {
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_malloc_max(png, kChunkBytes);
}

// ---------------------------------------------------------------- size and shrinking

struct Shape {
  png_uint_32 width = 0, height = 0;          // of the file
  png_uint_32 out_width = 0, out_height = 0;  // of the raster
  std::uint32_t shrink = 1;                   // box side
  int shift = 0;                              // its base-2 logarithm
  bool interlaced = false;
};

// The smallest box side of 1, 2, 4 and 8 that brings the picture within
// raster.h's limits. False when none does.
bool choose_shrink(Shape& shape) {
  for (std::uint32_t side = 1; side <= kMaxShrink; side *= 2) {
    shape.shrink = side;
    shape.shift = std::countr_zero(side);
    shape.out_width = (shape.width + side - 1) / side;
    shape.out_height = (shape.height + side - 1) / side;
    if (picture_size_ok(shape.out_width, shape.out_height)) return true;
  }
  return false;
}

// Where decoded pixels go: straight into the raster at full size; summed
// into sums when shrinking (out_width x 3 per output row held: every row
// for an interlaced file, whose passes each visit every box, else one).
// The largest sum, 8 x 8 pixels of 255, fits 16 bits.
struct Target {
  const Shape& shape;
  unsigned char* bytes;
  std::uint16_t* sums;
};

std::size_t held_row(const Shape& shape, png_uint_32 y) {
  return shape.interlaced ? y >> shape.shift : 0;
}

unsigned over_black(unsigned value, unsigned alpha) { return (value * alpha + 127) / 255; }

// count R, G, B, A pixels of file row y, from column first_x every step
// columns, composited over black. Every pixel of a picture passes here:
// no division by a box side, which is a power of 2.
void add_pixels(Target& t, const unsigned char* rgba, png_uint_32 y, png_uint_32 first_x,
                png_uint_32 step, png_uint_32 count) {
  const Shape& s = t.shape;
  if (s.shrink == 1) {
    unsigned char* out = t.bytes + (std::size_t{y} * s.width + first_x) * 3;
    for (png_uint_32 i = 0; i < count; ++i, rgba += 4, out += std::size_t{step} * 3)
      for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>(over_black(rgba[c], rgba[3]));
    return;
  }
  std::uint16_t* sums = t.sums + held_row(s, y) * s.out_width * 3;
  for (png_uint_32 i = 0; i < count; ++i, rgba += 4) {
    std::uint16_t* sum = sums + std::size_t{(first_x + i * step) >> s.shift} * 3;
    for (int c = 0; c < 3; ++c) sum[c] = static_cast<std::uint16_t>(sum[c] + over_black(rgba[c], rgba[3]));
  }
}

// Turns the sums of output row out_y (held as row `held`) into averages of
// the pixels each box holds (fewer at the right and bottom edges), and
// clears them.
void finish_row(Target& t, png_uint_32 out_y, std::size_t held) {
  const Shape& s = t.shape;
  const png_uint_32 box_height = std::min(s.shrink, s.height - out_y * s.shrink);
  std::uint16_t* sum = t.sums + held * s.out_width * 3;
  unsigned char* out = t.bytes + std::size_t{out_y} * s.out_width * 3;
  for (png_uint_32 x = 0; x < s.out_width; ++x) {
    const unsigned n = std::min(s.shrink, s.width - x * s.shrink) * box_height;
    // A whole box holds a power of 2 of pixels: a shift, not a division.
    const bool whole = n == s.shrink * s.shrink;
    for (int c = 0; c < 3; ++c, ++sum, ++out) {
      *out = static_cast<unsigned char>(whole ? (*sum + n / 2) >> (2 * s.shift) : (*sum + n / 2) / n);
      *sum = 0;
    }
  }
}

// ---------------------------------------------------------------- decoding steps
// Each step holds a jump target of its own and no object with a destructor,
// so the jump from inside libpng skips only libpng's own frames.

// Reads the header, picks the shrink and asks libpng for 8-bit R, G, B, A
// rows of every colour type. kTooLarge for more pixels than a file may hold
// or than 1/8 brings within a raster's limits, kTooCostly for more image
// data than kMaxImageBytes, both found before libpng takes any row memory.
PictureFault start_reading(Session& s, Shape& shape) {
  if (setjmp(png_jmpbuf(s.png))) return s.fault();
  png_set_read_fn(s.png, &s.source, read_source);
  skip_unused_chunks(s.png);
  // The size is judged here, not by libpng, whose refusal would look like damage.
  png_set_user_limits(s.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_read_info(s.png, s.info);
  shape.width = png_get_image_width(s.png, s.info);
  shape.height = png_get_image_height(s.png, s.info);
  shape.interlaced = png_get_interlace_type(s.png, s.info) == PNG_INTERLACE_ADAM7;
  if (std::int64_t{shape.width} * shape.height > kMaxSourcePixels) return PictureFault::kTooLarge;
  if (!choose_shrink(shape)) return PictureFault::kTooLarge;
  const std::int64_t row_bits =
      std::int64_t{shape.width} * png_get_channels(s.png, s.info) * png_get_bit_depth(s.png, s.info);
  if ((row_bits + 7) / 8 * shape.height > kMaxImageBytes) return PictureFault::kTooCostly;
  png_set_expand(s.png);     // palette to RGB, grey to 8 bits, tRNS to alpha
  png_set_scale_16(s.png);   // 16 bits to 8, rounded
  png_set_gray_to_rgb(s.png);
  png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(s.png, s.info);
  const bool rgba8 = png_get_channels(s.png, s.info) == 4 && png_get_bit_depth(s.png, s.info) == 8 &&
                     png_get_rowbytes(s.png, s.info) == std::size_t{shape.width} * 4;
  return rgba8 ? PictureFault::kNone : PictureFault::kUnsupported;
}

// Reads every row of every pass (one pass unless interlaced; libpng leaves
// the placing of a pass's pixels to us) through row (width x 4 bytes) into
// the target, asking stop (when set) before each row. kDamaged on any
// libpng error, a truncated file included.
PictureFault read_rows(Session& s, const Shape& shape, unsigned char* row, Target& t) {
  bool (*const stop)() = s.source.stop;
  if (setjmp(png_jmpbuf(s.png))) return s.fault();
  const int passes = shape.interlaced ? 7 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const bool whole = !shape.interlaced;
    const png_uint_32 rows = whole ? shape.height : PNG_PASS_ROWS(shape.height, pass);
    const png_uint_32 cols = whole ? shape.width : PNG_PASS_COLS(shape.width, pass);
    if (rows == 0 || cols == 0) continue;  // libpng skips empty passes too
    for (png_uint_32 r = 0; r < rows; ++r) {
      if (stop != nullptr && stop()) return PictureFault::kStopped;
      png_read_row(s.png, row, nullptr);
      const png_uint_32 y = whole ? r : PNG_ROW_FROM_PASS_ROW(r, pass);
      const png_uint_32 first_x = whole ? 0 : PNG_PASS_START_COL(pass);
      const png_uint_32 step = whole ? 1 : 1u << PNG_PASS_COL_SHIFT(pass);
      add_pixels(t, row, y, first_x, step, cols);
      const bool box_done = (y + 1) % shape.shrink == 0 || y + 1 == shape.height;
      if (whole && shape.shrink > 1 && box_done) finish_row(t, y / shape.shrink, 0);
    }
  }
  if (shape.interlaced && shape.shrink > 1)
    for (png_uint_32 y = 0; y < shape.out_height; ++y) finish_row(t, y, y);
  return PictureFault::kNone;
}

// ---------------------------------------------------------------- the whole decode

// The decoding proper: the fault, and the file's size in terms once known.
PictureFault decode(const unsigned char* data, std::size_t size, Raster& out, DecodeTerms& terms) {
  if (!is_png(data, size)) return PictureFault::kNotAPicture;
  if (!chunks_fit(data, size)) return PictureFault::kDamaged;
  Session session(data, size, terms.stop);
  if (session.info == nullptr) return PictureFault::kOutOfMemory;
  Shape shape;
  const PictureFault started = start_reading(session, shape);
  terms.width = png_get_image_width(session.png, session.info);  // 0 before the header
  terms.height = png_get_image_height(session.png, session.info);
  if (started != PictureFault::kNone) return started;
  Raster image;
  image.width = static_cast<std::int32_t>(shape.out_width);
  image.height = static_cast<std::int32_t>(shape.out_height);
  image.channels = 3;
  std::vector<unsigned char> row;
  std::vector<std::uint16_t> sums;
  try {
    image.bytes.resize(std::size_t{shape.out_width} * shape.out_height * 3);
    row.resize(std::size_t{shape.width} * 4);
    const std::size_t held = shape.interlaced ? shape.out_height : 1;
    if (shape.shrink > 1) sums.assign(held * shape.out_width * 3, 0);
  } catch (const std::bad_alloc&) {
    return PictureFault::kOutOfMemory;
  }
  Target target{shape, image.bytes.data(), sums.data()};
  const PictureFault read = read_rows(session, shape, row.data(), target);
  if (read != PictureFault::kNone) return read;
  out = std::move(image);
  return PictureFault::kNone;
}

}  // namespace

bool is_png(const unsigned char* data, std::size_t size) {
  return data != nullptr && size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool decode_png(const unsigned char* data, std::size_t size, Raster& out, DecodeTerms* terms) {
  return decode_on_terms(terms, [&](DecodeTerms& t) { return decode(data, size, out, t); });
}

}  // namespace vorlix
