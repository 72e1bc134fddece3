// A renderer that builds every texture and draws nothing: pictures and the
// font sheet load exactly as in the program, and widgets lay themselves out
// without a window.
#pragma once

#include <cstdint>

#include "toolkit/renderer.h"

namespace vorlix::kb {

class NoRenderer final : public Renderer {
 public:
  void bind_texture(std::uint32_t) override {}
  void set_color(Rgba) override {}
  void draw_quad(const Vertex (&)[4]) override {}
  void set_blending(bool) override {}
  std::uint32_t create_texture(const unsigned char*, int, int, int) override { return 1; }
  void delete_texture(std::uint32_t) override {}
};

}  // namespace vorlix::kb
