// CheckBox: a windowed box with a caption. Value 0 unchecked, 1 checked,
// 2 grayed (other values raise 380).
//
// The "Click" event is raised whenever the value changes, by the user (a
// click, Space) or by code, and not when a write leaves it unchanged. The
// user toggles 0 -> 1, 1 -> 0 and 2 -> 0.
//
// Look: the 13x13 box (a sunken 3-D edge with Appearance 1, a flat black
// frame with 0) with a white well and the check mark; the well is grey for
// value 2, while pushed, and when disabled. Alignment 0 puts the box at the
// left of the caption, 1 at the right edge.
//
// Events: Click, GotFocus, LostFocus, KeyDown, KeyPress, KeyUp, MouseDown,
// MouseMove, MouseUp.
#pragma once

#include <cstdint>

#include "host/controls/ButtonControl.h"

namespace vitrelle::host {

class CheckBox : public ButtonControl {
 public:
  CheckBox();

  const MemberTable& Members() const override;

  std::int16_t Value() const { return value_; }
  void SetValue(std::int16_t value);
  // 0 box at the left, 1 at the right; other values raise 380.
  std::int16_t Alignment() const { return alignment_; }
  void SetAlignment(std::int16_t alignment);

 protected:
  void OnActivate() override { SetValue(value_ == 0 ? 1 : 0); }
  void Paint(platform::HDC hdc, const platform::Rect& client) override;

 private:
  std::int16_t value_ = 0;
  std::int16_t alignment_ = 0;
};

}  // namespace vitrelle::host
