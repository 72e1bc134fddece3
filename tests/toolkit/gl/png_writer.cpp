/*
 * Builds a PNG without a compression library: each RGBA row gets a leading filter byte of zero,
 * the rows go into one zlib stream of stored deflate blocks, and that stream sits between a header
 * chunk and an empty end chunk after the signature. chunk frames every chunk with its length and
 * CRC, and put32 writes every multi-byte field big-endian.
 */
#include "gl/png_writer.h"

#include <array>
#include <fstream>
#include <string>

namespace vorlix::testing {

namespace {

std::uint32_t crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverting before and after lets the default crc of 0 start a fresh checksum and lets an
  // earlier result be passed back in to continue it.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}

void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& body) {
  put32(out, std::uint32_t(body.size()));
  std::vector<unsigned char> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  // The CRC covers the type and body but not the length.
  put32(out, crc32(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<unsigned char> zlib_stored(const std::vector<unsigned char>& raw) {
  std::vector<unsigned char> z = {0x78, 0x01};
  std::uint32_t a = 1, b = 0;
  // Adler-32 of the uncompressed bytes, which the zlib stream ends with, big-endian.
  for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  std::size_t at = 0;
  // A do-while, so empty input still gives one final empty block; 100000 bytes give blocks of
  // 65535 and 34465, and only the last is marked final.
  do {
    std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(n & 0xFF), z.push_back(n >> 8);
    z.push_back(~n & 0xFF), z.push_back((~n >> 8) & 0xFF);
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
  } while (at < raw.size());
  put32(z, b << 16 | a);
  return z;
}

}  // namespace

bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<unsigned char>& rgba) {
  // rgba must hold width * height * 4 bytes; each row is copied behind its own zero filter byte.
  std::vector<unsigned char> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), rgba.begin() + std::size_t(y) * width * 4,
               rgba.begin() + std::size_t(y + 1) * width * 4);
  }
  std::vector<unsigned char> header;
  put32(header, std::uint32_t(width));
  put32(header, std::uint32_t(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", zlib_stored(raw));
  chunk(out, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  // False when the file could not be opened or the write failed.
  return bool(file);
}

}  // namespace vorlix::testing
