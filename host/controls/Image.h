// Image: a windowless picture painted by its container.
//
// With Stretch False (the default) the picture is drawn at its own size from
// the control's top left, and setting Picture sizes the control to the
// picture; with Stretch True the picture is scaled (nearest pixel) to the
// control's rectangle. BorderStyle 1 draws a sunken 3-D edge around it.
// Without a picture nothing is drawn, but the control still takes the mouse.
//
// Events: Click, DblClick, MouseDown, MouseMove, MouseUp.
#pragma once

#include <cstdint>

#include "host/controls/IntrinsicControl.h"

namespace vitrelle::host {

class StdPicture;

class Image : public IntrinsicControl {
 public:
  Image();

  const MemberTable& Members() const override;

  platform::Ref<StdPicture> Picture() const;
  void SetPicture(platform::Ref<StdPicture> picture);  // null: none
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  // 0 none, 1 fixed single; other values raise 380.
  std::int16_t BorderStyle() const { return border_style_; }
  void SetBorderStyle(std::int16_t style);

  void Site(Container* container) override;
  void PaintWindowless(platform::HDC hdc) override;
  // True where an opaque picture drawn at its own size covers the rectangle.
  bool PaintsOver(const platform::Rect& container_px) const override;
  void HandleMouse(MouseEvent& e) override { RaiseMouseEvent(e); }

 private:
  int BorderPixels() const { return border_style_ == 1 ? 2 : 0; }
  // Without Stretch, the control takes the picture's size (and the border's).
  void FitPicture();

  platform::Ref<StdPicture> picture_;
  bool stretch_ = false;
  std::int16_t border_style_ = 0;
};

}  // namespace vitrelle::host
