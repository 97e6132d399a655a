/*
 * Paints a geometric figure straight onto its container's device context, with no window of its
 * own. Setters check a value, store it and invalidate; nothing derived is cached, so
 * PaintWindowless works out the box and colours anew on each call. It layers background, fill and
 * border through FillArea, Hatch and Border, which choose between elliptic, rounded and plain
 * outlines. Hatch and the rounded branch of Border narrow the clip region while they draw and drop
 * it again before returning.
 */
#include "host/controls/Shape.h"

#include <algorithm>

#include "host/controls/ControlLook.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "platform/Gdi.h"

namespace vitrelle::host {

using platform::COLORREF;
using platform::HDC;
using platform::Rect;

namespace {

constexpr int kHatchSpacing = 8;

const MemberTable& ShapeMembers() {
  static const MemberTable table = [] {
    using C = Shape;
    MemberTable t("Shape");
    t.Add(Prop<C>("Shape", DISPID_UNKNOWN, EnumType("ShapeConstants", VarType::kInteger),
                  &C::ShapeKind, &C::SetShapeKind));
    t.Add(Prop<C>("FillStyle", DISPID_UNKNOWN, EnumType("FillStyleConstants", VarType::kInteger),
                  &C::FillStyle, &C::SetFillStyle));
    t.Add(Prop<C>("FillColor", DISPID_UNKNOWN, OleColorType(), &C::FillColor, &C::SetFillColor));
    t.Add(Prop<C>("BorderColor", DISPID_UNKNOWN, OleColorType(), &C::BorderColor,
                  &C::SetBorderColor));
    t.Add(
        Prop<C>("BorderWidth", DISPID_UNKNOWN, IntegerType(), &C::BorderWidth, &C::SetBorderWidth));
    t.Add(
        Prop<C>("BorderStyle", DISPID_UNKNOWN, IntegerType(), &C::BorderStyle, &C::SetBorderStyle));
    t.Add(Prop<C>("BackStyle", DISPID_UNKNOWN, IntegerType(), &C::BackStyle, &C::SetBackStyle));
    t.Add(Prop<C>("BackColor", DISPID_UNKNOWN, OleColorType(), &C::BackColor, &C::SetBackColor));
    t.Inherit(Control::CommonMembers());
    return t;
  }();
  return table;
}

// The corner ellipses of a rounded shape: a quarter of the shorter side.
int CornerDiameter(const Rect& box) { return std::max(2, std::min(box.Width(), box.Height()) / 4); }

// Both bounds are accepted. Setters call this before they store, so a raised error leaves the old
// value in place.
void CheckRange(std::int16_t v, int lo, int hi) {
  if (v < lo || v > hi) Raise(kErrInvalidPropertyValue);
}

void CheckColor(platform::OLE_COLOR c) {
  if (!ControlLook::IsValidColor(c)) Raise(kErrInvalidPropertyValue);
}

Rect Inset(const Rect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

}  // namespace

const MemberTable& Shape::Members() const { return ShapeMembers(); }

void Shape::SetShapeKind(std::int16_t shape) {
  CheckRange(shape, 0, 5);
  shape_ = shape;
  Invalidate();
}
void Shape::SetFillStyle(std::int16_t style) {
  CheckRange(style, 0, 7);
  fill_style_ = style;
  Invalidate();
}
void Shape::SetFillColor(platform::OLE_COLOR color) {
  CheckColor(color);
  fill_color_ = color;
  Invalidate();
}
void Shape::SetBorderColor(platform::OLE_COLOR color) {
  CheckColor(color);
  border_color_ = color;
  Invalidate();
}
void Shape::SetBorderWidth(std::int16_t width) {
  // Zero is refused, so a width cannot hide the border; BorderStyle 0 does that.
  CheckRange(width, 1, 8192);
  border_width_ = width;
  Invalidate();
}
void Shape::SetBorderStyle(std::int16_t style) {
  CheckRange(style, 0, 6);
  border_style_ = style;
  Invalidate();
}
void Shape::SetBackStyle(std::int16_t style) {
  CheckRange(style, 0, 1);
  back_style_ = style;
  Invalidate();
}
void Shape::SetBackColor(platform::OLE_COLOR color) {
  CheckColor(color);
  back_color_ = color;
  Invalidate();
}

Rect Shape::ShapeBox() const {
  Rect r = PixelRect();
  if (shape_ == kSquare || shape_ == kCircle || shape_ == kRoundedSquare) {
    // Centres the largest square that fits: a 100 by 61 control at the origin gives side 61, x =
    // 39 / 2 = 19 and y = 0. The odd pixel left over falls on the right or bottom.
    int side = std::min(r.Width(), r.Height());
    int x = r.left + (r.Width() - side) / 2;
    int y = r.top + (r.Height() - side) / 2;
    r = Rect::FromXYWH(x, y, side, side);
  }
  return r;
}

void Shape::FillArea(HDC hdc, const Rect& box, COLORREF color) const {
  if (box.IsEmpty()) return;
  if (Elliptic()) {
    platform::FillEllipse(hdc, box, color);
    return;
  }
  if (!Rounded()) {
    platform::FillSolidRect(hdc, box, color);
    return;
  }
  // A rounded rectangle: two crossing bars and an ellipse at each corner.
  int d = CornerDiameter(box);
  // For a 100 by 60 box d is 15 and r rounds down to 7. The bars then start 7 pixels in while each
  // corner ellipse spans 15, so they overlap and leave no gap. Overlap does not show because
  // everything is one solid colour.
  int r = d / 2;
  platform::FillSolidRect(hdc, {box.left + r, box.top, box.right - r, box.bottom}, color);
  platform::FillSolidRect(hdc, {box.left, box.top + r, box.right, box.bottom - r}, color);
  for (int cx : {box.left, box.right - d}) {
    for (int cy : {box.top, box.bottom - d})
      platform::FillEllipse(hdc, Rect::FromXYWH(cx, cy, d, d), color);
  }
}

void Shape::Hatch(HDC hdc, const Rect& box, COLORREF color) const {
  // The hatch lines are clipped to the box; an elliptic or rounded shape
  // keeps them to its bounding box.
  platform::IntersectClipRect(hdc, box.left, box.top, box.right, box.bottom);
  int w = box.Width(), h = box.Height();
  // Styles 6 and 7 are combinations: each switches on two of the four line directions.
  bool horizontal = fill_style_ == 2 || fill_style_ == 6;
  bool vertical = fill_style_ == 3 || fill_style_ == 6;
  bool down = fill_style_ == 4 || fill_style_ == 7;  // top left to bottom right
  bool up = fill_style_ == 5 || fill_style_ == 7;
  if (horizontal) {
    // Lines are counted from the box's own edge, so the pattern moves with the shape.
    for (int y = box.top; y < box.bottom; y += kHatchSpacing)
      platform::DrawLine(hdc, box.left, y, box.right, y, color);
  }
  if (vertical) {
    for (int x = box.left; x < box.right; x += kHatchSpacing)
      platform::DrawLine(hdc, x, box.top, x, box.bottom, color);
  }
  // Each diagonal shifts sideways by the full height h, giving 45 degrees. Starting at -h lets
  // lines that begin left of the box still cross its lower or upper left part. A 40 by 20 box uses
  // k = -20, -12, -4 and so on up to 36, eight lines, with the overhang cut by the clip.
  for (int k = -h; k < w && (down || up); k += kHatchSpacing) {
    if (down) platform::DrawLine(hdc, box.left + k, box.top, box.left + k + h, box.bottom, color);
    if (up) platform::DrawLine(hdc, box.left + k, box.bottom, box.left + k + h, box.top, color);
  }
  // Removes the clip, since Border draws next and must reach outside the inset box used for
  // hatching.
  platform::SelectClipRgn(hdc, 0);
}

void Shape::Border(HDC hdc, const Rect& box, COLORREF color) const {
  if (Elliptic()) {
    platform::FrameEllipse(hdc, box, color, border_width_);
    return;
  }
  if (Rounded()) {
    // Straight edges between the corners, and at each corner the frame of a
    // corner-sized ellipse clipped to that corner.
    int d = CornerDiameter(box);
    int r = d / 2;
    int bw = border_width_;
    // The four strips lie inside the box and grow inwards with the border width. They stop r
    // pixels short of each end, where the corner arcs take over.
    platform::FillSolidRect(hdc, {box.left + r, box.top, box.right - r, box.top + bw}, color);
    platform::FillSolidRect(hdc, {box.left + r, box.bottom - bw, box.right - r, box.bottom}, color);
    platform::FillSolidRect(hdc, {box.left, box.top + r, box.left + bw, box.bottom - r}, color);
    platform::FillSolidRect(hdc, {box.right - bw, box.top + r, box.right, box.bottom - r}, color);
    for (int cx : {box.left, box.right - d}) {
      for (int cy : {box.top, box.bottom - d}) {
        // Only the outer quarter of each corner ellipse may show; the rest of its frame would run
        // through the shape's interior. With d = 15 and r = 7 the quarter is 8 pixels wide, so it
        // meets the strips with one pixel of overlap.
        Rect corner =
            Rect::FromXYWH(cx == box.left ? cx : cx + r, cy == box.top ? cy : cy + r, d - r, d - r);
        platform::IntersectClipRect(hdc, corner.left, corner.top, corner.right, corner.bottom);
        platform::FrameEllipse(hdc, Rect::FromXYWH(cx, cy, d, d), color, bw);
        // Clip rectangles only intersect, so without this reset the next corner would be cut
        // against the previous one and vanish.
        platform::SelectClipRgn(hdc, 0);
      }
    }
    return;
  }
  // Patterns apply only to one-pixel plain rectangles. Any other combination that reaches the end,
  // style 6 included, gets the solid frame.
  if (border_width_ == 1 && border_style_ >= 2 && border_style_ <= 5) {
    platform::PenStyle style = border_style_ == 2   ? platform::PenStyle::kDash
                               : border_style_ == 3 ? platform::PenStyle::kDot
                               : border_style_ == 4 ? platform::PenStyle::kDashDot
                                                    : platform::PenStyle::kDashDotDot;
    // Right and bottom lie just past the box, so the last pixel column and row are one less.
    int l = box.left, t = box.top, r = box.right - 1, b = box.bottom - 1;
    platform::DrawLine(hdc, l, t, r, t, color, 1, style);
    platform::DrawLine(hdc, r, t, r, b, color, 1, style);
    platform::DrawLine(hdc, r, b, l, b, color, 1, style);
    platform::DrawLine(hdc, l, b, l, t, color, 1, style);
    return;
  }
  platform::FrameRectangle(hdc, box, color, border_width_);
}

void Shape::PaintWindowless(HDC hdc) {
  Rect box = ShapeBox();
  if (box.IsEmpty()) return;
  if (back_style_ == 1) FillArea(hdc, box, ControlLook::Resolve(back_color_));
  COLORREF fill = ControlLook::Resolve(fill_color_);
  // FillStyle 1 matches neither branch and leaves the background, or the container, visible.
  if (fill_style_ == 0) {
    FillArea(hdc, box, fill);
  } else if (fill_style_ >= 2) {
    // Hatching starts inside the border, so its lines do not show through the gaps of a dashed
    // one; with BorderStyle 0 it uses the whole box.
    Hatch(hdc, Inset(box, border_style_ == 0 ? 0 : border_width_), fill);
  }
  if (border_style_ != 0) Border(hdc, box, ControlLook::Resolve(border_color_));
}

}  // namespace vitrelle::host
