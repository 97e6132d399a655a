// RadioButton: the option glyph, a private user control of the library that
// an option button holds as a constituent. It is not in the library's list of
// classes: a form file cannot name it; its owner makes it with Create() and
// sites it on its own surface, then runs InitProperties (or ReadProperties
// with the owner's saved bag for it) as the host does for a control.
//
// It draws the round glyph in one of eight looks (GlyphLook.h: enabled or
// not, selected or not, flat or 3-D) and clips its window to an ellipse so
// that the square corners of the picture show what lies beneath. It never
// changes its own Value: it shows the state its owner writes and reports the
// input it receives as events.
//
// Constituent: Option1, an image at (0, 0) showing the current look's
// picture. The image takes its picture's 13 x 13 pixels, so the glyph is 195
// twips square at 15 twips per pixel (96 dpi), 156 at 12 and 130 at 10; the
// window's ellipse box is (0, 0, 14, 14) at each of them. The eight
// state pictures are data (GlyphPictures.h), not hidden images; Option1
// starts with the greige-cornered initial picture, which the first paint
// replaces.
//
// Properties, in this order (each write in the order given):
//   Enabled       store; the surface's Enabled (a disabled glyph takes no
//                 mouse or key input); Option1's Enabled; Refresh; notify
//   Value         store; Refresh; notify
//   Appearance    store (any Long; 0 flat, others 3-D); Refresh; notify
//   MouseIcon     Option1's MouseIcon (read and write by reference); notify
//   MousePointer  Option1's MousePointer, narrowed to 16 bits (6 outside
//                 them; 380 for a value the host has no pointer for); notify
// A write that raises changes nothing. MouseIcon and MousePointer do not
// repaint. Refresh runs Paint at once.
//
// Paint (the host's paint of the surface, and Refresh):
//   1. square the control: Width = Height if wider, then Height = Width if
//      taller (twips; each write runs Resize);
//   2. give Option1 the picture of the look the state selects;
//   3. clip the window to the ellipse of ClipBox(ScaleLeft, ScaleTop,
//      ScaleWidth, ScaleHeight, screen twips per pixel) with
//      CreateEllipticRgn and SetWindowRgn(hwnd, region, True). The window
//      owns the region; the glyph keeps no handle and deletes none it gave.
// A step whose result is already in force is skipped (the same picture
// object, a region equal to the window's), so a paint that changes nothing
// damages nothing and painting comes to rest. What the host's paint changes
// is damage made while painting, which the compositor keeps for its next
// pump: that paint posts one more pass of the message loop, so the change
// shows within the same DoEvents.
//
// Resize: Height becomes Option1's Height, then Width Option1's Width, so
// the glyph always has the picture's size whatever size its owner gives it.
//
// Events, raised to the owner with their arguments by reference (a
// handler's change reaches Option1's raise): Click, DblClick (Option1
// clicked, double-clicked), KeyDown, KeyPress, KeyUp (the surface has the
// focus), MouseDown, MouseMove, MouseUp (over Option1; X and Y in twips of
// Option1, whose origin is the control's). Nothing else happens on input.
//
// Persistence, in this order: "Enabled" (Boolean, True), "Value" (Boolean,
// False), "Appearance" (Long, 1), "MouseIcon" (picture, none), "MousePointer"
// (Long, 0); read through the property writes, saved from the stored state
// and, for the last two, from Option1. The first initialisation sets Enabled
// True directly, then writes Value False and Appearance 1.
#pragma once

#include <cstdint>

#include "host/forms/UserControl.h"
#include "platform/Types.h"
#include "radio/GlyphPictures.h"

namespace vitrelle::host {
class Image;
class StdPicture;
}  // namespace vitrelle::host

namespace vitrelle::core {
class CleraControl;
}  // namespace vitrelle::core

namespace vitrelle::radio {

class RadioButton : public host::UserControl {
 public:
  static platform::Ref<RadioButton> Create();

  const host::MemberTable& Members() const override;

  // --- properties (in their order) -----------------------------------------
  bool Enabled() const { return state_.enabled; }
  void SetEnabled(bool enabled) override;
  bool Value() const { return state_.value; }
  void SetValue(bool value);
  std::int32_t Appearance() const { return state_.appearance; }
  void SetAppearance(std::int32_t appearance);
  platform::Ref<host::StdPicture> MouseIcon() const;
  void SetMouseIcon(platform::Ref<host::StdPicture> icon);
  std::int32_t MousePointer() const;
  void SetMousePointer(std::int32_t pointer);
  // Runs Paint now.
  void Refresh() { Paint(); }

  // The look the stored state selects.
  GlyphLook Look() const {
    return SelectGlyphLook(state_.enabled, state_.value, state_.appearance);
  }
  host::Image* Option1() const { return option1_; }

  // The ellipse's bounding box in pixels of the window: left = scale_left /
  // tppx, top = scale_top / tppy, right = (scale_left + scale_width + 15) /
  // tppx, bottom = (scale_top + scale_height + 15) / tppy, each rounded to
  // the nearest whole number, halves to even. The 15 twips make the box a
  // pixel larger than the control at 15 twips per pixel, so that the ellipse
  // takes in the last row and column: 195 twips at 15 give (0, 0, 14, 14).
  static platform::Rect ClipBox(double scale_left, double scale_top, double scale_width,
                                double scale_height, int tppx, int tppy);

  // --- host entry points ---------------------------------------------------
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(host::PropertyBag& bag) override;
  void WriteProperties(host::PropertyBag& bag) override;
  void OnResize() override;
  void OnPaint() override;
  void OnSurfaceKey(host::KeyEvent& e) override;

 private:
  friend class core::CleraControl;  // makes it as an owner's constituent
  RadioButton();
  ~RadioButton() override;

  // Each returns whether it changed anything.
  bool Paint();
  bool MakeSquare();
  bool ShowLook();
  bool ClipToEllipse();
  // Whether the window's region equals the region given.
  bool WindowHasRegion(platform::HRGN region) const;

  // What the glyph shows; the saved defaults until the host initialises or
  // reads it.
  struct State {
    bool enabled = true;
    bool value = false;
    std::int32_t appearance = 1;
  };

  host::Image* option1_ = nullptr;
  GlyphPictures pictures_;
  State state_;
};

using RadioButtonRef = platform::Ref<RadioButton>;

}  // namespace vitrelle::radio
