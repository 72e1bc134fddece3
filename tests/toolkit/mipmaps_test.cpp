// The CPU mipmap levels: the sizes GLU picks and the rounding of its
// halving. That every level equals GLU's own, texel for texel, is checked
// against the real gluBuild2DMipmaps in gl/mipmaps_gl_test.cpp.
#include "toolkit/mipmaps.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlix {
namespace {

TEST(Mipmaps, SidesGoToTheNearestPowerOfTwoAsGluRoundsThem) {
  const struct {
    int side, power;
  } cases[] = {{1, 1}, {2, 2}, {3, 4}, {5, 4}, {6, 8}, {7, 8}, {11, 8}, {12, 16}, {48, 64}, {352, 256},
               {640, 512}, {767, 512}, {768, 1024}, {1024, 1024}, {1500, 1024}, {1536, 2048}};
  for (const auto& c : cases) EXPECT_EQ(nearest_power_of_two(c.side), c.power) << "side " << c.side;
}

TEST(Mipmaps, FirstLevelIsHalvedOnBothSidesUntilItFits) {
  const struct {
    int width, height, max_side;
    LevelSize expected;
  } cases[] = {{640, 352, 2048, {512, 256}},  {4096, 64, 2048, {2048, 32}}, {4096, 1, 1024, {1024, 1}},
               {3000, 3000, 1024, {1024, 1024}}, {1, 1, 1, {1, 1}}};
  for (const auto& c : cases) {
    const LevelSize size = first_level_size(c.width, c.height, c.max_side);
    EXPECT_EQ(size.width, c.expected.width) << c.width << "x" << c.height << " within " << c.max_side;
    EXPECT_EQ(size.height, c.expected.height) << c.width << "x" << c.height << " within " << c.max_side;
  }
}

// A 2 x 2 block averages rounded to nearest; a row or column of two, once a
// side is 1, averages rounded down.
TEST(Mipmaps, HalvingRoundsAsGluDoes) {
  const MipLevel square{2, 2, {0, 1, 255, 10, /**/ 1, 1, 255, 10, /**/ 0, 1, 255, 11, /**/ 1, 2, 254, 11}};
  const MipLevel one = next_level(square);
  ASSERT_EQ(one.width, 1);
  ASSERT_EQ(one.height, 1);
  EXPECT_EQ(one.rgba, (std::vector<unsigned char>{1, 1, 255, 11}));  // (2+2)/4, (5+2)/4, (1019+2)/4, (42+2)/4

  const MipLevel row{2, 1, {0, 3, 255, 1, /**/ 1, 4, 254, 2}};
  EXPECT_EQ(next_level(row).rgba, (std::vector<unsigned char>{0, 3, 254, 1}));
  const MipLevel column{1, 4, {9, 9, 9, 9, /**/ 10, 10, 10, 10, /**/ 0, 0, 0, 0, /**/ 255, 255, 255, 255}};
  const MipLevel halved = next_level(column);
  EXPECT_EQ(halved.width, 1);
  EXPECT_EQ(halved.height, 2);
  EXPECT_EQ(halved.rgba, (std::vector<unsigned char>{9, 9, 9, 9, 127, 127, 127, 127}));
}

TEST(Mipmaps, PowerOfTwoPicturesAreKeptAsTheyAreWithOpaqueAlphaForRgb) {
  const unsigned char rgb[] = {1, 2, 3, 4, 5, 6};
  const MipLevel level = first_level(rgb, 2, 1, 3, {2, 1});
  EXPECT_EQ(level.rgba, (std::vector<unsigned char>{1, 2, 3, 255, 4, 5, 6, 255}));
  const unsigned char rgba[] = {1, 2, 3, 4};
  EXPECT_EQ(first_level(rgba, 1, 1, 4, {1, 1}).rgba, (std::vector<unsigned char>{1, 2, 3, 4}));
}

// A box filter keeps a flat colour flat, whatever the ratio of the sizes,
// up or down; but where the rows keep their number (the ratio of the
// heights is exactly 1), GLU's guard against reading past the last row
// leaves that row black, and so must the copy of its filter.
TEST(Mipmaps, ScalingKeepsAFlatColourButForGlusBlackLastRow) {
  const struct {
    int width, height;
    bool black_last_row;
  } cases[] = {{5, 3, false}, {640, 352, false}, {3, 7, false}, {1, 5, false}, {48, 32, true}, {7, 1, true}};
  for (const auto& c : cases) {
    std::vector<unsigned char> rgb(std::size_t(c.width) * c.height * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200, rgb[i + 1] = 100, rgb[i + 2] = 0;
    const LevelSize size{nearest_power_of_two(c.width), nearest_power_of_two(c.height)};
    const MipLevel level = first_level(rgb.data(), c.width, c.height, 3, size);
    ASSERT_EQ(level.rgba.size(), std::size_t(size.width) * size.height * 4);
    int worst = 0, black = 0;
    for (std::size_t i = 0; i < level.rgba.size(); i += 4) {
      const bool last_row = i / 4 >= std::size_t(size.width) * (size.height - 1);
      EXPECT_EQ(level.rgba[i + 3], 255) << "an RGB picture stays opaque";
      if (c.black_last_row && last_row) {
        black += level.rgba[i] == 0 && level.rgba[i + 1] == 0;
        continue;
      }
      // The mean is truncated, as GLU truncates it: a level below at most.
      worst = std::max({worst, std::abs(level.rgba[i] - 200), std::abs(level.rgba[i + 1] - 100),
                        int(level.rgba[i + 2])});
    }
    EXPECT_LE(worst, 1) << c.width << "x" << c.height;
    EXPECT_EQ(black, c.black_last_row ? size.width : 0) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace vorlix
