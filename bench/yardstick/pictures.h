// Picture decoding for the yardstick: JPEG files through libjpeg into RGB
// rows, and 8-bit indexed BMP files into one coverage byte per pixel.
#pragma once

#include <string>
#include <vector>

namespace yardstick {

// Rows from the top of the picture downwards, no gaps between rows.
struct Picture {
  int width = 0;
  int height = 0;
  int components = 0;  // 3: R, G, B; 1: the BMP's index byte
  std::vector<unsigned char> pixels;
};

// Decodes a JPEG file into 24-bit RGB rows.
// Returns false and sets `error` on an unreadable or undecodable file.
bool decode_jpeg(const std::string& path, Picture& picture, std::string& error);

// Reads an uncompressed 8-bit indexed BMP; each pixel becomes its index byte.
// Returns false and sets `error` on an unreadable file or an unsupported header.
bool decode_bmp8(const std::string& path, Picture& picture, std::string& error);

}  // namespace yardstick
