// CleraCheck: a check box whose background can be transparent.
//
// Built on CleraControl from two constituents on the control's surface:
// Check1, a host check box sized so that only its box shows (the glyph), and
// lblCaption, a self-sizing label with a transparent background that shows
// the caption beside it. The surface shows the captured background or its
// plain colour; the caption label lets the background show through.
//
// Layout (twips): the control is at least 255 high; the box is centred
// vertically; the caption's top follows the control's height (OnResize, also
// run by the caption and font writes that change the caption's size);
// Alignment places the box left (0) or flush right of the width the control
// has at the time (any other value), and only a write of Alignment moves
// them: a control loaded from a form file is aligned at its designed width
// of 1680, before the form gives it its size. The focus rectangle is a
// dotted frame around the caption, stopped at the right edge and, with
// Alignment 1, before the box. A click on the surface or the caption
// toggles Value; Check1 reports the change as the control's Click.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/CleraControl.h"

namespace vitrelle::host {
class CheckBox;
class ControlRegistry;
class Label;
}  // namespace vitrelle::host

namespace vitrelle::check {

class CleraCheck : public core::CleraControl {
 public:
  static platform::Ref<CleraCheck> Create();

  // The published members (_CleraCheck and __CleraCheck), in published order.
  static const host::MemberTable& PublishedMembers();
  const host::MemberTable& Members() const override { return PublishedMembers(); }

  // --- its own published properties ----------------------------------------
  std::int16_t Value() const;
  void SetValue(std::int16_t value);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  std::int32_t Alignment() const { return alignment_; }
  void SetAlignment(std::int32_t alignment);

  // --- constituents, for the tests and the type description ----------------
  host::CheckBox* Check1() const { return check1_; }
  host::Label* lblCaption() const { return lbl_caption_; }

  // --- host entry points ---------------------------------------------------
  void InitProperties() override;
  void OnResize() override;
  void OnSurfaceClick() override { ClickToggle(); }

  // The layout routines (public for the tests that pin their figures).
  void ApplyAlignment();
  void ClickToggle();

 protected:
  void CreateConstituents() override;
  const core::SavedOrder& SavedProperties() const override;
  void ApplyBackStyle(core::BackStyleConstants style) override;
  std::optional<core::TwipRect> FocusRect() const override;

 private:
  friend class host::ControlRegistry;  // makes new controls by type
  CleraCheck();
  ~CleraCheck() override;

  host::CheckBox* check1_ = nullptr;
  host::Label* lbl_caption_ = nullptr;
  std::int32_t alignment_ = 0;
  std::string caption_;
};

using CleraCheckRef = platform::Ref<CleraCheck>;

}  // namespace vitrelle::check
