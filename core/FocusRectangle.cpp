/*
 * Draws a dashed rectangle as separate short lines and works out where it goes round a caption.
 * CaptionFocusFrame turns the caption's position into a TwipRect clamped to the surface, and
 * DrawDottedRectangle takes such a rectangle.
 */
#include "core/FocusRectangle.h"

#include <limits>

#include "host/forms/Control.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"

namespace vitrelle::core {

namespace {

constexpr std::int32_t kDash = 15;
constexpr std::int32_t kStep = 30;
constexpr platform::OLE_COLOR kFocusColor = 0;

// 32-bit addition as the host does it: out of range raises Overflow.
std::int32_t Add32(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max() ||
      sum < std::numeric_limits<std::int32_t>::min()) {
    host::Raise(host::kErrOverflow);
  }
  return static_cast<std::int32_t>(sum);
}

}  // namespace

void DrawDottedRectangle(host::UserControl& surface, const TwipRect& r) {
  // The last dash may pass x2: from 0 to 60, dashes start at 0, 30 and 60, the last ending at 75.
  // With x1 beyond x2 these edges are skipped.
  for (std::int32_t x = r.x1; x <= r.x2; x = Add32(x, kStep)) {
    surface.Line(x, r.y1, Add32(x, kDash), r.y1, kFocusColor);
    surface.Line(x, r.y2, Add32(x, kDash), r.y2, kFocusColor);
  }
  for (std::int32_t y = r.y1; y <= r.y2; y = Add32(y, kStep)) {
    surface.Line(r.x1, y, r.x1, Add32(y, kDash), kFocusColor);
    surface.Line(r.x2, y, r.x2, Add32(y, kDash), kFocusColor);
  }
}

TwipRect CaptionFocusFrame(const host::Control& caption, int glyph_left, GlyphSide glyph_side,
                           int width, int height) {
  TwipRect r;
  r.x1 = caption.Left() - 30;
  r.x2 = caption.Left() + caption.Width() + 30;
  if (width - 15 < r.x2) r.x2 = width - 15;
  // Tested after the clamp above: with x2 at 1090 and the glyph at 1080, x2 becomes 1050.
  if (glyph_side == GlyphSide::kRight && glyph_left < r.x2) r.x2 = glyph_left - 30;
  r.y1 = caption.Top() - 15;
  if (r.y1 < 0) r.y1 = 0;
  r.y2 = caption.Top() + caption.Height();
  if (height - 15 < r.y2) r.y2 = height - 15;
  return r;
}

}  // namespace vitrelle::core
