// Quads gathered into batches for a renderer that draws from vertex buffers:
// the drawing calls of the toolkit become vertices, and a batch goes to the
// GPU in one draw call when the texture or the blending changes, when it is
// full, or when the renderer flushes it (at the end of a frame, before
// anything reads pixels or changes the viewport). A colour change does not
// end a batch: the colour travels with each vertex. No OpenGL here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "toolkit/renderer.h"

namespace vorlix {

// One corner as the GPU takes it: position in logical units, texture
// coordinates, colour.
struct BatchVertex {
  float x, y;
  float s, t;
  std::uint8_t r, g, b, a;
};

// A batch to draw: quads of four vertices each (in the order given), one
// texture, blending on or off.
struct Batch {
  std::uint32_t texture;
  bool blending;
  const std::vector<BatchVertex>& vertices;
};

class QuadBatch {
 public:
  // The most quads one batch holds (their vertices are numbered with 16
  // bits, so at most 16384): more than a screen of the interface draws.
  static constexpr std::size_t kMaxQuads = 4096;

  using Draw = std::function<void(const Batch&)>;

  // `draw` is called with every batch that is complete; it never sees an
  // empty one. Starts with texture 0, blending on and white. Room for a
  // full batch is taken here, so that adding a quad never allocates.
  explicit QuadBatch(Draw draw);

  // Each of these draws the waiting quads first when they would change them.
  void bind_texture(std::uint32_t texture);
  void set_blending(bool on);
  void set_color(Rgba color) { color_ = color; }
  void add_quad(const Vertex (&corners)[4]);

  // Draws the waiting quads, if any.
  void flush();

  std::uint32_t texture() const { return texture_; }
  bool blending() const { return blending_; }
  std::size_t waiting_quads() const { return vertices_.size() / 4; }

 private:
  Draw draw_;
  std::vector<BatchVertex> vertices_;
  std::uint32_t texture_ = 0;
  bool blending_ = true;
  Rgba color_{255, 255, 255, 255};
};

}  // namespace vorlix
