// The levels of a mipmapped texture made on the CPU, pixel for pixel as the
// desktop's GLU (gluBuild2DMipmaps of Mesa's GLU 9) makes them for 8-bit
// pixels: a picture whose sides are not powers of two is first box-filtered
// to the nearest powers of two, then every level halves the one before with
// a 2x2 (or, once a side is 1, a 2x1) average, down to 1 x 1. So a renderer
// that uploads the levels itself (OpenGL ES 2 and WebGL 1 have no GLU, and
// want power-of-two sides for mipmaps) shows the same texels. No OpenGL here.
#pragma once

#include <cstddef>
#include <vector>

namespace vorlix {

// One level: width x height RGBA pixels, rows in the order given, no gaps.
struct MipLevel {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// The power of two GLU takes for a side of `side` pixels (at least 1): the
// highest one not above it, or the next one up when the side's two leading
// bits are both set (3 -> 4, 5 -> 4, 6 -> 8, 640 -> 512, 768 -> 1024).
int nearest_power_of_two(int side);

// The size of level 0 for a picture of width x height where no side may
// exceed max_side (a power of two): both sides' nearest powers of two,
// halved together (each down to 1) while one of them is too long.
struct LevelSize {
  int width, height;
};
LevelSize first_level_size(int width, int height, int max_side);

// Level 0 of size `size` from width x height pixels of `components` bytes
// (3: RGB, 4: RGBA; RGB pixels get alpha 255), rows without gaps: the pixels
// as they are when the sizes agree, else box-filtered to `size`. The pixels
// must hold width * height * components bytes. Throws std::bad_alloc when
// memory runs out.
MipLevel first_level(const unsigned char* pixels, int width, int height, int components, LevelSize size);

// The level after `level`: each side halved (a side of 1 stays 1). `level`
// must be larger than 1 x 1, its sides powers of two (as first_level makes
// them). Throws std::bad_alloc when memory runs out.
MipLevel next_level(const MipLevel& level);

}  // namespace vorlix
