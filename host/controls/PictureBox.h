// PictureBox: a windowed container showing a picture.
//
// Painting: the BackColor fill, the Picture drawn from the top left inside
// the border, the windowless children, then the border: BorderStyle 1 (the
// default) a sunken 3-D edge with Appearance 1, a one-pixel black frame with
// 0; BorderStyle 0 none. Child controls are positioned from the box's top
// left. With AutoSize True the box takes the size of its picture plus the
// border. A picture box can take the focus.
//
// Events: Click, DblClick, GotFocus, LostFocus, KeyDown, KeyPress, KeyUp,
// MouseDown, MouseMove, MouseUp.
#pragma once

#include <cstdint>

#include "host/controls/ContainerControl.h"

namespace vitrelle::host {

class StdPicture;

class PictureBox : public ContainerControl {
 public:
  PictureBox();

  const MemberTable& Members() const override;

  platform::Ref<StdPicture> Picture() const;
  void SetPicture(platform::Ref<StdPicture> picture);  // null: none
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool v);
  // 0 none, 1 fixed single; other values raise 380.
  std::int16_t BorderStyle() const { return border_style_; }
  void SetBorderStyle(std::int16_t style);
  // 0 flat, 1 3-D; other values raise 380.
  std::int16_t Appearance() const { return appearance_; }
  void SetAppearance(std::int16_t appearance);
  // Pixels of border on each side.
  int BorderPixels() const;

  void Site(Container* container) override;
  void HandleKey(KeyEvent& e) override { RaiseKeyEvent(e); }
  void HandleGotFocus() override {}
  void HandleLostFocus() override {}

 protected:
  void Paint(platform::HDC hdc, const platform::Rect& client) override;

 private:
  void FitPicture();

  platform::Ref<StdPicture> picture_;
  bool auto_size_ = false;
  std::int16_t border_style_ = 1;
  std::int16_t appearance_ = 1;
};

}  // namespace vitrelle::host
