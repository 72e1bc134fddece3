#include "toolkit/jpeg_decoder.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <new>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace vorlix {

namespace {

// More scans than any real progressive picture uses (they use about ten); a
// crafted file of many scans, each a pass over the whole picture, would
// otherwise take seconds.
constexpr int kMaxScans = 100;

// The time a decode takes follows the bytes of entropy-coded data, at a pace
// that depends on the coding: baseline Huffman data is decoded at well over
// 100 MB/s, progressive and multi-scan data at 25 to 30 MB/s, arithmetic-
// coded data at about 6 MB/s. Files of the slower codings are priced by their
// size, so that none within these takes more than about two seconds.
constexpr std::size_t kMaxMultiScanBytes = std::size_t{48} << 20;
constexpr std::size_t kMaxArithmeticBytes = std::size_t{8} << 20;

// ---------------------------------------------------------------- error handling

// libjpeg reports errors by calling error_exit, which must not return; ours
// notes why and jumps back to the decoding step that started the call.
// Warnings that mean damaged image data jump too; the others are harmless
// and passed over, except the end of the file, which is noted and judged
// once the picture is read (see scans_complete).
struct ErrorJump {
  jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to this
  std::jmp_buf target;
  PictureFault fault = PictureFault::kNone;  // why the decode failed
  bool (*stop)() = nullptr;                  // the caller's, asked as decoding goes on
  bool ended_early = false;         // libjpeg ran out of bytes and made up an end marker
  JDIMENSION end_row = 0;           // the iMCU row being read when that happened
  unsigned scanned_components = 0;  // bit i: component i has been in a scan
};

ErrorJump& jump_of(j_common_ptr info) { return *reinterpret_cast<ErrorJump*>(info->err); }

[[noreturn]] void jump_with(j_common_ptr info, PictureFault fault) {
  jump_of(info).fault = fault;
  std::longjmp(jump_of(info).target, 1);
}

// The reason behind one of libjpeg's errors; any not named is damage.
PictureFault fault_of_error(int code) {
  switch (code) {
    case JERR_NO_SOI: return PictureFault::kNotAPicture;
    case JERR_BAD_PRECISION:     // 12-bit samples
    case JERR_SOF_UNSUPPORTED:   // lossless and hierarchical files
    case JERR_NOT_COMPILED:
    case JERR_CONVERSION_NOTIMPL: return PictureFault::kUnsupported;
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW: return PictureFault::kTooLarge;
    // A whole-image buffer beyond max_memory_to_use: libjpeg would need a
    // temporary file, which this build of it never makes.
    case JERR_NO_BACKING_STORE:
    case JERR_TFILE_CREATE: return PictureFault::kTooCostly;
    case JERR_OUT_OF_MEMORY: return PictureFault::kOutOfMemory;
    default: return PictureFault::kDamaged;
  }
}

[[noreturn]] void jump_on_error(j_common_ptr info) {
  jump_with(info, fault_of_error(info->err->msg_code));
}

// The warnings after which libjpeg goes on with made-up data (zeros, grey, a
// skipped stretch). Harmless ones pass: stray bytes between markers
// (JWRN_EXTRANEOUS_DATA), an unknown JFIF revision (JWRN_JFIF_MAJOR) or Adobe
// transform (JWRN_ADOBE_XFORM), odd scan parameters of a sequential file
// (JWRN_NOT_SEQUENTIAL); in all of them every coefficient is still decoded.
bool means_damaged_data(int code) {
  switch (code) {
    case JWRN_HIT_MARKER:         // entropy data ended before the scan did
    case JWRN_HUFF_BAD_CODE:      // a Huffman code that no table holds
    case JWRN_ARITH_BAD_CODE:     // an arithmetic-coded value out of range
    case JWRN_MUST_RESYNC:        // a restart marker missing or out of order
    case JWRN_BOGUS_PROGRESSION:  // refining coefficients that were never sent
      return true;
    default:
      return false;
  }
}

// Between the steps of decoding, the current scan's header has been read
// whole; its components are then those of a scan that has begun.
void note_scan_components(j_decompress_ptr info) {
  for (int i = 0; i < info->comps_in_scan; ++i)
    if (const jpeg_component_info* component = info->cur_comp_info[i])
      jump_of(reinterpret_cast<j_common_ptr>(info)).scanned_components |=
          1u << component->component_index;
}

void on_message(j_common_ptr info, int level) {
  if (level >= 0) return;  // levels 0 and up are trace messages
  const int code = info->err->msg_code;
  if (means_damaged_data(code)) jump_with(info, PictureFault::kDamaged);
  if (code == JWRN_JPEG_EOF && !jump_of(info).ended_early) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    jump_of(info).ended_early = true;
    jump_of(info).end_row = decompress->input_iMCU_row;
  }
}

