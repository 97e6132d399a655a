/*
 * Holds a line's end points in twips, keeps the control's rectangle around them, and describes the
 * line in pixels for painting. Changes to the end points or width are checked by BoundingBox()
 * before anything is stored, then UpdateBounds() moves the control; colour and style leave the box
 * alone and only invalidate. At a paint, PaintsAsLine() converts the end points and keeps the
 * result until they or the container's scale change.
 */
#include "host/controls/Line.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/controls/ControlLook.h"
#include "host/forms/Container.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"

namespace vitrelle::host {

namespace {

// The control's rectangle for a line, in twips.
struct Box {
  int left, top, width, height;
};

// The end points' box grown by the pen's reach (half its width on each
// side, and one more pixel for the rounding of the end points). Raises
// Overflow (6) for an end point that is not finite or a box that a
// control's position and size cannot hold, so that a setter can check its
// value before it stores it.
Box BoundingBox(float x1, float y1, float x2, float y2, int border_width, int twips_per_pixel) {
  // Tested first because a NaN compares false with every limit below and would slip through to the
  // int casts.
  for (float v : {x1, y1, x2, y2}) {
    if (!std::isfinite(v)) Raise(kErrOverflow);
  }
  // Integer division, so a width of 1 gives a margin of 1 pixel and a width of 5 gives 3, or 45
  // twips at 15 per pixel.
  const double margin = (border_width / 2 + 1) * static_cast<double>(twips_per_pixel);
  // Rounding goes outward on all sides. With x from 100 to 400, width 1 and 15 twips per pixel,
  // left is 85, right is 415 and the box is 330 wide.
  const double left = std::floor(std::min(x1, x2)) - margin;
  const double top = std::floor(std::min(y1, y2)) - margin;
  const double right = std::ceil(std::max(x1, x2)) + margin;
  const double bottom = std::ceil(std::max(y1, y2)) + margin;
  constexpr double kMin = std::numeric_limits<int>::min();
  constexpr double kMax = std::numeric_limits<int>::max();
  // The extents need their own test: edges at -2,000,000,000 and 2,000,000,000 each fit an int,
  // but their distance does not. Working in double keeps these sums from overflowing before they
  // are compared.
  if (left < kMin || top < kMin || right > kMax || bottom > kMax || right - left > kMax ||
      bottom - top > kMax) {
    Raise(kErrOverflow);
  }
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

const MemberTable& LineMembers() {
  static const MemberTable table = [] {
    using C = Line;
    MemberTable t("Line");
    // Writing one coordinate passes the other three as they stand, so moving a line by X1 and then
    // X2 goes through an intermediate line that must fit the limits too.
    t.Add(Prop<C>("X1", DISPID_UNKNOWN, SingleType(), &C::X1, &C::SetX1));
    t.Add(Prop<C>("Y1", DISPID_UNKNOWN, SingleType(), &C::Y1, &C::SetY1));
    t.Add(Prop<C>("X2", DISPID_UNKNOWN, SingleType(), &C::X2, &C::SetX2));
    t.Add(Prop<C>("Y2", DISPID_UNKNOWN, SingleType(), &C::Y2, &C::SetY2));
    t.Add(Prop<C>("BorderColor", DISPID_UNKNOWN, OleColorType(), &C::BorderColor,
                  &C::SetBorderColor));
    t.Add(
        Prop<C>("BorderWidth", DISPID_UNKNOWN, IntegerType(), &C::BorderWidth, &C::SetBorderWidth));
    t.Add(Prop<C>("BorderStyle", DISPID_UNKNOWN,
                  EnumType("BorderStyleConstants", VarType::kInteger), &C::BorderStyle,
                  &C::SetBorderStyle));
    t.Inherit(Control::CommonMembers());
    return t;
  }();
  return table;
}

}  // namespace

const MemberTable& Line::Members() const { return LineMembers(); }

int Line::TwipsPerPixel() const {
  // Before siting, the screen's scale lets the setters check their values all the same.
  if (container_) return container_->TwipsPerPixelX();
  return platform::Desktop::Current().screen().TwipsPerPixel();
}

void Line::SetEndpoints(float x1, float y1, float x2, float y2) {
  // Called only for its check; the box is discarded. Raising here, ahead of the assignments, means
  // either all four coordinates change or none does.
  BoundingBox(x1, y1, x2, y2, border_width_, TwipsPerPixel());
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  // Zero twips per pixel matches no real scale, so the next paint converts afresh.
  pixel_ends_ = {};
  UpdateBounds();
}

void Line::SetBorderColor(platform::OLE_COLOR color) {
  if (!ControlLook::IsValidColor(color)) Raise(kErrInvalidPropertyValue);
  border_color_ = color;
  Invalidate();
}

void Line::SetBorderWidth(std::int16_t width) {
  if (width < 1 || width > 8192) Raise(kErrInvalidPropertyValue);
  // A wider pen can push the box out of range even though the end points stay: at 8192 pixels and
  // 15 twips per pixel the margin alone is 61455 twips.
  BoundingBox(x1_, y1_, x2_, y2_, width, TwipsPerPixel());
  border_width_ = width;
  UpdateBounds();
}

void Line::SetBorderStyle(std::int16_t style) {
  if (style < 0 || style > 6) Raise(kErrInvalidPropertyValue);
  border_style_ = style;
  Invalidate();
}

void Line::Site(Container* container) {
  Control::Site(container);
  // Setters used before siting left the rectangle untouched, so it is first worked out here, with
  // the container's scale.
  UpdateBounds();
}

void Line::UpdateBounds() {
  if (!container_) return;
  const Box box = BoundingBox(x1_, y1_, x2_, y2_, border_width_, TwipsPerPixel());
  Move(box.left, box.top, box.width, box.height);
  Invalidate();  // a move to the same box damages nothing; the line changed
}

void Line::PaintWindowless(platform::HDC hdc) {
  platform::LineDraw line;
  if (PaintsAsLine(&line)) platform::DrawLines(hdc, {&line, 1});
}

// Fills *line only when it returns true; on false the caller's value is left as it was.
bool Line::PaintsAsLine(platform::LineDraw* line) const {
  if (border_style_ == 0 || !container_) return false;
  platform::PenStyle style = platform::PenStyle::kSolid;
  // Wider lines skip the switch and stay kSolid, style 6 included.
  if (border_width_ == 1) {
    switch (border_style_) {
      case 2:
        style = platform::PenStyle::kDash;
        break;
      case 3:
        style = platform::PenStyle::kDot;
        break;
      case 4:
        style = platform::PenStyle::kDashDot;
        break;
      case 5:
        style = platform::PenStyle::kDashDotDot;
        break;
      case 6:
        style = platform::PenStyle::kInsideSolid;
        break;
      default:
        break;
    }
  }
  const int twips_x = container_->TwipsPerPixelX(), twips_y = container_->TwipsPerPixelY();
  PixelEnds& ends = pixel_ends_;
  // The scale is the cache's key, so a container that changes its twips per pixel gets new pixel
  // ends without any setter being called.
  if (ends.twips_x != twips_x || ends.twips_y != twips_y) {
    ends = {twips_x,
            twips_y,
            container_->TwipsToPixelsX(x1_),
            container_->TwipsToPixelsY(y1_),
            container_->TwipsToPixelsX(x2_),
            container_->TwipsToPixelsY(y2_)};
  }
  *line = {ends.x1,       ends.y1, ends.x2, ends.y2, ControlLook::Resolve(border_color_),
           border_width_, style};
  return true;
}

}  // namespace vitrelle::host
