// A minimal PNG writer (RGBA, uncompressed deflate blocks), so that test
// read-backs can be saved and looked at.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vorlix::testing {

// Writes width x height RGBA pixels, rows from the top. False on I/O error.
bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<unsigned char>& rgba);

}  // namespace vorlix::testing
