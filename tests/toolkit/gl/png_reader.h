// Reading a PNG file back through libpng, for tests of saved pictures.
#pragma once

#include <filesystem>
#include <vector>

namespace vorlix::testing {

struct PngPicture {
  int width = 0, height = 0;  // 0 when the file could not be read
  std::vector<unsigned char> rgb;  // rows from the top, 3 bytes a pixel
};

// The picture of a PNG file; an empty one when it is not a readable PNG.
PngPicture read_png(const std::filesystem::path& file);

}  // namespace vorlix::testing
