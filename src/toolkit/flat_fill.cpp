#include "toolkit/flat_fill.h"

namespace vorlix {

// Every corner samples the middle of the one texel, so that the texture's
// clamped border never blends into the colour.
void FlatFill::Fill(Rgba color, float left, float top, float width, float height) {
  if (blank_ == 0) {
    static constexpr unsigned char kBlank[4] = {255, 255, 255, 255};
    blank_ = renderer_.create_texture(kBlank, 1, 1, 4);
  }
  const float r = left + width, b = top + height;
  const Vertex corners[4] = {{left, top, 0.5f, 0.5f}, {r, top, 0.5f, 0.5f}, {r, b, 0.5f, 0.5f}, {left, b, 0.5f, 0.5f}};
  renderer_.bind_texture(blank_);
  renderer_.set_color(color);
  renderer_.draw_quad(corners);
}

void FlatFill::Release() {
  renderer_.delete_texture(blank_);
  blank_ = 0;
}

}  // namespace vorlix
