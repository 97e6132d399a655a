// FrameBorder: the figures of CleraFrame's border and caption, computed from
// the frame's properties and sizes and nothing else (no host call), so that
// LayoutFrame only applies them to its constituents.
//
// The border is ten one-pixel line constituents, a pair on each of five edge
// parts: the top edge left of the caption (TopL), right of it (TopR), the
// left, right and bottom edges. Five of them make the single-line border,
// linTopL(1), linTopR(1), linBottom(1), linLeft(0), linRight(0); the other
// five are added for the etched one. On the top and bottom the single line
// is index 1, on the left and right index 0.
//
// All figures are twips. t is the screen's twips per pixel as a 16-bit
// integer and is used for horizontal and vertical offsets alike; m is nine
// pixels (9 t). y is where the top edge runs: half the caption label's
// height, the remainder dropped, so it goes through the middle of the
// caption's line of text (the label always holds at least the two spaces
// added around the caption). cl and cw are the caption label's left edge and
// width as the host reports them once the label is moved; the top edge has a
// gap from cl to cl + cw, closed when the caption is empty.
//
// Nothing is clamped: a frame narrower than its caption gets a negative
// caption left edge when centred or right-aligned, and lines that run from
// right to left.
//
// A run of the layout states every line's visibility, and the colour and end
// points only of the lines it draws: a line it hides, or leaves out of the
// state drawn, keeps the colour and end points of an earlier run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/Types.h"

namespace vitrelle::frame {

// The ten lines, in the order the layout hides them.
enum BorderLine : int {
  kTopL0,
  kTopL1,
  kTopR0,
  kTopR1,
  kLeft0,
  kLeft1,
  kRight0,
  kRight1,
  kBottom0,
  kBottom1,
  kBorderLineCount,
};

// The colours of the lines.
inline constexpr platform::OLE_COLOR kShadow = 0x80000010u;     // button shadow
inline constexpr platform::OLE_COLOR kHighlight = 0x80000014u;  // button highlight
inline constexpr platform::OLE_COLOR kBlack = 0x000000u;
inline constexpr platform::OLE_COLOR kGrey = 0x808080u;

struct LineEnds {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const LineEnds&) const = default;
};

// What one run of the layout does to one line.
struct LineSetting {
  bool visible = false;
  std::optional<platform::OLE_COLOR> color;  // none: keeps its colour
  std::optional<LineEnds> ends;              // none: keeps its end points
};

using BorderLines = std::array<LineSetting, kBorderLineCount>;

// The properties the border is drawn from.
struct BorderLook {
  std::int32_t border_style = 1;  // 1 draws the border; any other value nothing
  bool enabled = true;
  std::int32_t appearance = 1;  // 1 etched, any other value single
  bool caption_empty = false;
};

// The frame's size and the caption's place, twips.
struct BorderBox {
  float width = 0;   // W
  float height = 0;  // H
  std::int16_t t = 15;
  std::int32_t y = 0;
  float caption_left = 0;   // cl
  float caption_width = 0;  // cw
};

class FrameBorder {
 public:
  // t: the twips per pixel as a 16-bit integer (Overflow beyond).
  static std::int16_t PixelStep(int twips_per_pixel);
  // m = 9 t, a 16-bit integer (Overflow beyond).
  static std::int16_t CaptionMargin(std::int16_t t);
  // Where the caption label's left edge goes: centred for alignment 2 (not
  // rounded), ten pixels inside the right edge for 4, nine pixels from the
  // left (m) for every other value.
  static float CaptionLeft(std::int32_t alignment, float width, float label_width, std::int16_t t);
  // y from the caption label's height: rounded (halves to even), halved, the
  // remainder dropped.
  static std::int32_t TopLine(double label_height);
  // Whether the lines drawn are the etched set: enabled and Appearance 1.
  static bool Etched(const BorderLook& look);
  // Every line's visibility, and the colours and end points drawn.
  static BorderLines Lines(const BorderLook& look, const BorderBox& box);
};

}  // namespace vitrelle::frame
