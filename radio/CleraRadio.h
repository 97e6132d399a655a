// CleraRadio: an option button whose background can be transparent.
//
// Built on CleraControl from two constituents on the control's surface:
// RadioButton1, the private option glyph (RadioButton.h) at (0, 0), 195
// twips square, and lblCaption, a self-sizing label with a transparent
// background that shows the caption beside it. The glyph holds Value.
//
// Value: a write remembers the glyph's state, writes the glyph, and when the
// new value is True updates the option group (OptionGroup.h) and raises
// Click if the glyph showed False before; then notifies "Value". Every step
// runs with errors ignored. Writing False never raises Click and never
// touches another control.
//
// Layout (twips): the control is at least 255 high; the glyph is centred
// vertically (a fractional top is not rounded by the control; the host keeps
// whole twips); the caption's top is half the free height less 15, rounded
// half to even, at least 30, or 0 when the caption is taller than the
// control. Only a write of Alignment places the parts horizontally: the
// glyph at 0 and the caption at 270 (Alignment 0), or the glyph flush right
// of the width the control has at the time and the caption at 30.
//
// Focus: gaining it (the surface or RadioButton1) draws the dotted frame
// round the caption (stopped at the right edge and, with Alignment 1, 30
// twips short of the glyph) unless a capture is under way, and, unless
// Timer1 is armed, writes Value True. Losing it clears the surface. A click
// raises no Click by itself: it selects by moving the focus here.
//
// Keys: Down and Right on RadioButton1 move the focus to the next control of
// the container, Up and Left to the previous one (OptionGroup.h), before
// KeyDown is raised. The surface's own keys move nothing.
//
// Refresh cycle: guarded activation, Timer1 when Transparent; after Timer1's
// refresh the one-time start-up focus rule (OptionGroup.h); no Timer2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/CleraControl.h"

namespace vitrelle::host {
class ControlRegistry;
class Label;
}  // namespace vitrelle::host

namespace vitrelle::radio {

class RadioButton;

class CleraRadio : public core::CleraControl {
 public:
  static platform::Ref<CleraRadio> Create();

  // The published members (_CleraRadio and __CleraRadio), in published order.
  static const host::MemberTable& PublishedMembers();
  const host::MemberTable& Members() const override { return PublishedMembers(); }

  // --- its own published properties ----------------------------------------
  bool Value() const;
  void SetValue(bool value);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  std::int32_t Alignment() const { return alignment_; }
  void SetAlignment(std::int32_t alignment);

  // --- constituents, for the tests -----------------------------------------
  RadioButton* RadioButton1() const { return radio_button1_; }
  host::Label* lblCaption() const { return lbl_caption_; }
  // The start-up focus rule has run for this instance.
  bool StartupFocusDone() const { return startup_focus_done_; }

  // --- host entry points ---------------------------------------------------
  void InitProperties() override;
  void OnResize() override;
  void OnSurfaceGotFocus() override { GainFocus(); }
  void OnSurfaceDblClick() override { RaiseEvent("DblClick"); }

  // The layout routines (public for the tests that pin their figures).
  void ApplyAlignment();

 protected:
  void CreateConstituents() override;
  const core::SavedOrder& SavedProperties() const override;
  void ApplyBackStyle(core::BackStyleConstants style) override;
  std::optional<core::TwipRect> FocusRect() const override;

 private:
  friend class host::ControlRegistry;  // makes new controls by type
  CleraRadio();
  ~CleraRadio() override;

  void GainFocus();
  void OnGlyphKeyDown(host::EventArgs& args);
  // Timer1's rule after its refresh: the start-up focus, once.
  void AfterTimer1();

  RadioButton* radio_button1_ = nullptr;
  host::Label* lbl_caption_ = nullptr;
  std::int32_t alignment_ = 0;
  std::string caption_;
  bool startup_focus_done_ = false;
};

using CleraRadioRef = platform::Ref<CleraRadio>;

}  // namespace vitrelle::radio
