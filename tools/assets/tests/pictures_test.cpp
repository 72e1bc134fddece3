#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

namespace fs = std::filesystem;

const fs::path kData = VORLIX_DATA_DIR;

// ** reading

struct JpegSize {
  int width = 0, height = 0, components = 0;
};

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void jump_out(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// A warning (a truncated file among them) fails the picture too.
void jump_out_on_warning(j_common_ptr info, int level) {
  if (level < 0) jump_out(info);
}

// Decodes every row into `row`; libjpeg's errors jump out of it.
JpegSize decode_rows(jpeg_decompress_struct& info, std::vector<JSAMPLE>& row) {
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  row.resize(static_cast<std::size_t>(info.output_width) * info.output_components);
  JSAMPROW rows[1] = {row.data()};
  while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
  jpeg_finish_decompress(&info);
  return {static_cast<int>(info.output_width), static_cast<int>(info.output_height),
          info.output_components};
}

// The size of a JPEG file after decoding every row; nullopt when the file
// cannot be opened or does not decode.
std::optional<JpegSize> decoded_size(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  jpeg_decompress_struct info;
  JpegError error;
  std::vector<JSAMPLE> row;  // outside the jump's reach, freed on every path
  std::optional<JpegSize> size;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jump_out;
  error.manager.emit_message = jump_out_on_warning;
  if (setjmp(error.jump) == 0) {
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    size = decode_rows(info, row);
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return size;
}

struct ListedCreature {
  int line = 0;
  std::string picture, emoji, glow, backdrop, faces;
};

std::vector<ListedCreature> read_creature_list() {
  std::ifstream in(VORLIX_CREATURE_LIST);
  std::vector<ListedCreature> list;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::istringstream fields(text);
    ListedCreature c;
    c.line = line;
    if (!(fields >> c.picture) || c.picture[0] == '#') continue;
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
    ASSERT_TRUE(size) << "missing or not a JPEG";
    EXPECT_EQ(size->width, p.width);
    EXPECT_EQ(size->height, p.height);
    EXPECT_EQ(size->components, 3);
  }
}

TEST(AssetPictures, EveryListedCreatureHasItsPictureAndNothingElseIsThere) {
  const std::vector<ListedCreature> list = read_creature_list();
  ASSERT_GE(list.size(), 40u);
  const std::regex name("[a-z0-9]+"), colour("#[0-9a-fA-F]{6}"), faces("[lrf]");
  std::set<std::string> listed;
  for (const ListedCreature& c : list) {
    SCOPED_TRACE("creatures.txt line " + std::to_string(c.line));
    EXPECT_TRUE(std::regex_match(c.picture, name)) << c.picture;
    EXPECT_FALSE(c.emoji.empty());
    EXPECT_TRUE(std::regex_match(c.glow, colour)) << c.glow;
    EXPECT_TRUE(std::regex_match(c.backdrop, colour)) << c.backdrop;
    EXPECT_TRUE(std::regex_match(c.faces, faces)) << c.faces;
    EXPECT_TRUE(listed.insert(c.picture + ".jpg").second) << "listed twice: " << c.picture;
    const std::optional<JpegSize> size = decoded_size(kData / "pictures" / (c.picture + ".jpg"));
    ASSERT_TRUE(size) << "no decodable picture for " << c.picture;
    EXPECT_EQ(size->width, 512);
    EXPECT_EQ(size->height, 512);
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(kData / "pictures"))
    EXPECT_TRUE(listed.count(entry.path().filename().string()))
        << "not in the list: " << entry.path();
}

}  // namespace
