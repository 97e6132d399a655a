// CleraCheck: a check box whose background can be transparent.
//
// Built from two constituents on the control's surface: Check1, a host check
// box sized so that only its box shows, and lblCaption, a self-sizing label
// with a transparent background that shows the caption beside it. Timer1 and
// Timer2 drive the delayed capture and the initial focus of the refresh
// cycle. The surface shows the captured background or its plain colour; the
// caption label lets the background show through.
//
// Layout (twips): the control is at least 255 high; the box is centred
// vertically; the caption's top follows the control's height (OnResize, also
// run by the caption and font writes that change the caption's size);
// Alignment places the box left (0) or flush right of the width the control
// has at the time (any other value), and only a write of Alignment moves
// them: a control loaded from a form file is aligned at its designed width
// of 1680, before the form gives it its size. The focus rectangle is a
// dotted frame around the caption, stopped at the right edge and, with
// Alignment 1, before the box.
#pragma once

#include <cstdint>
#include <string>

#include "core/AppearanceProperties.h"
#include "core/RefreshCycle.h"
#include "host/UserControl.h"

namespace vitrelle::host {
class CheckBox;
class ControlRegistry;
class Label;
class Timer;
}  // namespace vitrelle::host

namespace vitrelle::check {

class CleraCheck : public host::UserControl {
 public:
  static platform::Ref<CleraCheck> Create();

  const host::MemberTable& Members() const override;

  // --- published properties (order of the published interface) ------------
  std::int16_t Value() const;
  void SetValue(std::int16_t value);
  std::int32_t hwnd() const { return static_cast<std::int32_t>(hWnd()); }
  bool Enabled() const { return appearance_.Enabled(); }
  void SetEnabled(bool enabled) override { appearance_.SetEnabled(enabled); }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  std::int32_t BackStyle() const { return back_style_; }
  void SetBackStyle(std::int32_t style);
  std::int32_t Appearance() const { return appearance_.Appearance(); }
  void SetAppearance(std::int32_t v) { appearance_.SetAppearance(v); }
  std::int32_t Alignment() const { return alignment_; }
  void SetAlignment(std::int32_t alignment);
  core::AppearanceProperties& Shared() { return appearance_; }
  const core::AppearanceProperties& Shared() const { return appearance_; }

  void Refresh() { cycle_.Refresh(); }

  // --- constituents and state, for the tests and the type description ------
  host::CheckBox* Check1() const { return check1_; }
  host::Label* lblCaption() const { return lbl_caption_; }
  host::Timer* Timer1() const { return timer1_; }
  host::Timer* Timer2() const { return timer2_; }
  core::RefreshCycle& Cycle() { return cycle_; }
  // The surface itself (the user control's own properties).
  host::UserControl& Surface() { return *this; }

  // --- host entry points ---------------------------------------------------
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(host::PropertyBag& bag) override;
  void WriteProperties(host::PropertyBag& bag) override;
  void OnResize() override;
  void OnSurfaceGotFocus() override { DrawFocus(); }
  void OnSurfaceLostFocus() override { EraseFocus(); }
  void OnSurfaceClick() override { ClickToggle(); }
  void OnSurfaceMouse(host::MouseEvent& e) override;
  void OnSurfaceKey(host::KeyEvent& e) override;

  // The layout routines (public for the tests that pin their figures).
  void ApplyAlignment();
  void DrawFocus();
  void EraseFocus();
  void ClickToggle();

 private:
  friend class host::ControlRegistry;  // makes new controls by type
  CleraCheck();
  ~CleraCheck() override;

  void RouteEvents();

  host::CheckBox* check1_ = nullptr;
  host::Label* lbl_caption_ = nullptr;
  host::Timer* timer1_ = nullptr;
  host::Timer* timer2_ = nullptr;

  std::int32_t back_style_ = 0;
  std::int32_t alignment_ = 0;
  std::string caption_;
  core::AppearanceProperties appearance_;  // parts attached in Initialize
  core::RefreshCycle cycle_;
};

using CleraCheckRef = platform::Ref<CleraCheck>;

}  // namespace vitrelle::check
