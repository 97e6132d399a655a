/*
 * Holds what the intrinsic controls have in common: font, colours, mouse pointer, event raising,
 * unit conversion, and the building blocks of their member tables. The font is a shared object
 * watched through a listener, so a change made to it elsewhere can reach OnFontChanged here.
 * Colour setters validate, store and invalidate. The static Add functions each append rows to a
 * table, and a derived control calls the ones it wants to publish.
 */
#include "host/controls/IntrinsicControl.h"

#include "host/forms/Container.h"
#include "host/forms/InputEvents.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"
#include "platform/Desktop.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace vitrelle::host {

IntrinsicControl::IntrinsicControl(platform::OLE_COLOR back_color, platform::OLE_COLOR fore_color)
    : back_color_(back_color), fore_color_(fore_color) {}

IntrinsicControl::~IntrinsicControl() {
  // The listener holds a plain pointer to this control, and the StdFont may outlive it when others
  // hold it too, so the listener must go first.
  if (font_ && font_listener_ != 0) font_->RemoveListener(font_listener_);
}

// --- font --------------------------------------------------------------------

platform::Ref<StdFont> IntrinsicControl::Font() const {
  // The default font is created on first use. It goes through Listen and not SetFont, so merely
  // reading the font does not count as a font change.
  if (!font_) Listen(StdFont::Create());
  return font_;
}

void IntrinsicControl::SetFont(platform::Ref<StdFont> font) {
  if (!font) Raise(kErrInvalidPropertyValue);
  // Setting the font already held does nothing: no new listener and no OnFontChanged.
  if (font == font_) return;
  Listen(font);
  OnFontChanged();
}

void IntrinsicControl::Listen(const platform::Ref<StdFont>& font) const {
  // The old font's listener is removed while font_ still points to that font; once font_ is
  // replaced, the id would be used on the wrong object. An id of 0 means no listener is
  // registered.
  if (font_ && font_listener_ != 0) font_->RemoveListener(font_listener_);
  font_ = font;
  // Listen is const because Font() may call it to create the default, yet the listener has to call
  // OnFontChanged on a non-const control.
  auto* self = const_cast<IntrinsicControl*>(this);
  font_listener_ = font_->AddListener([self] { self->OnFontChanged(); });
}

// May create the default font, as it goes through Font(). The reference is into the font object
// that font_ holds, so do not keep it across a font change.
const platform::Font& IntrinsicControl::DrawingFont() const { return *Font()->font(); }

std::string IntrinsicControl::FontName() const { return Font()->Name(); }
// This and the font setters below write to the StdFont itself, so controls holding the same object
// all see the change. They do not call OnFontChanged; that is left to the listener set up in
// Listen.
void IntrinsicControl::SetFontName(const std::string& name) { Font()->SetName(name); }
float IntrinsicControl::FontSize() const { return static_cast<float>(Font()->Size()); }
void IntrinsicControl::SetFontSize(float points) { Font()->SetSize(points); }
bool IntrinsicControl::FontBold() const { return Font()->Bold(); }
void IntrinsicControl::SetFontBold(bool v) { Font()->SetBold(v); }
bool IntrinsicControl::FontItalic() const { return Font()->Italic(); }
void IntrinsicControl::SetFontItalic(bool v) { Font()->SetItalic(v); }
bool IntrinsicControl::FontUnderline() const { return Font()->Underline(); }
void IntrinsicControl::SetFontUnderline(bool v) { Font()->SetUnderline(v); }
bool IntrinsicControl::FontStrikethru() const { return Font()->Strikethrough(); }
void IntrinsicControl::SetFontStrikethru(bool v) { Font()->SetStrikethrough(v); }

// --- colours, pointer ----------------------------------------------------------

void IntrinsicControl::SetBackColor(platform::OLE_COLOR color) {
  // Checked here because ControlLook::Resolve draws an unresolvable colour as black instead of
  // reporting it. The check precedes the store, so a bad value leaves the old colour in place.
  if (!ControlLook::IsValidColor(color)) Raise(kErrInvalidPropertyValue);
  if (color == back_color_) return;
  back_color_ = color;
  Invalidate();
}

