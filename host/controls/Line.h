// Line: a windowless straight line painted by its container, from (X1, Y1)
// to (X2, Y2) in twips of the container.
//
// The end points are converted to pixels as the container converts twips
// (nearest, halves to even) and the line is drawn with the platform's
// DrawLine, which leaves out the end point: a one-pixel line from x1 to x2
// covers x1..x2-1. BorderWidth is in pixels (1..8192, else 380); BorderStyle
// is 0 transparent (nothing drawn), 1 solid, 2 dash, 3 dot, 4 dash-dot,
// 5 dash-dot-dot, 6 inside solid (else 380); as with the platform's pens, the
// patterned styles draw solid when the line is wider than one pixel.
// BorderColor defaults to the window text colour. A line takes no mouse
// input. An end point that is not finite, or one that puts the line's box
// (below) past the range of a control's position and size, raises 6 and
// changes nothing.
//
// The control's rectangle (Left, Top, Width, Height) is kept as the line's
// bounding box grown by its width, so that damage covers what it drew.
#pragma once

#include <cstdint>

#include "host/forms/Control.h"

namespace vitrelle::host {

class Line : public Control {
 public:
  Line() = default;

  const MemberTable& Members() const override;

  float X1() const { return x1_; }
  float Y1() const { return y1_; }
  float X2() const { return x2_; }
  float Y2() const { return y2_; }
  void SetX1(float v) { SetEndpoints(v, y1_, x2_, y2_); }
  void SetY1(float v) { SetEndpoints(x1_, v, x2_, y2_); }
  void SetX2(float v) { SetEndpoints(x1_, y1_, v, y2_); }
  void SetY2(float v) { SetEndpoints(x1_, y1_, x2_, v); }
  void SetEndpoints(float x1, float y1, float x2, float y2);

  platform::OLE_COLOR BorderColor() const { return border_color_; }
  void SetBorderColor(platform::OLE_COLOR color);
  std::int16_t BorderWidth() const { return border_width_; }
  void SetBorderWidth(std::int16_t width);
  std::int16_t BorderStyle() const { return border_style_; }
  void SetBorderStyle(std::int16_t style);

  void Site(Container* container) override;
  void PaintWindowless(platform::HDC hdc) override;
  // The line as drawn: BorderStyle 0, or a line not sited, draws nothing.
  bool PaintsAsLine(platform::LineDraw* line) const override;
  bool HitTest(platform::Point container_px) const override { return false; }

 private:
  // Keeps the control's rectangle around the line (damaging old and new).
  void UpdateBounds();
  // The container's, or the screen's before the line is sited.
  int TwipsPerPixel() const;

  float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  platform::OLE_COLOR border_color_ = 0x80000008u;
  std::int16_t border_width_ = 1;
  std::int16_t border_style_ = 1;

  // The end points in the container's pixels, worked out at a paint for the
  // twips per pixel then (0: not yet, or the end points changed since).
  struct PixelEnds {
    int twips_x = 0, twips_y = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };
  mutable PixelEnds pixel_ends_;
};

}  // namespace vitrelle::host
