// Flat colours drawn through the renderer: a white 1 x 1 texture, made at
// the first fill, tinted by the colour and blended over what lies beneath.
#pragma once

#include <cstdint>

#include "config/settings.h"
#include "toolkit/renderer.h"

namespace vorlix {

class FlatFill {
 public:
  explicit FlatFill(Renderer& renderer) : renderer_(renderer) {}
  ~FlatFill() { Release(); }
  FlatFill(const FlatFill&) = delete;
  FlatFill& operator=(const FlatFill&) = delete;

  // Fills the rectangle. Never fails; where the texture cannot be made, the
  // quad is drawn untextured.
  void Fill(Rgba color, float left, float top, float width, float height);
  // Deletes the texture; the next fill makes it again.
  void Release();

 private:
  Renderer& renderer_;
  std::uint32_t blank_ = 0;
};

}  // namespace vorlix