// Called by libjpeg before each output row and, for multi-scan files, before
// each iMCU row it reads in: stops when the caller says so, refuses too many
// scans and notes which components have arrived.
void watch_progress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (jump_of(info).stop != nullptr && jump_of(info).stop()) jump_with(info, PictureFault::kStopped);
  if (decompress->input_scan_number > kMaxScans) jump_with(info, PictureFault::kTooCostly);
  note_scan_components(decompress);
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
    error.manager.emit_message = on_message;
    progress.progress_monitor = watch_progress;
  }
  ~Session() { jpeg_destroy_decompress(&info); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// ---------------------------------------------------------------- judging an early end

// A file that ends without its end-of-image marker (libjpeg's JWRN_JPEG_EOF)
// is complete when nothing but that marker is missing:
// - Huffman-coded data that stops inside a scan makes libjpeg warn
//   JWRN_HIT_MARKER as soon as it needs bits past the end (refused above), so
//   only whole missing scans are left to find. Arithmetic-coded data gives
//   no such warning (its decoder pads with zeros by design), so there the end
//   must come in the last iMCU row of a scan or after it.
// - A progressive file is complete when every coefficient of every component
//   has been refined down to its last bit; a sequential one when every
//   component has been in a scan.

// Whether every coefficient has been refined to its last bit. Only for a
// progressive file, whose scans are all read in by jpeg_start_decompress,
// and only before jpeg_finish_decompress, which frees the table.
bool coefficients_complete(const jpeg_decompress_struct& info) {
  for (int c = 0; c < info.num_components; ++c)
    for (int k = 0; k < DCTSIZE2; ++k)
      if (info.coef_bits[c][k] != 0) return false;
  return true;
}

// The checks that need no libjpeg memory, made after decoding.
bool scans_complete(const Session& s) {
  const jpeg_decompress_struct& info = s.info;
  if (!s.error.ended_early) return true;
  if (info.arith_code && s.error.end_row + 1 < info.total_iMCU_rows) return false;
  return info.progressive_mode ||
         s.error.scanned_components == (1u << info.num_components) - 1;
}

// ---------------------------------------------------------------- cost

// Whether libjpeg keeps every coefficient of the picture until the last scan
// is in (jdmaster's whole-image buffer): a progressive file, or one whose
// first scan leaves out a component.
bool keeps_every_coefficient(const jpeg_decompress_struct& info) {
  return info.progressive_mode || info.comps_in_scan < info.num_components;
}

// The bytes of that buffer, sized as jdcoefct sizes it: each component's
// blocks, rounded up to whole MCUs.
std::int64_t coefficient_bytes(const jpeg_decompress_struct& info) {
  std::int64_t blocks = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    const std::int64_t across = component.h_samp_factor, down = component.v_samp_factor;
    blocks += (component.width_in_blocks + across - 1) / across * across *
              ((component.height_in_blocks + down - 1) / down * down);
  }
  return blocks * DCTSIZE2 * std::int64_t{sizeof(JCOEF)};
}

// ---------------------------------------------------------------- colour and size

// RGB output for grey, YCbCr and RGB files; CMYK for CMYK and YCCK ones,
// which cmyk_to_rgb turns into RGB. False for any other colour space.
bool choose_output_colours(jpeg_decompress_struct& info) {
  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB: info.out_color_space = JCS_RGB; return true;
    case JCS_CMYK:
    case JCS_YCCK: info.out_color_space = JCS_CMYK; return true;
    default: return false;
  }
}

// The largest of full, 1/2, 1/4 and 1/8 size that is within raster.h's
// limits, set as the output size. False when none is.
bool choose_scale(jpeg_decompress_struct& info) {
  for (unsigned denominator = 1; denominator <= 8; denominator *= 2) {
    info.scale_num = 1;
    info.scale_denom = denominator;
    jpeg_calc_output_dimensions(&info);
    if (picture_size_ok(info.output_width, info.output_height)) return true;
  }
  return false;
}

// One row of C, M, Y, K samples into R, G, B. Samples count light, 255 for
// no ink, in Adobe's files (those with its marker, which every CMYK and YCCK
// file from Adobe's programs carries); other files count ink.
void cmyk_to_rgb(const unsigned char* in, unsigned char* out, JDIMENSION width, bool adobe) {
  for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
    const unsigned k = adobe ? in[3] : 255u - in[3];
    for (int i = 0; i < 3; ++i) {
      const unsigned light = adobe ? in[i] : 255u - in[i];
      out[i] = static_cast<unsigned char>((light * k + 127) / 255);
    }
  }
}