void IntrinsicControl::SetForeColor(platform::OLE_COLOR color) {
  if (!ControlLook::IsValidColor(color)) Raise(kErrInvalidPropertyValue);
  if (color == fore_color_) return;
  fore_color_ = color;
  Invalidate();
}

void IntrinsicControl::SetMousePointer(std::int16_t pointer) {
  // The standard pointers form one contiguous range; the custom pointer is a separate value
  // accepted on top of it.
  bool standard = pointer >= kPointerDefault && pointer <= kPointerLastStandard;
  if (!standard && pointer != kPointerCustom) Raise(kErrInvalidPropertyValue);
  mouse_pointer_ = pointer;
}

platform::Ref<StdPicture> IntrinsicControl::MouseIcon() const { return mouse_icon_; }
void IntrinsicControl::SetMouseIcon(platform::Ref<StdPicture> icon) {
  mouse_icon_ = std::move(icon);
}

void IntrinsicControl::Refresh() {
  // Invalidate only marks the area; UpdateWindow then has the pending paint done at once. A
  // windowless control is painted by its container, so it is the container's client window that is
  // updated. With neither window, the area is just left marked.
  Invalidate();
  if (hwnd_ != 0) {
    platform::UpdateWindow(hwnd_);
  } else if (container_ && container_->ClientWindow() != 0) {
    platform::UpdateWindow(container_->ClientWindow());
  }
}

// --- events ------------------------------------------------------------------

void IntrinsicControl::RaiseMouseEvent(MouseEvent& e) { host::RaiseMouseEvent(*this, e); }

// The host:: prefix is needed here and in RaiseMouseEvent: without it the name would find this
// member, which hides the namespace's function.
void IntrinsicControl::RaiseKeyEvent(KeyEvent& e) { host::RaiseKeyEvent(*this, e); }

// --- units -------------------------------------------------------------------

int IntrinsicControl::TwipsPerPixel() const {
  // A sited control uses its container's horizontal scale; before that, the current desktop's
  // screen supplies one. The answer can therefore change when the control is sited, and sizes
  // computed from it need working out again.
  if (container_) return container_->TwipsPerPixelX();
  return platform::Desktop::Current().screen().TwipsPerPixel();
}

int IntrinsicControl::ToPixels(double twips) const {
  if (container_) return container_->TwipsToPixelsX(twips);
  // Halves go to the even pixel: at 15 twips per pixel, 37.5 twips is 2.5 and gives 2, while 52.5
  // is 3.5 and gives 4.
  return static_cast<int>(RoundHalfEven(twips / TwipsPerPixel()));
}

// --- member-table rows -------------------------------------------------------

namespace {

Param ByRef(std::string name, TypeRef type) {
  return Param{std::move(name), std::move(type), true};
}

}  // namespace

// The rows are bound to IntrinsicControl's own accessors, so one set serves the tables of the
// derived controls.
void IntrinsicControl::AddFontMembers(MemberTable& t) {
  using C = IntrinsicControl;
  t.Add(Prop<C>("Font", DISPID_UNKNOWN, FontType(), &C::Font, &C::SetFont, kFlagByRefPut));
  t.Add(Prop<C>("FontName", DISPID_UNKNOWN, StringType(), &C::FontName, &C::SetFontName));
  t.Add(Prop<C>("FontSize", DISPID_UNKNOWN, SingleType(), &C::FontSize, &C::SetFontSize));
  t.Add(Prop<C>("FontBold", DISPID_UNKNOWN, BooleanType(), &C::FontBold, &C::SetFontBold));
  t.Add(Prop<C>("FontItalic", DISPID_UNKNOWN, BooleanType(), &C::FontItalic, &C::SetFontItalic));
  t.Add(Prop<C>("FontUnderline", DISPID_UNKNOWN, BooleanType(), &C::FontUnderline,
                &C::SetFontUnderline));
  t.Add(Prop<C>("FontStrikethru", DISPID_UNKNOWN, BooleanType(), &C::FontStrikethru,
                &C::SetFontStrikethru));
}

