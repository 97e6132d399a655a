// What the host's intrinsic controls (Label, CheckBox, Image, Line, Shape,
// Timer, CommandButton, PictureBox, OptionButton, TextBox, Frame) share on
// top of Control: the font object and its shortcut properties, the colours,
// the mouse pointer and icon, the tool tip, the one path from input to the
// control's events, and the member-table rows for all of these.
//
// Font: shared by reference. Setting Font stores the very object given;
// FontName, FontBold, ... change that object, so every holder of it sees the
// change. The control listens to its font and calls OnFontChanged() after
// each change (a label relayouts, every control repaints). A control that
// has never been given a font makes its own MS Sans Serif 8.25 when first
// asked for it.
//
// Colours are OLE_COLORs; a value the desktop's colour table cannot resolve
// raises 380 when set. MousePointer takes the host's values 0..15 and 99
// (custom, shown with MouseIcon); any other value raises 380.
#pragma once

#include <cstdint>
#include <string>

#include "host/controls/ControlLook.h"
#include "host/forms/Control.h"
#include "host/runtime/MemberTable.h"
#include "platform/Font.h"
#include "platform/Types.h"

namespace vitrelle::host {

class StdFont;
class StdPicture;

// The host's mouse pointer values.
inline constexpr std::int16_t kPointerDefault = 0;
inline constexpr std::int16_t kPointerLastStandard = 15;
inline constexpr std::int16_t kPointerCustom = 99;

class IntrinsicControl : public Control {
 public:
  // --- font ------------------------------------------------------------------
  platform::Ref<StdFont> Font() const;
  // Stores the same object; Nothing raises 380.
  void SetFont(platform::Ref<StdFont> font);
  std::string FontName() const;
  void SetFontName(const std::string& name);
  float FontSize() const;
  void SetFontSize(float points);
  bool FontBold() const;
  void SetFontBold(bool v);
  bool FontItalic() const;
  void SetFontItalic(bool v);
  bool FontUnderline() const;
  void SetFontUnderline(bool v);
  bool FontStrikethru() const;
  void SetFontStrikethru(bool v);

  // --- colours ---------------------------------------------------------------
  platform::OLE_COLOR BackColor() const { return back_color_; }
  void SetBackColor(platform::OLE_COLOR color);
  platform::OLE_COLOR ForeColor() const { return fore_color_; }
  void SetForeColor(platform::OLE_COLOR color);

  // --- pointer and tool tip --------------------------------------------------
  std::int16_t MousePointer() const { return mouse_pointer_; }
  void SetMousePointer(std::int16_t pointer);
  platform::Ref<StdPicture> MouseIcon() const;
  void SetMouseIcon(platform::Ref<StdPicture> icon);  // null: none
  const std::string& ToolTipText() const { return tool_tip_; }
  void SetToolTipText(const std::string& text) { tool_tip_ = text; }
  int MousePointerAt(platform::Point client_px) const override { return mouse_pointer_; }
  // Repaints now (the control's window, or its area of the container's).
  void Refresh();

  // Member-table rows shared by the controls that have these properties and
  // events; each control's table adds the groups it has.
  static void AddFontMembers(MemberTable& t);
  static void AddBackColorMember(MemberTable& t);
  static void AddForeColorMember(MemberTable& t);
  static void AddPointerMembers(MemberTable& t);
  static void AddToolTipMember(MemberTable& t);
  static void AddRefreshMethod(MemberTable& t);
  // The rows most controls have, in this order: BackColor, ForeColor, the
  // font members, the pointer members, ToolTipText and Refresh.
  static void AddLookMembers(MemberTable& t);
  static void AddClickEvents(MemberTable& t);  // Click, DblClick
  static void AddMouseEvents(MemberTable& t);  // MouseDown, MouseMove, MouseUp
  static void AddKeyEvents(MemberTable& t);    // KeyDown, KeyPress, KeyUp
  static void AddFocusEvents(MemberTable& t);  // GotFocus, LostFocus

 protected:
  IntrinsicControl(platform::OLE_COLOR back_color, platform::OLE_COLOR fore_color);
  ~IntrinsicControl() override;

  // Called after every change of the font object (and after SetFont).
  virtual void OnFontChanged() { Invalidate(); }
  // The platform font to draw and measure with.
  const platform::Font& DrawingFont() const;
  // An OLE_COLOR on the current desktop.
  static platform::COLORREF Color(platform::OLE_COLOR color) { return ControlLook::Resolve(color); }
  TextState DrawState() const { return Enabled() ? TextState::kEnabled : TextState::kDisabled; }

  // The control's mouse and key events, raised on the control itself:
  // MouseDown / MouseMove / MouseUp (Button, Shift, X, Y), Click, DblClick;
  // KeyDown / KeyUp (KeyCode, Shift), KeyPress (KeyAscii). Arguments are by
  // reference: the changed values come back in e (KeyAscii 0 cancels a
  // character, KeyCode 0 a key).
  void RaiseMouseEvent(MouseEvent& e);
  void RaiseKeyEvent(KeyEvent& e);

  // Twips <-> pixels of the control's screen (the container's conversion
  // once sited).
  int TwipsPerPixel() const;
  int ToPixels(double twips) const;

 private:
  void Listen(const platform::Ref<StdFont>& font) const;

  mutable platform::Ref<StdFont> font_;
  mutable int font_listener_ = 0;
  platform::OLE_COLOR back_color_;
  platform::OLE_COLOR fore_color_;
  std::int16_t mouse_pointer_ = kPointerDefault;
  platform::Ref<StdPicture> mouse_icon_;
  std::string tool_tip_;
};

}  // namespace vitrelle::host
