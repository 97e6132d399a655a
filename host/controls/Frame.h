// Frame: a windowed container with a caption over an etched border.
//
// The border (BorderStyle 1, the default) is an etched groove with
// Appearance 1, a one-pixel black line with 0, starting half a caption line
// below the top; the caption sits on it at 8 pixels from the left, over a
// BackColor gap. BorderStyle 0 shows neither border nor caption. The
// controls inside are positioned from the frame's top left and painted (the
// windowless ones) over its background. A frame never takes the focus.
//
// Events: Click, DblClick, MouseDown, MouseMove, MouseUp.
#pragma once

#include <cstdint>
#include <string>

#include "host/controls/ContainerControl.h"

namespace vitrelle::host {

class Frame : public ContainerControl {
 public:
  Frame();

  const MemberTable& Members() const override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // 0 none, 1 fixed single; other values raise 380.
  std::int16_t BorderStyle() const { return border_style_; }
  void SetBorderStyle(std::int16_t style);
  // 0 flat, 1 3-D; other values raise 380.
  std::int16_t Appearance() const { return appearance_; }
  void SetAppearance(std::int16_t appearance);

  void InitNew() override { SetCaption(Name()); }
  bool CanFocus() const override { return false; }

 protected:
  void Paint(platform::HDC hdc, const platform::Rect& client) override;

 private:
  std::string caption_;
  KeptCaptionLayout caption_layout_;  // the layout painted, kept between paints
  std::int16_t border_style_ = 1;
  std::int16_t appearance_ = 1;
};

}  // namespace vitrelle::host
