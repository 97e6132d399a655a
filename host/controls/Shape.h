// Shape: a windowless rectangle, square, oval, circle or rounded rectangle
// painted by its container inside the control's rectangle.
//
// Shape 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle,
// 5 rounded square (else 380); the square kinds take the shorter side,
// centred. Painting, back to front: BackColor when BackStyle is 1 (opaque;
// 0, the default, is transparent), then the fill (FillStyle 0 solid in
// FillColor, 1 transparent — the default —, 2..7 hatched: horizontal,
// vertical, two diagonals, cross, diagonal cross, lines 8 pixels apart),
// then the border: BorderWidth pixels inside the outline in BorderColor,
// BorderStyle 0 transparent, 1 solid, 2..5 patterned (one-pixel rectangles
// only; ovals and wider borders draw solid), 6 inside solid. A shape takes no
// mouse input.
#pragma once

#include <cstdint>

#include "host/forms/Control.h"

namespace vitrelle::host {

class Shape : public Control {
 public:
  Shape() = default;

  const MemberTable& Members() const override;

  enum Kind : std::int16_t {
    kRectangle = 0,
    kSquare = 1,
    kOval = 2,
    kCircle = 3,
    kRoundedRectangle = 4,
    kRoundedSquare = 5,
  };
  std::int16_t ShapeKind() const { return shape_; }
  void SetShapeKind(std::int16_t shape);
  std::int16_t FillStyle() const { return fill_style_; }
  void SetFillStyle(std::int16_t style);
  platform::OLE_COLOR FillColor() const { return fill_color_; }
  void SetFillColor(platform::OLE_COLOR color);
  platform::OLE_COLOR BorderColor() const { return border_color_; }
  void SetBorderColor(platform::OLE_COLOR color);
  std::int16_t BorderWidth() const { return border_width_; }
  void SetBorderWidth(std::int16_t width);
  std::int16_t BorderStyle() const { return border_style_; }
  void SetBorderStyle(std::int16_t style);
  std::int16_t BackStyle() const { return back_style_; }
  void SetBackStyle(std::int16_t style);
  platform::OLE_COLOR BackColor() const { return back_color_; }
  void SetBackColor(platform::OLE_COLOR color);

  // The pixel box the shape is drawn in (the square kinds centred).
  platform::Rect ShapeBox() const;

  void PaintWindowless(platform::HDC hdc) override;
  bool HitTest(platform::Point container_px) const override { return false; }

 private:
  bool Rounded() const { return shape_ == kRoundedRectangle || shape_ == kRoundedSquare; }
  bool Elliptic() const { return shape_ == kOval || shape_ == kCircle; }
  // Fills the shape's area in the box with the colour.
  void FillArea(platform::HDC hdc, const platform::Rect& box, platform::COLORREF color) const;
  void Hatch(platform::HDC hdc, const platform::Rect& box, platform::COLORREF color) const;
  void Border(platform::HDC hdc, const platform::Rect& box, platform::COLORREF color) const;

  std::int16_t shape_ = kRectangle;
  std::int16_t fill_style_ = 1;
  platform::OLE_COLOR fill_color_ = 0x00000000u;
  platform::OLE_COLOR border_color_ = 0x80000008u;
  std::int16_t border_width_ = 1;
  std::int16_t border_style_ = 1;
  std::int16_t back_style_ = 0;
  platform::OLE_COLOR back_color_ = 0x80000005u;
};

}  // namespace vitrelle::host
