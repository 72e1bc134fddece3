// Decoding picture files into rasters: BMP coverage for the font sheet in
// every depth, JPEG rows checked against libjpeg's own decoder output, and
// refusal of truncated, corrupt and absurd files, with the reason a JPEG
// decode gives for each.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "toolkit/bmp_decoder.h"
#include "toolkit/jpeg_decoder.h"

namespace vorlix {
namespace {

using testing::file_bytes;
using testing::fixture;

using Rows = std::vector<std::vector<int>>;

// Lays a raster's bytes out as rows of ints, one byte per pixel at y * width + x, so it fits only
// one-channel rasters; comparing Rows lets a failure print the whole grid.
Rows rows_of(const Raster& r) {
  Rows rows(r.height, std::vector<int>(r.width));
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) rows[y][x] = r.bytes[std::size_t(y) * r.width + x];
  return rows;
}

// The fixtures' 5 x 3 picture of black, white, red and green.
const Rows kIndices = {{0, 255, 7, 128, 0}, {255, 255, 128, 128, 7}, {7, 0, 0, 255, 128}};
// The same 5 x 3 layout as kIndices with each colour replaced by its luminance, so equal indices
// map to equal values.
const Rows kLuminance = {{0, 255, 76, 150, 0}, {255, 255, 150, 150, 76}, {76, 0, 0, 255, 150}};

// One BMP fixture and the rows it must decode to; expected points at one of the two tables above.
struct BmpCase {
  const char* file;
  const Rows* expected;
};

// Lets gtest name a case by its file in failure output instead of dumping the struct's bytes.
void PrintTo(const BmpCase& c, std::ostream* out) { *out << c.file; }

class BmpDecoding : public ::testing::TestWithParam<BmpCase> {};

// Every depth decodes to one channel, top row first whatever the file's row order, as
// index8_topdown sharing index8's rows shows.
TEST_P(BmpDecoding, GivesTheCoverageOfEveryPixelTopRowFirst) {
  std::vector<unsigned char> bytes = file_bytes(fixture(std::string("bmp/") + GetParam().file));
  ASSERT_FALSE(bytes.empty());
  Raster raster;
  ASSERT_TRUE(decode_bmp(bytes.data(), bytes.size(), raster));
  EXPECT_EQ(raster.channels, 1);
  EXPECT_EQ(rows_of(raster), *GetParam().expected);
}

// 8-bit pictures give their indices whatever the palette says; every other
// depth gives the luminance of its colours.
INSTANTIATE_TEST_SUITE_P(
    Depths, BmpDecoding,
    ::testing::Values(BmpCase{"index8.bmp", &kIndices}, BmpCase{"index8_topdown.bmp", &kIndices},
                      BmpCase{"index8_short_palette.bmp", &kIndices},
                      BmpCase{"rle8.bmp", &kIndices}, BmpCase{"index4.bmp", &kLuminance},
                      BmpCase{"core4.bmp", &kLuminance}, BmpCase{"rle4.bmp", &kLuminance},
                      BmpCase{"rgb16.bmp", &kLuminance}, BmpCase{"bitfields16.bmp", &kLuminance},
                      BmpCase{"rgb24.bmp", &kLuminance}, BmpCase{"rgb32.bmp", &kLuminance},
                      BmpCase{"bitfields32_v5.bmp", &kLuminance}));

// A 1-bit picture maps each bit through its palette, so its rows hold only 0 and 255 here.
TEST(BmpDecoding, OneBitPicturesUseTheirPalette) {
  std::vector<unsigned char> bytes = file_bytes(fixture("bmp/index1.bmp"));
  Raster raster;
  ASSERT_TRUE(decode_bmp(bytes.data(), bytes.size(), raster));
  EXPECT_EQ(rows_of(raster), (Rows{{255, 0, 255, 0, 255}, {0, 0, 0, 0, 255}, {255, 255, 255, 0, 0}}));
}

// The fixture's runs and cursor moves cross the picture's edges; decoding must still succeed,
// keeping only what lands inside.
TEST(BmpDecoding, RunsAndMovesPastTheEdgesAreClipped) {
  std::vector<unsigned char> bytes = file_bytes(fixture("bmp/rle8_clipped.bmp"));
  Raster raster;
  ASSERT_TRUE(decode_bmp(bytes.data(), bytes.size(), raster));
  EXPECT_EQ(rows_of(raster), (Rows{{0, 0, 0, 0, 0}, {100, 100, 0, 0, 0}, {200, 200, 200, 200, 200}}));
}

// ---------------------------------------------------------------- JPEG

// The pixels of a binary PPM (P6, maxval 255) as written by djpeg.
Raster read_ppm(const std::vector<unsigned char>& bytes) {
  // Copied into a string so sscanf can read the text header; the pixel bytes are then taken from
  // the vector.
  std::string text(bytes.begin(), bytes.end());
  Raster r;
  std::size_t header_end = 0;
  int maxval = 0;
  // %zn stores how many characters the header used and is not counted in the result of 3; the + 1
  // below skips the single whitespace byte that ends a PPM header.
  EXPECT_EQ(std::sscanf(text.c_str(), "P6 %d %d %d%zn", &r.width, &r.height, &maxval, &header_end), 3);
  r.channels = 3;
  r.bytes.assign(bytes.begin() + header_end + 1, bytes.end());
  return r;
}

// Both fixtures must decode to the very bytes of the PPM reference, so any difference in decoding
// fails the comparison.
TEST(JpegDecoding, MatchesLibjpegsOwnDecoderForBaselineAndProgressive) {
  Raster reference = read_ppm(file_bytes(fixture("jpeg/reference.ppm")));
  // Checks the header was parsed: 48 x 32 pixels of 3 bytes is 4608 bytes.
  ASSERT_EQ(reference.bytes.size(), 48u * 32 * 3);
  for (const char* file : {"jpeg/reference.jpg", "jpeg/progressive.jpg"}) {
    SCOPED_TRACE(file);
    std::vector<unsigned char> bytes = file_bytes(fixture(file));
    Raster raster;
    ASSERT_TRUE(decode_jpeg(bytes.data(), bytes.size(), raster));
    EXPECT_EQ(raster.width, 48);
    EXPECT_EQ(raster.height, 32);
    EXPECT_EQ(raster.channels, 3);
    // Compared inside EXPECT_TRUE so a mismatch doesn't print both 4608-byte vectors.
    EXPECT_TRUE(raster.bytes == reference.bytes);
  }
}

TEST(JpegDecoding, GreyPicturesBecomeGreyRgb) {
  std::vector<unsigned char> bytes = file_bytes(fixture("jpeg/gray.jpg"));
  Raster raster;
  ASSERT_TRUE(decode_jpeg(bytes.data(), bytes.size(), raster));
  ASSERT_EQ(raster.bytes.size(), 48u * 32 * 3);
  int coloured = 0, distinct_greys = 0;
  std::vector<bool> seen(256);
  for (std::size_t i = 0; i < raster.bytes.size(); i += 3) {
    // A pixel counts as coloured when either other channel differs from the first; grey output
    // needs all three equal.
    coloured += raster.bytes[i] != raster.bytes[i + 1] || raster.bytes[i] != raster.bytes[i + 2];
    // Distinct values of the first channel; more than 20 shows the greys weren't flattened to a
    // few levels.
    if (!seen[raster.bytes[i]]) seen[raster.bytes[i]] = true, ++distinct_greys;
  }
  EXPECT_EQ(coloured, 0);
  EXPECT_GT(distinct_greys, 20);
}

// ---------------------------------------------------------------- refusals

class BadPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(BadPicture, IsRefusedAndLeavesTheRasterAlone) {
  std::string file = GetParam();
  std::vector<unsigned char> bytes = file_bytes(fixture(file));
  ASSERT_FALSE(bytes.empty());
  // A 2 x 1 RGB sentinel: a refused decode must leave its size, channels and bytes exactly as set.
  Raster raster{2, 1, 3, {1, 2, 3, 4, 5, 6}};
  // Dispatch by extension: anything not ending in .jpg goes to decode_bmp, so jpeg/reference.ppm
  // must be refused as a BMP.
  bool jpeg = file.ends_with(".jpg");
  EXPECT_FALSE(jpeg ? decode_jpeg(bytes.data(), bytes.size(), raster)
                    : decode_bmp(bytes.data(), bytes.size(), raster));
  EXPECT_EQ(raster.width, 2);
  EXPECT_EQ(raster.channels, 3);
  EXPECT_EQ(raster.bytes, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPicture,
    ::testing::Values("jpeg/truncated.jpg", "jpeg/header_only.jpg", "jpeg/corrupt_scan.jpg",
                      "jpeg/zero_width.jpg", "jpeg/huge.jpg", "jpeg/not_a_picture.jpg",
                      "bmp/truncated_pixels.bmp", "bmp/truncated_header.bmp", "bmp/bad_magic.bmp",
                      "bmp/zero_width.bmp", "bmp/huge.bmp", "bmp/min_height.bmp", "bmp/bad_depth.bmp",
                      "bmp/bad_compression.bmp", "bmp/short_header_size.bmp",
                      "bmp/palette_past_end.bmp", "bmp/rle8_unterminated.bmp",
                      "bmp/rle8_topdown.bmp", "bmp/pixel_offset_past_end.bmp", "jpeg/reference.ppm"));

// A valid progressive picture of 316 scans: more than any real picture uses,
// and each scan is a pass over the whole picture.
TEST(BadPicture, PictureOfTooManyScansIsRefused) {
  std::vector<unsigned char> bytes = file_bytes(fixture("jpeg/many_scans.jpg"));
  ASSERT_FALSE(bytes.empty());
  Raster raster;
  DecodeTerms terms;
  // terms receives the reason; this file is valid but costs too much to decode.
  EXPECT_FALSE(decode_jpeg(bytes.data(), bytes.size(), raster, &terms));
  EXPECT_EQ(terms.fault, PictureFault::kTooCostly);
}

TEST(BadPicture, EmptyInputIsRefused) {
  Raster raster;
  unsigned char none = 0;
  DecodeTerms terms;
  // A zero length with a real pointer, so the decoders see no bytes rather than a null buffer; the
  // JPEG one must call it not a picture.
  EXPECT_FALSE(decode_jpeg(&none, 0, raster, &terms));
  EXPECT_EQ(terms.fault, PictureFault::kNotAPicture);
  EXPECT_FALSE(decode_bmp(&none, 0, raster));
  // The raster started default, so width 0 shows the BMP decoder filled nothing in.
  EXPECT_EQ(raster.width, 0);
}

// ---------------------------------------------------------------- JPEG faults
// From the pictures fixtures/make_pictures.py makes into the build folder.

std::vector<unsigned char> picture_bytes(const std::string& name) {
  // These come from the folder named by VORLIX_PICTURES, not from the fixtures used above.
  return file_bytes(std::filesystem::path(VORLIX_PICTURES) / name);
}

// One fault fixture: the reason decode_jpeg must give and the size terms must report with it.
struct FaultCase {
  const char* file;
  PictureFault fault;
  std::int64_t width, height;  // the file's, as its header says; 0 when it has none
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.file; }

class JpegFault : public ::testing::TestWithParam<FaultCase> {};

// terms must carry the header's size even when the decode fails, and the sentinel raster must stay
// untouched.
TEST_P(JpegFault, IsReportedWithTheFilesSize) {
  const FaultCase& c = GetParam();
  std::vector<unsigned char> bytes = picture_bytes(c.file);
  ASSERT_FALSE(bytes.empty());
  Raster raster{2, 1, 3, {1, 2, 3, 4, 5, 6}};
  DecodeTerms terms;
  EXPECT_FALSE(decode_jpeg(bytes.data(), bytes.size(), raster, &terms));
  EXPECT_EQ(terms.fault, c.fault);
  EXPECT_EQ(terms.width, c.width);
  EXPECT_EQ(terms.height, c.height);
  EXPECT_EQ(raster.bytes, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
}

// Files refused on size or cost still report the size their header gives; files refused before or
// while their header is read report 0 x 0.
INSTANTIATE_TEST_SUITE_P(
    Table, JpegFault,
    ::testing::Values(
        FaultCase{"not_a_picture.jpg", PictureFault::kNotAPicture, 0, 0},
        FaultCase{"rgb8.png", PictureFault::kNotAPicture, 0, 0},
        FaultCase{"truncated_in_scan.jpg", PictureFault::kDamaged, 48, 32},
        FaultCase{"corrupt_scan.jpg", PictureFault::kDamaged, 48, 32},
        FaultCase{"progressive_missing_scans.jpg", PictureFault::kDamaged, 48, 32},
        FaultCase{"multi_scan_missing_scan.jpg", PictureFault::kDamaged, 48, 32},
        // As many pixels as a file may hold and coefficients within the
        // budget: read, until its data runs out.
        FaultCase{"progressive_420_8192x8192.jpg", PictureFault::kDamaged, 8192, 8192},
        FaultCase{"too_large_at_an_eighth.jpg", PictureFault::kTooLarge, 60000, 60000},
        FaultCase{"progressive_32768x32768.jpg", PictureFault::kTooLarge, 32768, 32768},
        FaultCase{"cmyk_multi_scan_16384x20000.jpg", PictureFault::kTooLarge, 16384, 20000},
        FaultCase{"progressive_444_8192x8192.jpg", PictureFault::kTooCostly, 8192, 8192},
        FaultCase{"cmyk_multi_scan_8192x8192.jpg", PictureFault::kTooCostly, 8192, 8192},
        FaultCase{"two_components.jpg", PictureFault::kUnsupported, 48, 32},
        // libjpeg refuses 12-bit samples while it reads the header.
        FaultCase{"precision_12.jpg", PictureFault::kUnsupported, 0, 0}));

// ---------------------------------------------------------------- stopping

int stop_calls = 0;

// Counts its calls in stop_calls and asks to stop at once.
bool stop_now() {
  ++stop_calls;
  return true;
}

// Counts its calls and lets the decode run to its end.
bool never_stop() {
  ++stop_calls;
  return false;
}

class JpegStop : public ::testing::TestWithParam<const char*> {};

// Single-scan files are asked between output rows; multi-scan ones first
// while their scans are read in.
TEST_P(JpegStop, EndsTheDecodeWhenStopSaysSo) {
  std::vector<unsigned char> bytes = picture_bytes(GetParam());
  ASSERT_FALSE(bytes.empty());
  Raster raster{2, 1, 3, {1, 2, 3, 4, 5, 6}};
  DecodeTerms terms;
  terms.stop = stop_now;
  // Reset before each decode, since stop_calls is shared by every test using these two functions.
  stop_calls = 0;
  EXPECT_FALSE(decode_jpeg(bytes.data(), bytes.size(), raster, &terms));
  EXPECT_EQ(terms.fault, PictureFault::kStopped);
  // Exactly one call: the decode must end at the first true answer, and width 48 shows the header
  // was read before it.
  EXPECT_EQ(stop_calls, 1);
  EXPECT_EQ(terms.width, 48);
  EXPECT_EQ(raster.bytes, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
}

TEST_P(JpegStop, IsAskedAtLeastOncePerRowOtherwise) {
  std::vector<unsigned char> bytes = picture_bytes(GetParam());
  Raster raster;
  DecodeTerms terms;
  terms.stop = never_stop;
  stop_calls = 0;
  ASSERT_TRUE(decode_jpeg(bytes.data(), bytes.size(), raster, &terms));
  EXPECT_EQ(terms.fault, PictureFault::kNone);
  // At least one ask per row of the finished raster.
  EXPECT_GE(stop_calls, raster.height);
}

INSTANTIATE_TEST_SUITE_P(Files, JpegStop,
                         ::testing::Values("baseline.jpg", "progressive.jpg", "multi_scan.jpg",
                                           "arithmetic_progressive.jpg"));

// The slow codings are priced by the file's size: the same small picture,
// padded after its end marker, is refused past 48 MiB when it is progressive
// and past 8 MiB when it is arithmetic-coded; a baseline one is not.
TEST(JpegDecoding, SlowCodingsArePricedByTheirFilesSize) {
  // Each file is padded with zero bytes to padded_to; 48 << 20 is 48 MiB, so each + 1 case sits
  // one byte past its limit.
  const struct {
    const char* file;
    std::size_t padded_to;
    PictureFault fault;
  } cases[] = {
      {"baseline.jpg", (std::size_t{48} << 20) + 1, PictureFault::kNone},
      {"progressive.jpg", std::size_t{48} << 20, PictureFault::kNone},
      {"progressive.jpg", (std::size_t{48} << 20) + 1, PictureFault::kTooCostly},
      {"multi_scan.jpg", (std::size_t{48} << 20) + 1, PictureFault::kTooCostly},
      {"arithmetic.jpg", std::size_t{8} << 20, PictureFault::kNone},
      {"arithmetic.jpg", (std::size_t{8} << 20) + 1, PictureFault::kTooCostly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " padded to " + std::to_string(c.padded_to));
    std::vector<unsigned char> bytes = picture_bytes(c.file);
    ASSERT_FALSE(bytes.empty());
    // Zero bytes added after the file's own end, which change its size but not its picture.
    bytes.resize(c.padded_to, 0);
    Raster raster;
    DecodeTerms terms;
    // decode_jpeg must succeed exactly when no fault is expected.
    EXPECT_EQ(decode_jpeg(bytes.data(), bytes.size(), raster, &terms), c.fault == PictureFault::kNone);
    EXPECT_EQ(terms.fault, c.fault);
  }
}

TEST(JpegDecoding, ReportsTheFilesSizeForAShrunkPicture) {
  std::vector<unsigned char> bytes = picture_bytes("wide_9000x40.jpg");
  Raster raster;
  DecodeTerms terms;
  // Preset to a fault so that kNone afterwards shows a successful decode resets it.
  terms.fault = PictureFault::kDamaged;
  ASSERT_TRUE(decode_jpeg(bytes.data(), bytes.size(), raster, &terms));
  EXPECT_EQ(terms.fault, PictureFault::kNone);
  EXPECT_EQ(terms.width, 9000);
  EXPECT_EQ(terms.height, 40);
  // The raster is 4500 wide, half the file's 9000, while terms keep the file's own width and
  // height.
  EXPECT_EQ(raster.width, 4500);
}

}  // namespace
}  // namespace vorlix
