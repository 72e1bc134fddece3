// Where the logical interface shows in the window: scaled uniformly to the
// largest size that fits the client area and centred, so that every letter
// and picture keeps its proportions; the bars beside it belong to no widget.
// Pure arithmetic, no window needed.
#pragma once

#include <cstdint>
#include <vector>

#include "config/settings.h"
#include "toolkit/frame_renderer.h"

namespace vorlix {

// The interface's rectangle in client pixels and the logical units per pixel.
struct InterfaceRect {
  int x = 0, y = 0;           // the client pixel of its top-left corner
  int width = 0, height = 0;  // its size in client pixels
  float scale_x = 1.0f;       // logical width per pixel: logical width / width
  float scale_y = 1.0f;       // logical height per pixel: logical height / height
};

// The largest rectangle of the logical size's proportions within the client
// area, centred (an odd pixel left over goes to the right or bottom bar).
// Where the client area has the interface's proportions exactly, it is the
// whole client area. A client size that is not positive gives the client
// area with scales 1; a logical size that is not positive gives the whole
// client area, stretched.
InterfaceRect fit_interface(int client_width, int client_height, int logical_width, int logical_height);

// A client pixel in logical units. Inside the rectangle the offset from its
// corner times the scale, truncated toward zero; a pixel left of or above it
// gives a negative value, one right of or below it at least the logical size,
// so that no widget lies under a pixel of the bars.
struct LogicalPoint {
  std::int32_t x, y;
};
LogicalPoint to_logical(const InterfaceRect& rect, int logical_width, int logical_height, int px, int py);

// The parts of the client area that the interface leaves free: bars above
// and below it, or left and right of it. A side without a bar has an empty
// box.
struct Bars {
  PixelBox top, bottom, left, right;
};
Bars bars_around(const InterfaceRect& rect, int client_width, int client_height);

// The colours of the bars, each the mean colour of the backdrop's edge on
// its side: the first and last row, the first and last column of a small
// copy of the backdrop (RGB rows from the top, as a coarse mipmap level
// gives it), so that the bars look like the backdrop running on. Black on
// every side when there are no pixels.
struct BarColours {
  Rgba top, bottom, left, right;
};
BarColours edge_colours(const std::vector<unsigned char>& rgb, int width, int height);

// Whether a client pixel lies on the caption bar: its logical position is
// within the bar's width and height from the interface's top-left corner.
bool on_caption_bar(const InterfaceRect& rect, int logical_width, int logical_height, std::int32_t bar_width,
                    std::int32_t bar_height, int px, int py);

// The size of a picture of the interface saved by the player: two pixels per
// logical unit (the 640 x 352 interface gives 1280 x 704), scaled down
// uniformly when a side would exceed kMaxSavedPictureSide; at least 1 x 1.
inline constexpr int kPicturePixelsPerUnit = 2;
inline constexpr int kMaxSavedPictureSide = 4096;
struct PictureSize {
  int width, height;
};
PictureSize picture_size(int logical_width, int logical_height);

}  // namespace vorlix
