// The toolkit's per-frame and per-load work: laying out and drawing the
// introduction text, decoding a 640 x 480 JPEG, loading and measuring a
// font sheet. Drawing goes to a renderer that only counts quads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <jpeglib.h>

#include "config/settings.h"
#include "toolkit/jpeg_decoder.h"
#include "toolkit/text_widget.h"

namespace vorlix {
namespace {

// Times the toolkit's per-frame and per-load work with Google Benchmark, drawing into a renderer
// that only counts draw_quad calls and keeps no GPU state. Widgets wires one host, font sheet,
// font and introduction text widget over that renderer. The text benchmarks lay out or draw the
// style set's intro text. The picture and sheet benchmarks build their input bytes before the
// timed loop, so only decoding or loading is measured.
class CountingRenderer final : public Renderer {
 public:
  void bind_texture(std::uint32_t) override {}
  void set_color(Rgba) override {}
  void draw_quad(const Vertex (&)[4]) override { ++quads; }
  void set_blending(bool) override {}
  std::uint32_t create_texture(const unsigned char*, int, int, int) override { return 1; }
  void delete_texture(std::uint32_t) override {}
  long quads = 0;
};

// A font with proportional metrics like a real sheet's: 3 to 9 pixels wide.
struct Widgets {
  CountingRenderer renderer;
  UiState state;
  UiHost host{renderer, state, 640, 352};
  MainGraphic loader;
  gTexture8 sheet{&loader, renderer};
  gFont font{&sheet, renderer};
  StyleSet styles;
  wText intro{host, &font, true};

  Widgets() {
    // Widths cycle through 3..9 pixels: glyph 0 is 3 wide, glyph 6 is 9 wide, glyph 7 is 3 again.
    for (int c = 0; c < 256; ++c) font.glyph_width[c] = float(3 + c % 7);
    font.line_height = 13;
    intro.x = 330, intro.y = 48, intro.width = 300, intro.visible = true;
    intro.primary.shadow_dx = intro.primary.shadow_dy = 2;
  }
};

void BM_MeasureIntroText(benchmark::State& state) {
  Widgets w;
  for (auto _ : state) {
    // Setting the text each iteration redoes the layout; reading height keeps that work from being
    // optimised away.
    w.intro.SetText(w.styles.txt_intro.text);
    benchmark::DoNotOptimize(w.intro.height);
  }
}
BENCHMARK(BM_MeasureIntroText);

void BM_DrawIntroText(benchmark::State& state) {
  Widgets w;
  w.intro.SetText(w.styles.txt_intro.text);
  for (auto _ : state) w.intro.Draw();
  // The renderer's counter adds up over every iteration and is never reset, so dividing by the
  // iteration count gives quads per Draw.
  state.counters["quads"] = benchmark::Counter(double(w.renderer.quads) / double(state.iterations()));
}
BENCHMARK(BM_DrawIntroText);

// A 640 x 480 picture of smooth gradients, encoded at quality 90.
std::vector<unsigned char> encode_picture() {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = 640, info.image_height = 480, info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(640 * 3);
  while (info.next_scanline < 480) {
    for (int x = 0; x < 640; ++x) {
      // Red rises across the row (x 320 gives 127), green rises down the rows, and the XOR term
      // adds fine detail so the picture does not compress trivially.
      row[3 * x] = x * 255 / 639;
      row[3 * x + 1] = info.next_scanline * 255 / 479;
      row[3 * x + 2] = (x ^ info.next_scanline) & 0xFF;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // jpeg_mem_dest allocated the output with malloc because out started null, so the bytes are
  // copied out and then freed here.
  std::vector<unsigned char> bytes(out, out + size);
  std::free(out);
  return bytes;
}

void BM_DecodeJpeg640x480(benchmark::State& state) {
  std::vector<unsigned char> jpeg = encode_picture();
  Raster raster;
  for (auto _ : state) {
    bool ok = decode_jpeg(jpeg.data(), jpeg.size(), raster);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_DecodeJpeg640x480)->Unit(benchmark::kMillisecond);

// The bytes of a 256 x 256 8-bit BMP with a glyph-like block in every cell.
std::vector<unsigned char> sheet_bmp() {
  std::vector<unsigned char> out = {'B', 'M'};
  auto put = [&out](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back((v >> (8 * i)) & 0xFF);
  };
  // The 14-byte file header, the 40-byte info header and a 256-entry palette of 4 bytes each come
  // to 1078; 256-byte rows need no padding.
  const std::uint32_t offset = 14 + 40 + 1024;
  put(offset + 65536, 4), put(0, 4), put(offset, 4);
  // Positive height means bottom-up rows, with 1 plane, 8 bits, no compression and 65536 bytes of
  // pixels.
  put(40, 4), put(256, 4), put(256, 4), put(1, 2), put(8, 2), put(0, 4), put(65536, 4);
  put(0, 4), put(0, 4), put(256, 4), put(0, 4);
  for (int i = 0; i < 256; ++i) put(i * 0x010101u, 4);
  for (int y = 255; y >= 0; --y)
    for (int x = 0; x < 256; ++x) {
      // In each 16x16 cell the block spans rows 3..12 and columns 2..2+width-1, where width is the
      // cell column mod 12, so cell columns 0 and 12 stay empty.
      int k = x % 16, j = y % 16, width = (x / 16) % 12;
      out.push_back(k >= 2 && k < 2 + width && j >= 3 && j < 13 ? 255 : 0);
    }
  return out;
}

void BM_LoadFontSheet(benchmark::State& state) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "vorlix-bench-sheet.bmp";
  std::vector<unsigned char> bytes = sheet_bmp();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  Widgets w;
  // Each iteration rereads the file written above.
  for (auto _ : state) benchmark::DoNotOptimize(w.font.Load(path.string()));
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadFontSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlix

BENCHMARK_MAIN();
