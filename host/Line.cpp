/*
 * Implements a line drawn without a window, whose box is derived from its two end points.
 * SetEndpoints, SetBorderWidth and Site go through UpdateBounds, which moves the control to fit
 * and repaints it, while colour and style only repaint. PaintWindowless draws from the stored end
 * points and not from the box, so the box has to be wide enough to hold the stroke.
 */
#include "host/Line.h"

#include <algorithm>
#include <cmath>

#include "host/Container.h"
#include "host/ControlLook.h"
#include "host/HostError.h"
#include "host/MemberBinding.h"
#include "platform/Gdi.h"

namespace vitrelle::host {

namespace {

// Built on the first call and then shared by every Line; the member pointers it holds are bound to
// no particular object.
const MemberTable& LineMembers() {
  static const MemberTable table = [] {
    using C = Line;
    const TypeRef kSingle{VarType::kSingle, {}};
    const TypeRef kInt{VarType::kInteger, {}};
    MemberTable t("Line");
    t.Add(Prop<C>("X1", DISPID_UNKNOWN, kSingle, &C::X1, &C::SetX1));
    t.Add(Prop<C>("Y1", DISPID_UNKNOWN, kSingle, &C::Y1, &C::SetY1));
    t.Add(Prop<C>("X2", DISPID_UNKNOWN, kSingle, &C::X2, &C::SetX2));
    t.Add(Prop<C>("Y2", DISPID_UNKNOWN, kSingle, &C::Y2, &C::SetY2));
    t.Add(Prop<C>("BorderColor", DISPID_UNKNOWN, OleColorType(), &C::BorderColor,
                  &C::SetBorderColor));
    t.Add(Prop<C>("BorderWidth", DISPID_UNKNOWN, kInt, &C::BorderWidth, &C::SetBorderWidth));
    t.Add(Prop<C>("BorderStyle", DISPID_UNKNOWN, TypeRef{VarType::kInteger, "BorderStyleConstants"},
                  &C::BorderStyle, &C::SetBorderStyle));
    t.Inherit(Control::CommonMembers());
    return t;
  }();
  return table;
}

}  // namespace

const MemberTable& Line::Members() const { return LineMembers(); }

// All four values are stored before UpdateBounds, so no box is made from a mix of old and new
// points.
void Line::SetEndpoints(float x1, float y1, float x2, float y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  UpdateBounds();
}

void Line::SetBorderColor(platform::OLE_COLOR color) {
  // The check comes before the assignment, so a refused colour leaves the old one in place.
  if (!ControlLook::IsValidColor(color)) Raise(kErrInvalidPropertyValue);
  border_color_ = color;
  Invalidate();
}

void Line::SetBorderWidth(std::int16_t width) {
  if (width < 1 || width > 8192) Raise(kErrInvalidPropertyValue);
  border_width_ = width;
  // The width enters the margin, so the box must be computed again and not just repainted.
  UpdateBounds();
}

void Line::SetBorderStyle(std::int16_t style) {
  if (style < 0 || style > 6) Raise(kErrInvalidPropertyValue);
  border_style_ = style;
  Invalidate();
}

// The base call comes first because UpdateBounds does nothing without a container. End points set
// earlier get their box here.
void Line::Site(Container* container) {
  Control::Site(container);
  UpdateBounds();
}

void Line::UpdateBounds() {
  if (!container_) return;
  int tpp = container_->TwipsPerPixelX();
  // The pen reaches half its width past the ideal line on each side; one
  // more pixel covers the rounding of the end points.
  int margin = (border_width_ / 2 + 1) * tpp;
  // Rounding outwards keeps fractional ends inside. With 15 twips per pixel and width 1 the margin
  // is (0 + 1) * 15 = 15, so x from 100.5 to 400.25 gives left 85, right 416 and a width of 331.
  int left = static_cast<int>(std::floor(std::min(x1_, x2_))) - margin;
  int top = static_cast<int>(std::floor(std::min(y1_, y2_))) - margin;
  int right = static_cast<int>(std::ceil(std::max(x1_, x2_))) + margin;
  int bottom = static_cast<int>(std::ceil(std::max(y1_, y2_))) + margin;
  Move(left, top, right - left, bottom - top);
  Invalidate();  // a move to the same box damages nothing; the line changed
}

void Line::PaintWindowless(platform::HDC hdc) {
  if (border_style_ == 0 || !container_) return;
  platform::PenStyle style = platform::PenStyle::kSolid;
  // Patterns apply only to a line of width 1; a wider one is drawn solid whatever its style. Style
  // 1 takes the default branch and stays solid as well.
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
  platform::DrawLine(hdc, container_->TwipsToPixelsX(x1_), container_->TwipsToPixelsY(y1_),
                     container_->TwipsToPixelsX(x2_), container_->TwipsToPixelsY(y2_),
                     ControlLook::Resolve(border_color_), border_width_, style);
}

}  // namespace vitrelle::host
