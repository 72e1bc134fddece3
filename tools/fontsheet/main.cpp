// vorlix-fontsheet: renders the interface's font sheet.
//
//   vorlix-fontsheet [--font FILE] OUTPUT.bmp
//
// Renders a bold sans-serif TrueType font at 14 pixels into a 256 x 256
// 8-bit BMP, one glyph per Windows-1251 byte in its 16 x 16 cell, and prints
// the glyphs that had to be narrowed or have their mark lowered to fit.
// Exit codes: 0 written, 1 a glyph is missing or does not fit, 2 usage or I/O.
#include <cstdio>
#include <string>
#include <string_view>

#include "bmp_writer.h"
#include "rasterizer.h"
#include "sheet_builder.h"

namespace {

using namespace vorlix::fontsheet;

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kPixelSize = 14;

struct Options {
  std::string font = kDefaultFont;
  std::string output;
};

bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--font" && i + 1 < argc)
      options.font = argv[++i];
    else if (!arg.starts_with("-") && options.output.empty())
      options.output = arg;
    else
      return false;
  }
  return !options.output.empty();
}

void print_adjustments(const BuildResult& result) {
  for (const Adjustment& a : result.adjustments) {
    std::printf("byte 0x%02X:", a.code);
    if (a.pixel_width != kPixelSize) std::printf(" narrowed to %d/%d", a.pixel_width, kPixelSize);
    if (a.gap_rows_removed > 0) std::printf(" mark lowered by %d", a.gap_rows_removed);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_options(argc, argv, options)) {
    std::fprintf(stderr, "usage: vorlix-fontsheet [--font FILE] OUTPUT.bmp\n");
    return 2;
  }
  Rasterizer rasterizer(options.font, kPixelSize);
  if (!rasterizer.ok()) {
    std::fprintf(stderr, "vorlix-fontsheet: %s\n", rasterizer.error().c_str());
    return 2;
  }
  Sheet sheet;
  const BuildResult result = build_sheet(
      [&](char32_t cp, int width) { return rasterizer.render(cp, width); }, kPixelSize, sheet);
  if (!result.ok) {
    std::fprintf(stderr, "vorlix-fontsheet: %s\n", result.error.c_str());
    return 1;
  }
  print_adjustments(result);
  if (!write_file(options.output, encode_indexed_bmp(sheet))) {
    std::fprintf(stderr, "vorlix-fontsheet: cannot write %s\n", options.output.c_str());
    return 2;
  }
  return 0;
}
