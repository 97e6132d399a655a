// TextBox: a windowed single-line text field.
//
// Core rule: the text is a sequence of characters (code points) with a caret
// and a selection anchor, both character positions in 0..length; the
// selection is the range between them (SelStart = the smaller, SelLength =
// the distance), and the caret is where typing goes.
//
// Editing: a typed character (KeyPress, after its handlers, which may cancel
// it with KeyAscii 0) replaces the selection; Backspace removes the selection
// or the character before the caret, Delete the selection or the character
// after it; Left/Right/Home/End move the caret (Ctrl+Left/Right by words),
// with Shift they extend the selection. Locked keeps the text from the user
// (the caret still moves); MaxLength (0 = no limit) refuses characters that
// would make the text longer. The mouse places the caret at the nearest
// character boundary, a drag selects, a double click selects a word. Change
// is raised after every change of the text, by the user or by code (writing
// Text puts the caret at 0; MaxLength does not cut text written by code).
//
// Look: the BackColor (window colour) well in a sunken 3-D edge (BorderStyle
// 1 with Appearance 1; a black frame with 0; BorderStyle 0 none), the text one
// pixel inside it, scrolled so that the caret shows; while focused the
// selection is highlighted and the caret drawn (one inverted pixel column);
// disabled text is grey. PasswordChar, when set, is shown for every character.
//
// Events: Change, Click, DblClick, GotFocus, LostFocus, KeyDown, KeyPress,
// KeyUp, MouseDown, MouseMove, MouseUp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "host/controls/IntrinsicControl.h"

namespace vitrelle::host {

class TextBox : public IntrinsicControl {
 public:
  TextBox();

  const MemberTable& Members() const override;

  // Text and selection (UTF-8 outside; positions count characters).
  std::string Text() const;
  void SetText(const std::string& text);
  std::int32_t SelStart() const;
  void SetSelStart(std::int32_t start);  // negative raises 380; beyond the end clamps
  std::int32_t SelLength() const;
  void SetSelLength(std::int32_t length);  // negative raises 380; clamps
  std::string SelText() const;
  void SetSelText(const std::string& text);
  std::int32_t Caret() const { return static_cast<std::int32_t>(caret_); }

  std::int32_t MaxLength() const { return max_length_; }
  void SetMaxLength(std::int32_t length);  // negative raises 380
  bool Locked() const { return locked_; }
  void SetLocked(bool v) { locked_ = v; }
  const std::string& PasswordChar() const { return password_char_; }
  void SetPasswordChar(const std::string& ch);  // empty or one character, else 380
  // 0 left, 1 right, 2 centre; other values raise 380.
  std::int16_t Alignment() const { return alignment_; }
  void SetAlignment(std::int16_t alignment);
  std::int16_t BorderStyle() const { return border_style_; }
  void SetBorderStyle(std::int16_t style);  // 0 or 1, else 380
  std::int16_t Appearance() const { return appearance_; }
  void SetAppearance(std::int16_t appearance);  // 0 or 1, else 380

  void InitNew() override { SetText(Name()); }
  void Site(Container* container) override;
  void HandleMouse(MouseEvent& e) override;
  void HandleKey(KeyEvent& e) override;
  void HandleGotFocus() override { Invalidate(); }
  void HandleLostFocus() override { Invalidate(); }

 private:
  std::size_t SelBegin() const { return std::min(caret_, anchor_); }
  std::size_t SelEnd() const { return std::max(caret_, anchor_); }
  // Replaces the selection with the characters; raises Change when the text changed.
  void ReplaceSelection(const std::u32string& with);
  void MoveCaret(std::size_t to, bool extend);
  std::size_t WordLeft(std::size_t from) const;
  std::size_t WordRight(std::size_t from) const;
  void HandleKeyDown(KeyEvent& e);
  void HandleChar(std::int16_t key_ascii);

  // Layout (pixels of the client area).
  platform::Rect TextArea() const;
  std::string Shown(std::size_t begin, std::size_t end) const;
  int Advance(std::size_t begin, std::size_t end) const;
  // Left edge of character 0 on the client, after alignment and scrolling.
  int TextOrigin(const platform::Rect& area) const;
  void ScrollToCaret(const platform::Rect& area);
  std::size_t PositionAt(float x_twips) const;
  void Paint(platform::HDC hdc, const platform::Rect& client);

  std::u32string text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  int scroll_ = 0;  // pixels of text scrolled out at the left
  bool dragging_ = false;
  std::int32_t max_length_ = 0;
  bool locked_ = false;
  std::string password_char_;
  std::int16_t alignment_ = 0;
  std::int16_t border_style_ = 1;
  std::int16_t appearance_ = 1;
};

}  // namespace vitrelle::host
