// Loading every kind of picture file through the image loader, from the
// pictures that fixtures/make_pictures.py makes into the build folder: each
// loads or is refused as its row says, and a loaded one matches
// ImageMagick's decoding of the same file (shrunk ones: that decoding
// averaged in boxes) to within 1 in every channel of every pixel: the two
// round differently in 16-bit samples, alpha and CMYK; all else is exact.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "toolkit/png_decoder.h"
#include "toolkit/textures.h"

namespace vorlix {
namespace {

std::filesystem::path picture(const std::string& name) {
  return std::filesystem::path(VORLIX_PICTURES) / name;
}

// The pixels of a binary PPM (P6, maxval 255), read in one go: some are
// megabytes long.
Raster read_ppm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  Raster r;
  in >> magic >> r.width >> r.height >> maxval;
  in.get();  // the one white-space character before the pixels
  r.channels = 3;
  if (!in || magic != "P6" || maxval != 255 || r.width <= 0 || r.height <= 0) return Raster{};
  r.bytes.resize(std::size_t(r.width) * std::size_t(r.height) * 3);
  in.read(reinterpret_cast<char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
  if (in.gcount() != std::streamsize(r.bytes.size())) return Raster{};
  return r;
}

// Where the largest difference between two rasters of one size lies.
struct Difference {
  int largest = 0;
  int x = 0, y = 0;
};

Difference largest_difference(const Raster& a, const Raster& b) {
  Difference d;
  for (std::size_t i = 0; i < a.bytes.size() && i < b.bytes.size(); ++i) {
    const int diff = std::abs(int(a.bytes[i]) - int(b.bytes[i]));
    if (diff > d.largest) {
      d.largest = diff;
      d.x = int(i / 3 % std::size_t(a.width));
      d.y = int(i / 3 / std::size_t(a.width));
    }
  }
  return d;
}

constexpr int kTolerance = 1;

struct Loads {
  const char* file;
  int width, height;  // of the loaded raster
};

void PrintTo(const Loads& c, std::ostream* out) { *out << c.file; }

const Loads kLoading[] = {
    {"baseline.jpg", 48, 32},
    {"jfif_2_01.jpg", 48, 32},  // an unknown JFIF revision
    {"stray_bytes.jpg", 48, 32},  // bytes between two markers
    {"gray.jpg", 48, 32},
    {"ycck.jpg", 48, 32},
    {"cmyk_adobe.jpg", 48, 32},  // inverted, as Adobe's marker says
    {"cmyk_plain.jpg", 48, 32},  // no marker: not inverted
    {"progressive.jpg", 48, 32},
    {"arithmetic.jpg", 48, 32},
    {"arithmetic_progressive.jpg", 48, 32},
    {"multi_scan.jpg", 48, 32},  // one sequential scan per component
    // Complete image data without the end-of-image marker.
    {"baseline_without_end.jpg", 48, 32},
    {"progressive_without_end.jpg", 48, 32},
    {"arithmetic_without_end.jpg", 48, 32},
    {"multi_scan_without_end.jpg", 48, 32},
    // Beyond the size limit: the largest of 1/2, 1/4 and 1/8 that fits,
    // against a full-size decoding averaged in boxes (the bands of colour
    // are aligned to blocks, where the two agree).
    {"wide_9000x40.jpg", 4500, 20},
    {"long_20000x24.jpg", 5000, 6},
    {"long_40000x16.jpg", 5000, 2},
    {"photo_5472x3648.jpg", 2736, 1824},
    // PNG of every colour type and depth; transparency over black.
    {"grey1.png", 48, 32},
    {"grey8.png", 48, 32},
    {"grey16.png", 48, 32},
    {"grey_alpha8.png", 48, 32},
    {"grey_alpha16.png", 48, 32},
    {"palette4.png", 48, 32},
    {"palette8.png", 48, 32},
    {"palette_trns.png", 48, 32},
    {"rgb8.png", 48, 32},
    {"rgb16.png", 48, 32},
    {"rgba8.png", 48, 32},
    {"rgba16.png", 48, 32},
    {"interlaced_rgb8.png", 48, 32},
    {"interlaced_grey_alpha16.png", 48, 32},
    {"png_named.jpg", 48, 32},  // told by content, not by name
    {"png_without_end.png", 48, 32},  // image data complete, IEND missing
    {"png_empty_chunks.png", 4, 1},  // 300 empty IDAT chunks before the image data
    // Beyond the size limit: averaged boxes of 2 or 4, part boxes at the edges.
    {"wide_9000x40.png", 4500, 20},
    {"odd_8193x33.png", 4097, 17},
    {"odd_8193x33_interlaced.png", 4097, 17},
    {"long_20000x24.png", 5000, 6},
};

class PictureLoads : public ::testing::TestWithParam<Loads> {};

TEST_P(PictureLoads, AsImageMagickDecodesIt) {
  const Loads& c = GetParam();
  MainGraphic loader;
  ASSERT_TRUE(loader.LoadJpeg(picture(c.file).string()));
  const Raster& loaded = loader.bitmap;
  EXPECT_EQ(loaded.channels, 3);
  EXPECT_EQ(loaded.width, c.width);
  EXPECT_EQ(loaded.height, c.height);
  const Raster reference = read_ppm(picture(std::string(c.file) + ".ppm"));
  ASSERT_EQ(reference.width, c.width);
  ASSERT_EQ(reference.height, c.height);
  ASSERT_EQ(loaded.bytes.size(), reference.bytes.size());
  const Difference d = largest_difference(loaded, reference);
  EXPECT_LE(d.largest, kTolerance) << "at x " << d.x << ", y " << d.y;
}

INSTANTIATE_TEST_SUITE_P(Table, PictureLoads, ::testing::ValuesIn(kLoading));

const char* const kRefused[] = {
    "truncated_in_scan.jpg",              // JWRN_HIT_MARKER
    "corrupt_scan.jpg",                   // stray restart markers in the entropy data
    "progressive_missing_scans.jpg",      // ends between scans, coefficients never sent
    "progressive_truncated_in_scan.jpg",  // ends inside a refinement scan
    "arithmetic_truncated.jpg",           // ends before the last row of the scan
    "multi_scan_missing_scan.jpg",        // one component never sent
    "too_large_at_an_eighth.jpg",         // 60000 x 60000
    "progressive_32768x32768.jpg",        // more pixels than a file may hold, though 1/8 fits
    "cmyk_multi_scan_16384x20000.jpg",
    "progressive_444_8192x8192.jpg",      // more coefficients than the budget
    "cmyk_multi_scan_8192x8192.jpg",
    "progressive_420_8192x8192.jpg",      // within both, but its data runs out
    "precision_12.jpg",
    "two_components.jpg",                 // a colour space libjpeg does not know
    "not_a_picture.jpg",
    "png_truncated.png",
    "png_corrupt_data.png",  // deflate data damaged, checksum matching
    "png_bad_checksum.png",  // a critical chunk's checksum wrong
    "png_signature_only.png",
    "png_text_2gib.png",  // a chunk declaring 2 GiB in a file of 44 bytes
    "png_ztxt_2gib.png",
    "png_splt_2gib.png",
    "png_32768x32768.png",  // 1 Gi pixels: too many to decode, however shrunk
    "png_too_large_at_an_eighth.png",  // 65544 x 8
    "png_rgba16_8192x4097.png",        // more image data to inflate than a decode may take
};

class PictureRefused : public ::testing::TestWithParam<const char*> {};

TEST_P(PictureRefused, LeavesTheRasterAlone) {
  MainGraphic loader;
  loader.bitmap = Raster{2, 1, 3, {1, 2, 3, 4, 5, 6}};
  EXPECT_FALSE(loader.LoadJpeg(picture(GetParam()).string()));
  EXPECT_EQ(loader.bitmap.width, 2);
  EXPECT_EQ(loader.bitmap.height, 1);
  EXPECT_EQ(loader.bitmap.bytes, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
}

INSTANTIATE_TEST_SUITE_P(Table, PictureRefused, ::testing::ValuesIn(kRefused));

// A picture that the script makes but no row names would go untested.
TEST(PictureTables, NameEveryPictureMade) {
  std::set<std::string> named;
  for (const Loads& c : kLoading) named.insert(c.file);
  for (const char* file : kRefused) named.insert(file);
  for (const auto& path : testing::files_in(VORLIX_PICTURES)) {
    const std::string name = path.filename().string();
    if (name == "made" || name.ends_with(".ppm")) continue;
    EXPECT_TRUE(named.count(name)) << name;
  }
}

// ---------------------------------------------------------------- PNG faults

// How many times the decode asked stop(), which says yes at the stop_at-th.
int stop_calls = 0;
int stop_at = 0;

bool stop_when_told() { return ++stop_calls == stop_at; }

struct PngFault {
  const char* file;
  int stop_at;  // the call of stop() that says yes; 0: none does
  PictureFault fault;
  std::int64_t width, height;  // of the file, as the decode tells them
};

void PrintTo(const PngFault& c, std::ostream* out) { *out << c.file << " stopped at " << c.stop_at; }

const PngFault kPngFaults[] = {
    {"rgb8.png", 0, PictureFault::kNone, 48, 32},
    {"not_a_picture.jpg", 0, PictureFault::kNotAPicture, 0, 0},
    {"png_signature_only.png", 0, PictureFault::kDamaged, 0, 0},
    // A chunk longer than the bytes left: refused before the header is read.
    {"png_text_2gib.png", 0, PictureFault::kDamaged, 0, 0},
    {"png_truncated.png", 0, PictureFault::kDamaged, 0, 0},
    {"png_bad_checksum.png", 0, PictureFault::kDamaged, 48, 32},
    {"png_corrupt_data.png", 0, PictureFault::kDamaged, 48, 32},
    {"png_32768x32768.png", 0, PictureFault::kTooLarge, 32768, 32768},
    {"png_too_large_at_an_eighth.png", 0, PictureFault::kTooLarge, 65544, 8},
    {"png_rgba16_8192x4097.png", 0, PictureFault::kTooCostly, 8192, 4097},
    {"rgb8.png", 1, PictureFault::kStopped, 48, 32},
    {"rgb8.png", 32, PictureFault::kStopped, 48, 32},  // before the last row
    {"interlaced_rgb8.png", 41, PictureFault::kStopped, 48, 32},  // in the sixth pass of seven
    {"png_empty_chunks.png", 2, PictureFault::kStopped, 4, 1},  // among the reads for its one row
};

class PngFaults : public ::testing::TestWithParam<PngFault> {};

TEST_P(PngFaults, AreToldWithTheFileSize) {
  const PngFault& c = GetParam();
  const std::vector<unsigned char> bytes = testing::file_bytes(picture(c.file));
  ASSERT_FALSE(bytes.empty());
  Raster raster{2, 1, 3, {1, 2, 3, 4, 5, 6}};
  DecodeTerms terms;
  terms.stop = stop_when_told;
  stop_calls = 0;
  stop_at = c.stop_at;
  EXPECT_EQ(decode_png(bytes.data(), bytes.size(), raster, &terms), c.fault == PictureFault::kNone);
  EXPECT_EQ(terms.fault, c.fault);
  EXPECT_EQ(terms.width, c.width);
  EXPECT_EQ(terms.height, c.height);
  if (c.stop_at > 0) {
    EXPECT_EQ(stop_calls, c.stop_at);  // no row read after the yes
  }
  if (c.fault != PictureFault::kNone) {
    EXPECT_EQ(raster.bytes, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PngFaults, ::testing::ValuesIn(kPngFaults));

}  // namespace
}  // namespace vorlix