// ---------------------------------------------------------------- decoding steps
// Each step holds a jump target of its own and no object with a destructor,
// so the jump from inside libjpeg skips only libjpeg's own frames.

bool refuse(Session& s, PictureFault fault) {
  s.error.fault = fault;
  return false;
}

// Reads the header into terms' size, picks the output colours and size and
// starts decoding. False, with the fault noted, on any libjpeg error, a kind
// of JPEG not read here, a size too large or a cost too high (all of them
// judged from the header, before any pixel or coefficient memory is taken),
// or a progressive file that ended before all its coefficients came.
bool start_decoding(Session& s, const unsigned char* data, std::size_t size, DecodeTerms& terms) {
  if (setjmp(s.error.target)) return false;
  jpeg_create_decompress(&s.info);
  s.info.progress = &s.progress;
  // libjpeg may then hold no more than this in all: a whole-image buffer
  // that would pass it fails as JERR_NO_BACKING_STORE. A second guard behind
  // coefficient_bytes, which counts the buffer alone.
  s.info.mem->max_memory_to_use = kMaxDecoderBytes;
  jpeg_mem_src(&s.info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&s.info, TRUE);
  terms.width = s.info.image_width;
  terms.height = s.info.image_height;
  if (std::int64_t{s.info.image_width} * s.info.image_height > kMaxSourcePixels)
    return refuse(s, PictureFault::kTooLarge);
  if (s.info.data_precision != 8 || !choose_output_colours(s.info))
    return refuse(s, PictureFault::kUnsupported);
  if (!choose_scale(s.info)) return refuse(s, PictureFault::kTooLarge);
  if (keeps_every_coefficient(s.info) &&
      (coefficient_bytes(s.info) > kMaxDecoderBytes || size > kMaxMultiScanBytes))
    return refuse(s, PictureFault::kTooCostly);
  if (s.info.arith_code && size > kMaxArithmeticBytes) return refuse(s, PictureFault::kTooCostly);
  jpeg_start_decompress(&s.info);
  if (s.info.output_components != (s.info.out_color_space == JCS_CMYK ? 4 : 3))
    return refuse(s, PictureFault::kUnsupported);
  // A progressive file has been read in whole by now: one that ended before
  // all its coefficients came is refused before the rows are made.
  if (s.error.ended_early && s.info.progressive_mode && !coefficients_complete(s.info))
    return refuse(s, PictureFault::kDamaged);
  return true;
}

// Reads every row into rows (output_width x output_height x 3 bytes) and
// finishes; a CMYK file goes through cmyk_row (output_width x 4 bytes).
// False, with the fault noted, on any libjpeg error, damaged data or a stop.
bool read_rows(Session& s, unsigned char* rows, unsigned char* cmyk_row) {
  if (setjmp(s.error.target)) return false;
  const std::size_t stride = std::size_t{s.info.output_width} * 3;
  while (s.info.output_scanline < s.info.output_height) {
    unsigned char* dest = rows + s.info.output_scanline * stride;
    JSAMPROW row = cmyk_row != nullptr ? cmyk_row : dest;
    jpeg_read_scanlines(&s.info, &row, 1);
    if (cmyk_row != nullptr) cmyk_to_rgb(cmyk_row, dest, s.info.output_width, s.info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&s.info);
  return true;
}

// The whole decode, into out only on success; the fault that ended it.
PictureFault decode(const unsigned char* data, std::size_t size, Raster& out, DecodeTerms& terms) {
  if (data == nullptr || size == 0) return PictureFault::kNotAPicture;
  Session session;
  session.error.stop = terms.stop;
  if (!start_decoding(session, data, size, terms)) return session.error.fault;
  Raster image;
  image.width = static_cast<std::int32_t>(session.info.output_width);
  image.height = static_cast<std::int32_t>(session.info.output_height);
  image.channels = 3;
  std::vector<unsigned char> cmyk_row;
  try {
    image.bytes.resize(std::size_t(image.width) * std::size_t(image.height) * 3);
    if (session.info.out_color_space == JCS_CMYK) cmyk_row.resize(std::size_t(image.width) * 4);
  } catch (const std::bad_alloc&) {
    return PictureFault::kOutOfMemory;
  }
  if (!read_rows(session, image.bytes.data(), cmyk_row.empty() ? nullptr : cmyk_row.data()))
    return session.error.fault;
  if (!scans_complete(session)) return PictureFault::kDamaged;
  out = std::move(image);
  return PictureFault::kNone;
}

}  // namespace

bool decode_jpeg(const unsigned char* data, std::size_t size, Raster& out, DecodeTerms* terms) {
  return decode_on_terms(terms, [&](DecodeTerms& t) { return decode(data, size, out, t); });
}

}  // namespace vorlix
