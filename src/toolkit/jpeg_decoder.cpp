#include "toolkit/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <new>
#include <utility>

#include <jpeglib.h>

namespace vorlix {

namespace {

// More scans than any real progressive picture uses; a crafted file with
// thousands of tiny scans would otherwise take a very long time to refuse.
constexpr int kMaxScans = 256;

// ---------------------------------------------------------------- error handling

// libjpeg reports errors by calling error_exit, which must not return; ours
// jumps back to the decoding step that started the call. Warnings (corrupt or
// missing data that libjpeg would paper over) are treated as errors too.
struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf target;
};

[[noreturn]] void jump_on_error(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->target, 1);
}

void jump_on_warning(j_common_ptr info, int level) {
  if (level < 0) jump_on_error(info);  // levels 0 and up are trace messages
}

void limit_scans(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxScans) jump_on_error(info);
}

// One decompression with its error and progress hooks; destroys the libjpeg
// object on every way out.
struct Session {
  jpeg_decompress_struct info{};
  ErrorJump error{};
  jpeg_progress_mgr progress{};

  Session() {
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jump_on_error;
    error.manager.emit_message = jump_on_warning;
    progress.progress_monitor = limit_scans;
  }
  ~Session() { jpeg_destroy_decompress(&info); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// ---------------------------------------------------------------- decoding steps
// Each step holds a jump target of its own and no object with a destructor,
// so the jump from inside libjpeg skips only libjpeg's own frames.

// Reads the header and starts RGB output. False on any libjpeg error.
bool start_decoding(Session& s, const unsigned char* data, std::size_t size) {
  if (setjmp(s.error.target)) return false;
  jpeg_create_decompress(&s.info);
  s.info.progress = &s.progress;
  jpeg_mem_src(&s.info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&s.info, TRUE);
  // Checked before any pixel memory is taken; the output has this size too
  // (no scaling is asked for).
  if (!picture_size_ok(s.info.image_width, s.info.image_height)) return false;
  s.info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&s.info);
  return s.info.output_components == 3;
}

// Reads every row into rows (output_width x output_height x 3 bytes) and
// finishes. False on any libjpeg error.
bool read_rows(Session& s, unsigned char* rows) {
  if (setjmp(s.error.target)) return false;
  const std::size_t stride = std::size_t{s.info.output_width} * 3;
  while (s.info.output_scanline < s.info.output_height) {
    JSAMPROW row = rows + s.info.output_scanline * stride;
    jpeg_read_scanlines(&s.info, &row, 1);
  }
  jpeg_finish_decompress(&s.info);
  return true;
}

}  // namespace

bool decode_jpeg(const unsigned char* data, std::size_t size, Raster& out) {
  if (data == nullptr || size == 0) return false;
  Session session;
  if (!start_decoding(session, data, size)) return false;
  Raster image;
  image.width = static_cast<std::int32_t>(session.info.output_width);
  image.height = static_cast<std::int32_t>(session.info.output_height);
  image.channels = 3;
  try {
    image.bytes.resize(std::size_t(image.width) * std::size_t(image.height) * 3);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!read_rows(session, image.bytes.data())) return false;
  out = std::move(image);
  return true;
}

}  // namespace vorlix
