// A renderer that records what the toolkit draws, for tests without a display.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/renderer.h"

namespace vorlix::testing {

// One drawn quad with the state it was drawn in.
struct DrawnQuad {
  Vertex corners[4];
  Rgba color;
  std::uint32_t texture;
  bool blending;
};

// One texture made through create_texture.
struct MadeTexture {
  std::uint32_t name;
  int width, height, components;
  std::vector<unsigned char> pixels;
};

class RecordingRenderer final : public Renderer {
 public:
  void bind_texture(std::uint32_t texture) override { bound = texture; }
  void set_color(Rgba c) override { color = c; }
  void draw_quad(const Vertex (&c)[4]) override {
    quads.push_back({{c[0], c[1], c[2], c[3]}, color, bound, blending});
  }
  void set_blending(bool on) override {
    blending = on;
    blend_switches.push_back(on);
  }
  std::uint32_t create_texture(const unsigned char* pixels, int width, int height,
                               int components) override {
    if (fail_textures) return 0;
    std::uint32_t name = next_name++;
    made.push_back({name, width, height, components,
                    std::vector<unsigned char>(pixels, pixels + std::size_t(width) * height * components)});
    return name;
  }
  void delete_texture(std::uint32_t texture) override { deleted.push_back(texture); }

  std::uint32_t bound = 0;
  Rgba color{0, 0, 0, 0};
  bool blending = true;
  bool fail_textures = false;
  std::uint32_t next_name = 1;
  std::vector<DrawnQuad> quads;
  std::vector<bool> blend_switches;
  std::vector<MadeTexture> made;
  std::vector<std::uint32_t> deleted;
};

}  // namespace vorlix::testing
