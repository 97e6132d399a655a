// CleraFrame: a group box whose background can be transparent, and a
// container for other controls.
//
// Built on CleraControl. It draws nothing itself: its border is ten line
// constituents, two on each of five edge parts (linTopL and linTopR left and
// right of the caption, linLeft, linRight, linBottom, each a control array
// of indices 0 and 1), and its caption is lblCaption, a self-sizing label
// with a transparent background showing " " + Caption + " ". The host draws
// them over the surface's background (the captured picture when
// transparent, BackColor when opaque). LayoutFrame decides which lines show,
// their colours and end points, and where the caption goes (FrameBorder.h
// has the figures); it runs at creation, on every resize and from the
// writes of Enabled, BorderStyle, Caption, Appearance, CaptionAlignment and
// the font properties that change the caption's size (not FontUnderline,
// FontStrikethru or FontTransparent). The caption label is visible exactly
// when BorderStyle is 1 and Caption is not empty (the writes of Caption and
// BorderStyle, and the label's change handler, keep it so).
//
// Properties the frame holds: Caption, CaptionAlignment (2 centred, 4
// right, any other value left), BorderStyle (1 draws border and caption,
// any other value neither), Appearance (1 etched, any other value single),
// Enabled (at run time also the surface's enabled state: while it is False
// no input reaches the frame or the controls in it, whose own Enabled stays
// as it is; at design time only the border turns grey), and BackStyle
// (narrowed to 16 bits and given to the caption label before it is stored,
// so a refused value changes nothing). The colours, the font and the
// pointer live on the surface; colours and font are copied to the caption.
//
// As a container: the controls placed on the frame are children of its
// surface, so they move with it, are clipped to it and hide with it (also
// while it is off the screen for a capture). Controls is the surface's
// collection of them. The frame never takes the focus and raises no key
// events; Click, DblClick, MouseDown, MouseMove and MouseUp come from the
// surface only (the lines take no input, and the caption label's events are
// not handled, so a press on the caption raises nothing).
//
// Refresh cycle: no CaptureInProgress around the frame's capture, an
// unguarded immediate refresh on the form's activation unless the frame's
// own container is a CleraFrame, no Timer1 from the activation and no
// Timer2. A transparent frame inside another CleraFrame captures during its
// load (the BackStyle write) and once more from Timer1, enabled at the end
// of a run-time load, 50 ms later. The frame never refreshes its children.
// Other controls know the frame as their container because it answers its
// default interface, _CleraFrame.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/CleraControl.h"
#include "frame/FrameBorder.h"

namespace vitrelle::host {
class ControlRegistry;
class Label;
class Line;
}  // namespace vitrelle::host

namespace vitrelle::frame {

class CleraFrame : public core::CleraControl {
 public:
  static platform::Ref<CleraFrame> Create();

  // The published members (_CleraFrame and __CleraFrame), in published order.
  static const host::MemberTable& PublishedMembers();
  const host::MemberTable& Members() const override { return PublishedMembers(); }

  // --- its own published properties ----------------------------------------
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  std::int32_t CaptionAlignment() const { return caption_alignment_; }
  void SetCaptionAlignment(std::int32_t alignment);
  std::int32_t BorderStyle() const { return border_style_; }
  void SetBorderStyle(std::int32_t style);
  std::int32_t Appearance() const { return appearance_; }
  void SetAppearance(std::int32_t appearance);
  // The surface's collection of the controls placed on the frame.
  host::ObjectRef ControlsProperty() const;

  // --- constituents, for the tests -----------------------------------------
  host::Label* lblCaption() const { return lbl_caption_; }
  host::Line* BorderLineOf(BorderLine line) const { return lines_[line]; }

  // --- host entry points ---------------------------------------------------
  void InitProperties() override;
  void ReadProperties(host::PropertyBag& bag) override;
  void OnResize() override { LayoutFrame(); }
  void OnSurfaceClick() override { RaiseEvent("Click"); }
  void OnSurfaceDblClick() override { RaiseEvent("DblClick"); }
  void OnSurfaceKey(host::KeyEvent&) override {}
  bool HoldsControls() const override { return true; }

  // Rebuilds the border and places the caption from the current properties
  // and size.
  void LayoutFrame();

 protected:
  void CreateConstituents() override;
  const core::SavedOrder& SavedProperties() const override;
  void ApplyBackStyle(core::BackStyleConstants style) override;

 private:
  friend class host::ControlRegistry;  // makes new controls by type
  CleraFrame();
  ~CleraFrame() override;

  // The caption change handler.
  void ShowCaptionIfDrawn();
  // The order the saved properties are read in (SavedProperties is the
  // order they are written in).
  static const core::SavedOrder& ReadOrder();

  host::Label* lbl_caption_ = nullptr;
  std::array<host::Line*, kBorderLineCount> lines_{};
  std::string caption_;
  std::int32_t caption_alignment_ = 0;
  std::int32_t border_style_ = 1;
  std::int32_t appearance_ = 0;
};

using CleraFrameRef = platform::Ref<CleraFrame>;

}  // namespace vitrelle::frame
