// The dotted focus rectangle the controls draw on their surface with the
// surface's line drawing: dashes 15 twips long every 30 twips (one pixel on,
// one off at 15 twips per pixel), colour 0. Erasing is the surface's Cls,
// which keeps the background picture.
#pragma once

#include <cstdint>

namespace vitrelle::host {
class UserControl;
}

namespace vitrelle::core {

struct TwipRect {
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
};

// Draws the top and bottom edges for x = x1, x1 + 30, ... while x <= x2, then
// the left and right edges for y = y1, y1 + 30, ... while y <= y2. The
// counters are 32-bit: x + 15, y + 15 and the steps raise Overflow when they
// leave the range.
void DrawDottedRectangle(host::UserControl& surface, const TwipRect& r);

}  // namespace vitrelle::core
