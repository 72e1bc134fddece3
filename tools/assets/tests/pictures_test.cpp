/*
 * Checks the game's picture assets on disk: interface JPEGs at fixed power-of-two sizes, one 512 x
 * 512 JPEG for each entry of the creature list and nothing unlisted beside them, and PNG icons
 * with an alpha channel at a fixed set of sizes. JPEGs are decoded completely with libjpeg, whose
 * fatal errors and warnings are turned into a longjmp back to decoded_size so that a bad file
 * yields nullopt instead of ending the process. PNGs are judged only by their signature and IHDR
 * header, read by hand. The creature list is parsed into whitespace-separated fields and validated
 * with regular expressions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

namespace fs = std::filesystem;

// Roots of the checked trees, taken from the VORLIX_DATA_DIR and VORLIX_ICON_DIR macros.
const fs::path kData = VORLIX_DATA_DIR;
const fs::path kIcons = VORLIX_ICON_DIR;

// ** reading

struct JpegSize {
  // components is the number of samples per decoded pixel; the interface check expects 3.
  int width = 0, height = 0, components = 0;
};

// manager must stay the first member: libjpeg hands back a pointer to it as info->err, and
// jump_out turns that pointer into the whole JpegError to reach jump.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Installed as error_exit, which libjpeg requires not to return; the jump lands at the setjmp in
// decoded_size with value 1 and skips the rest of the decoding.
[[noreturn]] void jump_out(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// A warning (a truncated file among them) fails the picture too.
void jump_out_on_warning(j_common_ptr info, int level) {
  // libjpeg passes level -1 for warnings and 0 or more for trace messages, so trace messages are
  // dropped silently and only warnings abort.
  if (level < 0) jump_out(info);
}

// Decodes every row into `row`; libjpeg's errors jump out of it.
JpegSize decode_rows(jpeg_decompress_struct& info, std::vector<JSAMPLE>& row) {
  // With TRUE, a file that holds tables but no image is reported as an error, so it jumps out.
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  // One scanline's worth of samples; for backgr.jpg that is 2048 x 3 = 6144 bytes.
  row.resize(static_cast<std::size_t>(info.output_width) * info.output_components);
  // A single row pointer: every scanline overwrites the same buffer, because only the final size
  // matters.
  JSAMPROW rows[1] = {row.data()};
  while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
  // Finishing after the last row lets errors raised while closing the stream still jump out before
  // any size is returned.
  jpeg_finish_decompress(&info);
  return {static_cast<int>(info.output_width), static_cast<int>(info.output_height),
          info.output_components};
}

// The size of a JPEG file after decoding every row; nullopt when the file
// cannot be opened or does not decode.
std::optional<JpegSize> decoded_size(const fs::path& path) {
  // Binary mode, so no byte translation happens on platforms that distinguish text files.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  jpeg_decompress_struct info;
  JpegError error;
  std::vector<JSAMPLE> row;  // outside the jump's reach, freed on every path
  // Stays nullopt unless decode_rows returns normally, so any jump leaves the result empty.
  std::optional<JpegSize> size;
  // jpeg_std_error fills in every default hook first; the two overrides must follow it or they
  // would be overwritten.
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jump_out;
  error.manager.emit_message = jump_out_on_warning;
  // setjmp returns 0 on the first pass and 1 after jump_out, which goes straight to the cleanup
  // below.
  if (setjmp(error.jump) == 0) {
    // Creating the decompressor inside the guarded block means an error during creation also jumps
    // out.
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    size = decode_rows(info, row);
  }
  // Runs on both the success path and the jump path, releasing libjpeg's state before the file is
  // closed.
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return size;
}

struct PngHeader {
  std::uint32_t width = 0, height = 0;
  int bit_depth = 0, colour_type = 0;
};

// Reads a 4-byte big-endian field; for example, bytes 00 00 00 0D give 13, the IHDR length.
std::uint32_t big_endian(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// The image header of a PNG file: the signature, then the IHDR chunk, which
// must come first. nullopt when the file is missing, short or not a PNG.
std::optional<PngHeader> png_header(const fs::path& path) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::ifstream in(path, std::ios::binary);
  // Only the first ten of IHDR's data bytes are needed: width, height, bit depth and colour type.
  std::array<unsigned char, 26> head{};  // signature, length, type, 13 bytes of data
  // A missing file leaves the stream failed and a file under 26 bytes fails the read, so both
  // return nullopt.
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  // The length field must be 13 and the chunk type IHDR, the fixed first chunk.
  if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) ||
      big_endian(&head[8]) != 13 || std::string(&head[12], &head[16]) != "IHDR")
    return std::nullopt;
  // Width at offset 16, height at 20, bit depth at 24 and colour type at 25.
  return PngHeader{big_endian(&head[16]), big_endian(&head[20]), head[24], head[25]};
}

// line is the 1-based line of the list file, kept for the failure trace; the remaining members are
// the first five whitespace-separated fields of that line.
struct ListedCreature {
  int line = 0;
  std::string picture, emoji, glow, backdrop, faces;
};

std::vector<ListedCreature> read_creature_list() {
  // If the list cannot be opened, getline fails at once and the list is empty, which the test's
  // minimum-size assertion then catches.
  std::ifstream in(VORLIX_CREATURE_LIST);
  std::vector<ListedCreature> list;
  std::string text;
  // Comment and blank lines still advance line, so the numbers match the file.
  for (int line = 1; std::getline(in, text); ++line) {
    std::istringstream fields(text);
    ListedCreature c;
    c.line = line;
    // A line with no field, or whose first field starts with #, is skipped; picture is non-empty
    // here, so indexing [0] is in range.
    if (!(fields >> c.picture) || c.picture[0] == '#') continue;
    // Missing fields stay empty and fail the regex checks later; fields beyond the fifth are
    // ignored.
    fields >> c.emoji >> c.glow >> c.backdrop >> c.faces;
    list.push_back(c);
  }
  return list;
}

// ** checks

TEST(AssetPictures, InterfacePicturesDecodeAtTheirPowerOfTwoSizes) {
  struct Expected {
    const char* file;
    int width, height;
  };
  const Expected pictures[] = {{"backgr.jpg", 2048, 1024}, {"wincapt.jpg", 2048, 128},
                               {"screen.jpg", 512, 512},   {"terminal.jpg", 512, 512},
                               {"xz.jpg", 512, 512}};
  for (const Expected& p : pictures) {
    SCOPED_TRACE(p.file);
    const std::optional<JpegSize> size = decoded_size(kData / "intf_gfx" / p.file);
    // ASSERT returns from the whole test, so the remaining pictures go unchecked after the first
    // missing one.
    ASSERT_TRUE(size) << "missing or not a JPEG";
    EXPECT_EQ(size->width, p.width);
    EXPECT_EQ(size->height, p.height);
    EXPECT_EQ(size->components, 3);
  }
}

TEST(AssetPictures, EveryListedCreatureHasItsPictureAndNothingElseIsThere) {
  const std::vector<ListedCreature> list = read_creature_list();
  // The list must hold at least 39 creatures.
  ASSERT_GE(list.size(), 39u);
  // Picture names are lowercase letters and digits, colours are # followed by six hex digits, and
  // faces is one letter among l, r and f.
  const std::regex name("[a-z0-9]+"), colour("#[0-9a-fA-F]{6}"), faces("[lrf]");
  std::set<std::string> listed;
  for (const ListedCreature& c : list) {
    SCOPED_TRACE("creatures.txt line " + std::to_string(c.line));
    EXPECT_TRUE(std::regex_match(c.picture, name)) << c.picture;
    EXPECT_FALSE(c.emoji.empty());
    EXPECT_TRUE(std::regex_match(c.glow, colour)) << c.glow;
    EXPECT_TRUE(std::regex_match(c.backdrop, colour)) << c.backdrop;
    EXPECT_TRUE(std::regex_match(c.faces, faces)) << c.faces;
    // insert reports false for a name already seen; the set also drives the directory check below.
    EXPECT_TRUE(listed.insert(c.picture + ".jpg").second) << "listed twice: " << c.picture;
    const std::optional<JpegSize> size = decoded_size(kData / "pictures" / (c.picture + ".jpg"));
    ASSERT_TRUE(size) << "no decodable picture for " << c.picture;
    EXPECT_EQ(size->width, 512);
    EXPECT_EQ(size->height, 512);
  }
  // Every directory entry, including subdirectories and stray files, must be a listed picture.
  for (const fs::directory_entry& entry : fs::directory_iterator(kData / "pictures"))
    EXPECT_TRUE(listed.count(entry.path().filename().string()))
        << "not in the list: " << entry.path();
}

TEST(AssetPictures, IconSizesArePngsWithAlphaAndNothingElseIsThere) {
  const std::set<std::string> sizes = {"512", "256", "128", "64", "48"};
  for (const std::string& size : sizes) {
    SCOPED_TRACE(size + ".png");
    const std::optional<PngHeader> header = png_header(kIcons / (size + ".png"));
    ASSERT_TRUE(header) << "missing or not a PNG";
    // The file name gives the expected side, so 48.png must be 48 x 48.
    EXPECT_EQ(header->width, std::stoul(size));
    EXPECT_EQ(header->height, std::stoul(size));
    // Grey or true colour with alpha: desktops draw the badge's rounded
    // corners and shadow over their own backgrounds.
    EXPECT_TRUE(header->colour_type == 6 || header->colour_type == 4) << header->colour_type;
    // Eight bits per sample.
    EXPECT_EQ(header->bit_depth, 8);
  }
  // Anything that is not a .png whose stem is one of the sizes fails, for example 32.png or
  // 512.svg.
  for (const fs::directory_entry& entry : fs::directory_iterator(kIcons))
    EXPECT_TRUE(entry.path().extension() == ".png" && sizes.count(entry.path().stem().string()))
        << "not an icon size: " << entry.path();
}

}  // namespace
