#include "pictures.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace yardstick {

namespace {

// Larger pictures are refused rather than allocated: no interface picture
// comes near it, and the mipmap builder would scale them down anyway.
constexpr int kMaxSide = 8192;

bool side_ok(long long side) { return side > 0 && side <= kMaxSide; }

// ---------------------------------------------------------------- JPEG

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the guarded call with the message kept here.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

struct JpegSession {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
};

[[noreturn]] void jump_on_jpeg_error(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// The two guarded steps hold only trivially destructible locals, so the jump
// out of libjpeg skips no destructor.

// Reads the header and starts RGB decoding; false on a libjpeg error.
bool start_jpeg(JpegSession& s, std::FILE* file) {
  s.info.err = jpeg_std_error(&s.errors.manager);
  s.errors.manager.error_exit = jump_on_jpeg_error;
  if (setjmp(s.errors.jump) != 0) return false;
  jpeg_create_decompress(&s.info);
  jpeg_stdio_src(&s.info, file);
  jpeg_read_header(&s.info, TRUE);
  s.info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&s.info);
  return true;
}

// Decodes every row into `out` (output_height rows of width * 3 bytes).
// False on a libjpeg error; `out` then holds the rows read so far.
bool read_jpeg_rows(JpegSession& s, unsigned char* out) {
  if (setjmp(s.errors.jump) != 0) return false;
  const std::size_t stride = std::size_t(s.info.output_width) * 3;
  while (s.info.output_scanline < s.info.output_height) {
    JSAMPROW row = out + stride * s.info.output_scanline;
    jpeg_read_scanlines(&s.info, &row, 1);
  }
  jpeg_finish_decompress(&s.info);
  return true;
}

bool decode_jpeg_stream(std::FILE* file, JpegSession& s, Picture& picture, std::string& error) {
  if (!start_jpeg(s, file)) {
    error = s.errors.message;
    return false;
  }
  if (s.info.output_components != 3 || !side_ok(s.info.output_width) ||
      !side_ok(s.info.output_height)) {
    error = "unsupported size or colour layout";
    return false;
  }
  picture.width = int(s.info.output_width);
  picture.height = int(s.info.output_height);
  picture.components = 3;
  picture.pixels.assign(std::size_t(picture.width) * picture.height * 3, 0);
  if (!read_jpeg_rows(s, picture.pixels.data())) {
    error = s.errors.message;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- BMP

std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t le16(const std::vector<unsigned char>& b, std::size_t at) {
  return std::uint16_t(b[at] | b[at + 1] << 8);
}

// Checks the headers of an uncompressed 8-bit BMP and sets the picture's size.
// Returns an empty string when they are usable, else what is wrong.
std::string check_bmp_header(const std::vector<unsigned char>& file, Picture& picture,
                             bool& top_down, std::uint32_t& offset) {
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return "not a BMP file";
  offset = le32(file, 10);
  if (le32(file, 14) < 40) return "unsupported BMP header";
  const long long width = std::int32_t(le32(file, 18));
  const long long height = std::int32_t(le32(file, 22));
  if (le16(file, 28) != 8 || le32(file, 30) != 0) return "not an uncompressed 8-bit BMP";
  if (!side_ok(width) || !side_ok(height < 0 ? -height : height)) return "unsupported BMP size";
  top_down = height < 0;
  picture.width = int(width);
  picture.height = int(height < 0 ? -height : height);
  const std::uint64_t stride = (std::uint64_t(width) + 3) & ~std::uint64_t(3);
  if (std::uint64_t(offset) + stride * std::uint64_t(picture.height) > file.size())
    return "BMP pixel data is cut short";
  return {};
}

}  // namespace

bool decode_jpeg(const std::string& path, Picture& picture, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open the file";
    return false;
  }
  JpegSession session;
  const bool ok = decode_jpeg_stream(file, session, picture, error);
  jpeg_destroy_decompress(&session.info);
  std::fclose(file);
  return ok;
}

bool decode_bmp8(const std::string& path, Picture& picture, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  bool top_down = false;
  std::uint32_t offset = 0;
  error = check_bmp_header(file, picture, top_down, offset);
  if (!error.empty()) return false;
  picture.components = 1;
  const std::size_t width = std::size_t(picture.width);
  const std::size_t stride = (width + 3) & ~std::size_t(3);
  picture.pixels.resize(width * picture.height);
  for (int y = 0; y < picture.height; ++y) {  // BMP rows are stored bottom up
    const std::size_t source_row = top_down ? y : picture.height - 1 - y;
    const unsigned char* row = file.data() + offset + source_row * stride;
    std::copy(row, row + width, picture.pixels.begin() + std::ptrdiff_t(width * y));
  }
  return true;
}

}  // namespace yardstick
