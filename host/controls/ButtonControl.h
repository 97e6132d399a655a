// What the push-style controls share (CheckBox, OptionButton,
// CommandButton): a caption with an access key, an Appearance, and the
// pressing behaviour: the control looks pushed while the left button is held
// down on it with the pointer inside, or while Space is held; releasing
// Space, or a click (a press and release on the control), activates it:
// OnActivate() toggles a check box, selects an option button, clicks a
// command button. A double click counts as two clicks: the second press
// activates the control again on its release.
//
// Key events are raised first; a KeyDown handler that sets KeyCode to 0
// keeps the key from the control.
//
// The glyph controls (CheckBox, OptionButton) paint alike: the BackColor
// fill, the 13x13 glyph at the left edge (at the right with Alignment 1),
// vertically centred, the caption beside it, wrapped at the width and
// centred vertically, and the focus rectangle around the caption while the
// control has the focus.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/controls/IntrinsicControl.h"

namespace vitrelle::host {

class ButtonControl : public IntrinsicControl {
 public:
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // 0 flat, 1 3-D; other values raise 380.
  std::int16_t Appearance() const { return appearance_; }
  void SetAppearance(std::int16_t appearance);
  // Whether the control shows pushed now.
  bool Pushed() const { return pushed_; }

  void InitNew() override { SetCaption(Name()); }
  void Site(Container* container) override;
  void HandleMouse(MouseEvent& e) override;
  void HandleKey(KeyEvent& e) override;
  void HandleGotFocus() override { Invalidate(); }
  void HandleLostFocus() override;

 protected:
  using IntrinsicControl::IntrinsicControl;

  // The control's action: a click by the mouse or Space.
  virtual void OnActivate() = 0;
  // Keys other than Space, after the key events were raised.
  virtual void OnKey(KeyEvent& e) {}
  // A double click arrived (the second press); the second activation
  // follows on the release.
  virtual void OnDoubleClick() {}
  virtual void Paint(platform::HDC hdc, const platform::Rect& client) = 0;

  // The caption parsed for its access key, kept until the caption changes.
  const AccessKey& ParsedCaption() const;
  // The glyph controls' painting; draw_glyph draws the glyph at the point.
  // A glyph that covers paints every pixel of its box: where that box holds
  // the whole client area, no background is filled under it.
  enum class GlyphFill { kCovers, kLeavesHoles };
  void PaintGlyphControl(platform::HDC hdc, const platform::Rect& client, bool glyph_right,
                         GlyphFill glyph_fill,
                         const std::function<void(platform::Point)>& draw_glyph);
  // Where the caption of a glyph control goes (pixels of the client area).
  platform::Rect GlyphCaptionBox(const platform::Rect& client, bool glyph_right) const;

  void SetPushed(bool pushed);

  // The caption's layout, kept between paints.
  KeptCaptionLayout caption_layout_;

 private:
  bool Inside(const MouseEvent& e) const;

  std::string caption_;
  mutable std::optional<AccessKey> parsed_caption_;  // see ParsedCaption
  std::int16_t appearance_ = 1;
  bool pushed_ = false;
  bool mouse_tracking_ = false;
  bool space_down_ = false;
  bool second_click_ = false;
};

}  // namespace vitrelle::host
