// The dotted focus rectangle the controls draw on their surface with the
// surface's line drawing: dashes 15 twips long every 30 twips (one pixel on,
// one off at 15 twips per pixel), colour 0. Erasing is the surface's Cls,
// which keeps the background picture.
#pragma once

#include <cstdint>

namespace vitrelle::host {
class Control;
class UserControl;
}  // namespace vitrelle::host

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

// Where the rectangle goes round a caption beside a glyph (CleraCheck,
// CleraRadio), in twips of a surface `width` x `height`: from 30 twips left
// of the caption to 30 right of it, kept 15 inside the right edge, and, with
// the glyph on the right (kGlyphRight), stopped 30 twips short of a glyph
// at `glyph_left` that it reaches; from 15 twips above the caption (not
// above the surface) to its bottom, kept 15 inside the bottom edge.
enum class GlyphSide { kLeft, kRight };
TwipRect CaptionFocusFrame(const host::Control& caption, int glyph_left, GlyphSide glyph_side,
                           int width, int height);

}  // namespace vitrelle::core
