/*
 * Collects quads as vertices that share one texture and blending state, and hands them to draw_
 * when that state changes, when kMaxQuads are waiting, or on flush; clearing keeps the reserved
 * room.
 */
#include "toolkit/quad_batch.h"

#include <utility>

namespace vorlix {

QuadBatch::QuadBatch(Draw draw) : draw_(std::move(draw)) { vertices_.reserve(4 * kMaxQuads); }

void QuadBatch::bind_texture(std::uint32_t texture) {
  if (texture == texture_) return;
  flush();
  texture_ = texture;
}

void QuadBatch::set_blending(bool on) {
  if (on == blending_) return;
  flush();
  blending_ = on;
}

void QuadBatch::add_quad(const Vertex (&corners)[4]) {
  if (waiting_quads() == kMaxQuads) flush();
  // The current colour is copied into each corner here, which is why set_color needs no flush.
  for (const Vertex& v : corners) vertices_.push_back({v.x, v.y, v.s, v.t, color_.r, color_.g, color_.b, color_.a});
}

void QuadBatch::flush() {
  if (vertices_.empty()) return;
  draw_(Batch{texture_, blending_, vertices_});
  vertices_.clear();
}

}  // namespace vorlix