void IntrinsicControl::AddBackColorMember(MemberTable& t) {
  using C = IntrinsicControl;
  t.Add(Prop<C>("BackColor", DISPID_UNKNOWN, OleColorType(), &C::BackColor, &C::SetBackColor));
}

void IntrinsicControl::AddForeColorMember(MemberTable& t) {
  using C = IntrinsicControl;
  t.Add(Prop<C>("ForeColor", DISPID_UNKNOWN, OleColorType(), &C::ForeColor, &C::SetForeColor));
}

void IntrinsicControl::AddPointerMembers(MemberTable& t) {
  using C = IntrinsicControl;
  t.Add(Prop<C>("MousePointer", DISPID_UNKNOWN,
                EnumType("MousePointerConstants", VarType::kInteger), &C::MousePointer,
                &C::SetMousePointer));
  t.Add(Prop<C>("MouseIcon", DISPID_UNKNOWN, PictureType(), &C::MouseIcon, &C::SetMouseIcon,
                kFlagByRefPut));
}

void IntrinsicControl::AddToolTipMember(MemberTable& t) {
  using C = IntrinsicControl;
  t.Add(Prop<C>(
      "ToolTipText", DISPID_UNKNOWN, StringType(), [](C& c) { return c.ToolTipText(); },
      &C::SetToolTipText));
}

void IntrinsicControl::AddRefreshMethod(MemberTable& t) {
  t.Add(Method<IntrinsicControl>("Refresh", DISPID_REFRESH, &IntrinsicControl::Refresh));
}

// The whole set, for controls with colours and text, such as Frame. Image calls only the pointer,
// tooltip and refresh parts, leaving out the colour and font rows.
void IntrinsicControl::AddLookMembers(MemberTable& t) {
  AddBackColorMember(t);
  AddForeColorMember(t);
  AddFontMembers(t);
  AddPointerMembers(t);
  AddToolTipMember(t);
  AddRefreshMethod(t);
}

void IntrinsicControl::AddClickEvents(MemberTable& t) {
  t.AddEvent({"Click", DISPID_UNKNOWN, {}});
  t.AddEvent({"DblClick", DISPID_UNKNOWN, {}});
}

void IntrinsicControl::AddMouseEvents(MemberTable& t) {
  std::vector<Param> params = {ByRef("Button", IntegerType()), ByRef("Shift", IntegerType()),
                               ByRef("X", SingleType()), ByRef("Y", SingleType())};
  t.AddEvent({"MouseDown", DISPID_UNKNOWN, params});
  t.AddEvent({"MouseMove", DISPID_UNKNOWN, params});
  t.AddEvent({"MouseUp", DISPID_UNKNOWN, params});
}

void IntrinsicControl::AddKeyEvents(MemberTable& t) {
  t.AddEvent({"KeyDown",
              DISPID_UNKNOWN,
              {ByRef("KeyCode", IntegerType()), ByRef("Shift", IntegerType())}});
  t.AddEvent({"KeyPress", DISPID_UNKNOWN, {ByRef("KeyAscii", IntegerType())}});
  t.AddEvent(
      {"KeyUp", DISPID_UNKNOWN, {ByRef("KeyCode", IntegerType()), ByRef("Shift", IntegerType())}});
}

// Kept apart from the mouse and click events so that a control can leave them out, as Frame does,
// whose CanFocus returns false.
void IntrinsicControl::AddFocusEvents(MemberTable& t) {
  t.AddEvent({"GotFocus", DISPID_UNKNOWN, {}});
  t.AddEvent({"LostFocus", DISPID_UNKNOWN, {}});
}

}  // namespace vitrelle::host
