#include "config/byte_stream.h"

#include <cstdio>
#include <memory>

namespace vorlix {

std::optional<std::vector<unsigned char>> read_file_bytes(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  std::vector<unsigned char> bytes;
  unsigned char chunk[16384];
  for (;;) {
    std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got < sizeof chunk) break;  // end of file or a read error: stop either way
  }
  return bytes;
}

}  // namespace vorlix
