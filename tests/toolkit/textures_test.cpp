// The image loader and the textures, over a recording renderer: what is
// uploaded, what a failed load leaves, that each texture is deleted exactly
// once, and that loading writes nothing anywhere.
#include "toolkit/textures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fixtures.h"
#include "recording_renderer.h"

namespace vorlix {
namespace {

using testing::file_bytes;
using testing::fixture;
using testing::RecordingRenderer;
using testing::TempDir;

// Keeps only the last 48 x 32 x 3 bytes of the PPM, which are its binary RGB rows; counting from
// the end skips a header of any length.
std::vector<unsigned char> reference_rgb() {
  std::vector<unsigned char> ppm = file_bytes(fixture("jpeg/reference.ppm"));
  return {ppm.end() - 48 * 32 * 3, ppm.end()};
}

// The loader hangs under the root and both textures under the loader, so that releasing the root
// reaches every texture.
struct Textures : ::testing::Test {
  RecordingRenderer renderer;
  ORVCTL_Root root;
  MainGraphic loader;
  gTexture24 picture{&loader, renderer};
  gTexture8 sheet{&loader, renderer};
  void SetUp() override {
    Attach(&loader, &root);
    Attach(&picture, &loader);
    Attach(&sheet, &loader);
  }
};

TEST_F(Textures, JpegBecomesAnRgbTextureOfItsDecodedRows) {
  ASSERT_TRUE(picture.Load(fixture("jpeg/reference.jpg").string()));
  EXPECT_EQ(picture.width, 48);
  EXPECT_EQ(picture.height, 32);
  ASSERT_EQ(renderer.made.size(), 1u);
  const testing::MadeTexture& made = renderer.made[0];
  EXPECT_EQ(picture.texture, made.name);
  EXPECT_EQ(made.components, 3);
  EXPECT_EQ(made.width, 48);
  // The whole uploaded raster must equal the reference rows byte for byte, so the pixels reach the
  // renderer unchanged, in RGB order and with no row padding.
  EXPECT_TRUE(made.pixels == reference_rgb());
  EXPECT_EQ(picture.file, fixture("jpeg/reference.jpg").string());
  EXPECT_TRUE(loader.bitmap.bytes.empty()) << "the raster is released once uploaded";
}

TEST_F(Textures, SheetIsWhiteWithTheIndexAsAlphaWhateverThePalette) {
  ASSERT_TRUE(sheet.Load(fixture("bmp/index8.bmp").string()));
  ASSERT_EQ(renderer.made.size(), 1u);
  EXPECT_EQ(renderer.made[0].components, 4);
  // The expected alpha of the first 15 pixels, in pixel order.
  const std::vector<int> alpha = {0, 255, 7, 128, 0, 255, 255, 128, 128, 7, 7, 0, 0, 255, 128};
  std::vector<int> seen_alpha;
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    const unsigned char* p = &sheet.pixels[4 * i];
    // The AND of the three channels is 255 only when red, green and blue are each 255.
    EXPECT_EQ(p[0] & p[1] & p[2], 255);
    seen_alpha.push_back(p[3]);
  }
  EXPECT_EQ(seen_alpha, alpha);
}

TEST_F(Textures, ReloadAndTeardownDeleteEachTextureOnce) {
  ASSERT_TRUE(picture.Load(fixture("jpeg/reference.jpg").string()));
  ASSERT_TRUE(picture.Load(fixture("jpeg/progressive.jpg").string()));
  ASSERT_TRUE(sheet.Load(fixture("bmp/index8.bmp").string()));
  // The recording renderer names textures 1, 2, 3 in creation order: reloading the picture drops 1
  // for 2, and the sheet takes 3.
  EXPECT_EQ(renderer.deleted, std::vector<std::uint32_t>{1});
  root.Release(false);
  std::multiset<std::uint32_t> deleted(renderer.deleted.begin(), renderer.deleted.end());
  // A multiset, so a texture deleted twice would show up as a duplicate.
  EXPECT_EQ(deleted, (std::multiset<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(picture.texture, 0u);
  EXPECT_TRUE(picture.file.empty());
  EXPECT_EQ(sheet.pixels, nullptr);
}

TEST_F(Textures, FailedLoadLeavesTheTextureAsItWas) {
  ASSERT_TRUE(picture.Load(fixture("jpeg/reference.jpg").string()));
  ASSERT_TRUE(sheet.Load(fixture("bmp/index8.bmp").string()));
  const unsigned char* sheet_pixels = sheet.pixels.get();
  // Covers a missing file, cut-off and damaged data, a huge image, a BMP handed to the JPEG loader
  // and a folder in place of a file.
  for (const char* file : {"jpeg/missing.jpg", "jpeg/truncated.jpg", "jpeg/corrupt_scan.jpg",
                           "jpeg/huge.jpg", "bmp/index8.bmp", "jpeg"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(picture.Load(fixture(file).string()));
    EXPECT_EQ(picture.texture, 1u);
    EXPECT_EQ(picture.file, fixture("jpeg/reference.jpg").string());
    EXPECT_EQ(picture.width, 48);
  }
  for (const char* file : {"bmp/missing.bmp", "bmp/truncated_pixels.bmp", "jpeg/reference.jpg"})
    EXPECT_FALSE(sheet.Load(fixture(file).string())) << file;
  EXPECT_EQ(sheet.texture, 2u);
  EXPECT_EQ(sheet.pixels.get(), sheet_pixels);
  // Only the two first loads ever built a texture, and the failed loads deleted none.
  EXPECT_EQ(renderer.made.size(), 2u);
  EXPECT_TRUE(renderer.deleted.empty());
}

// Unlike a decoding failure, a renderer that refuses the texture costs the old one: texture 1 is
// deleted and nothing takes its place.
TEST_F(Textures, TextureThatCannotBeBuiltLeavesNoImage) {
  ASSERT_TRUE(picture.Load(fixture("jpeg/reference.jpg").string()));
  renderer.fail_textures = true;
  EXPECT_FALSE(picture.Load(fixture("jpeg/progressive.jpg").string()));
  EXPECT_EQ(picture.texture, 0u);
  EXPECT_TRUE(picture.file.empty());
  EXPECT_EQ(renderer.deleted, std::vector<std::uint32_t>{1});
}

TEST_F(Textures, PathsMayUseBackslashes) {
  // The file name is joined to the folder with a backslash instead of the platform separator.
  std::string path = fixture("jpeg").string() + "\\reference.jpg";
  EXPECT_TRUE(picture.Load(path));
}

// Changes the working folder for the life of the object.
class WorkingFolder {
 public:
  // The old folder is saved before the change, so the destructor can go back to it.
  explicit WorkingFolder(const std::filesystem::path& to) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(to);
  }
  ~WorkingFolder() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

// Files named like possible scratch files already hold the user's bytes, and loading must neither
// overwrite them nor add new files.
TEST_F(Textures, LoadingWritesNothingAndKeepsTheUsersFiles) {
  TempDir dir;
  const std::vector<unsigned char> mine = {'m', 'i', 'n', 'e'};
  testing::write_bytes(dir.path() / "~test.jpg", mine);
  testing::write_bytes(dir.path() / "~test.bmp", mine);
  std::filesystem::copy_file(fixture("jpeg/reference.jpg"), dir.path() / "pic.jpg");
  std::filesystem::copy_file(fixture("bmp/index8.bmp"), dir.path() / "font.bmp");
  {
    // The relative names below are looked up in the temporary folder until this scope ends.
    WorkingFolder inside(dir.path());
    EXPECT_TRUE(picture.Load("pic.jpg"));
    EXPECT_TRUE(sheet.Load("font.bmp"));
    EXPECT_FALSE(picture.Load("absent.jpg"));
  }
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.insert(entry.path().filename().string());
  // Exactly the four files written above, so a load that left a file behind would fail this check.
  EXPECT_EQ(names, (std::set<std::string>{"~test.jpg", "~test.bmp", "pic.jpg", "font.bmp"}));
  EXPECT_EQ(file_bytes(dir.path() / "~test.jpg"), mine);
  EXPECT_EQ(file_bytes(dir.path() / "~test.bmp"), mine);
}

}  // namespace
}  // namespace vorlix
