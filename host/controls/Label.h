// Label: a windowless caption painted by its container.
//
// The caption is laid out at the label's top left, broken into lines at the
// label's width after spaces (and at line breaks), each line aligned by
// Alignment (0 left, 1 right, 2 centre); text outside the label's rectangle
// is clipped. A '&' marks the access key (underlined; "&&" is a literal &)
// unless UseMnemonic is False. BackStyle 1 (opaque, the default) fills the
// rectangle with BackColor first; 0 (transparent) draws only the text. A
// disabled label draws its text embossed.
//
// AutoSize: with WordWrap False the label takes the size of its caption
// (widest line by number of lines, in the font's real metrics); with
// WordWrap True its width stays and its height follows the wrapped caption.
// The size follows every change of caption, font (the font object included),
// AutoSize and WordWrap.
//
// It publishes the members every control shares except TabStop: a label
// never takes the focus.
//
// Events: Change (the caption changed), Click, DblClick, MouseDown, MouseMove,
// MouseUp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/controls/IntrinsicControl.h"

namespace vitrelle::host {

class Label : public IntrinsicControl {
 public:
  Label();

  const MemberTable& Members() const override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool v);
  // 0 left, 1 right, 2 centre; other values raise 380.
  std::int16_t Alignment() const { return alignment_; }
  void SetAlignment(std::int16_t alignment);
  // 0 transparent, 1 opaque; other values raise 380.
  std::int16_t BackStyle() const { return back_style_; }
  void SetBackStyle(std::int16_t style);
  bool UseMnemonic() const { return use_mnemonic_; }
  void SetUseMnemonic(bool v);

  void InitNew() override { SetCaption(Name()); }
  void Site(Container* container) override;
  void PaintWindowless(platform::HDC hdc) override;
  void HandleMouse(MouseEvent& e) override { RaiseMouseEvent(e); }

 protected:
  void OnFontChanged() override;

 private:
  // The caption as shown, parsed once for each caption and UseMnemonic.
  const AccessKey& ParsedCaption() const;
  // Applies AutoSize; repaints.
  void Relayout();

  std::string caption_;
  KeptCaptionLayout caption_layout_;  // the layout painted, kept between paints
  bool auto_size_ = false;
  bool word_wrap_ = false;
  std::int16_t alignment_ = 0;
  std::int16_t back_style_ = 1;
  bool use_mnemonic_ = true;
  mutable std::optional<AccessKey> parsed_caption_;  // none: to be parsed
};

}  // namespace vitrelle::host
