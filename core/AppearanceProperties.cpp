/*
 * Passes each write of a shared property on to the control's surface and, where parts_ names them,
 * its caption label and glyph. Setters update those parts, run the control's layout when its flags
 * ask for it, and finish with Notify. Only Enabled, BackColor and ForeColor are kept in fields;
 * other reads ask the surface or the caption. A surface must be set before any setter runs,
 * because Notify goes through it.
 */
#include "core/AppearanceProperties.h"

#include "host/controls/ControlLook.h"
#include "host/controls/Label.h"
#include "host/forms/Ambient.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/Variant.h"

namespace vitrelle::core {

namespace {
// The high bit marks an OLE_COLOR as a system colour index instead of an RGB value: 0x8000000F is
// index 15, the button face, and 0x80000012 is index 18, the button text. Both follow the
// desktop's colour scheme.
constexpr platform::OLE_COLOR kButtonFace = 0x8000000Fu;
constexpr platform::OLE_COLOR kButtonText = 0x80000012u;

// Raises 380 for a colour the desktop cannot resolve, before the field takes
// it: the surface and the caption would refuse it after the store.
void RequireValidColor(platform::OLE_COLOR color) {
  if (!host::ControlLook::IsValidColor(color)) host::Raise(host::kErrInvalidPropertyValue);
}
}  // namespace

// Assigns the fields directly, so no notification goes out and parts_ may still be empty. The
// values match the member initialisers in the header; change both together.
void AppearanceProperties::InitFields() {
  enabled_ = true;
  back_color_ = kButtonFace;
  fore_color_ = kButtonText;
}

void AppearanceProperties::Notify(const char* property) {
  parts_.surface->PropertyChanged(property);
}

// Masks one bit of the control's set: with relayout_on at kFontSize | kFontBold, 16 + 128 = 144, a
// size write gives 144 & 16 = 16 and runs the layout, while an italic write gives 144 & 64 = 0 and
// skips it.
void AppearanceProperties::RelayoutIf(FontShortcut which) {
  if ((parts_.relayout_on & which) && parts_.relayout) parts_.relayout();
}

void AppearanceProperties::SetEnabled(bool enabled) {
  enabled_ = enabled;
  // With kAtRunTime the surface is left alone at design time, yet enabled_ already holds the new
  // value, so Enabled() can differ from the surface's state there.
  if (parts_.surface_enabled == SurfaceEnabled::kAlways || parts_.surface->Ambient().UserMode()) {
    parts_.surface->SetEnabled(enabled);
  }
  if (parts_.glyph) parts_.glyph->SetEnabled(enabled);
  if (parts_.caption) parts_.caption->SetEnabled(enabled);
  if (parts_.after_enabled) parts_.after_enabled();
  Notify("Enabled");
}

std::int32_t AppearanceProperties::Appearance() const { return parts_.surface->Appearance(); }

void AppearanceProperties::SetAppearance(std::int32_t appearance) {
  // Narrowing comes first, so a value outside 16 bits, such as 40000 against a maximum of 32767,
  // raises before any part is touched.
  const std::int16_t narrow = host::NarrowToInteger(static_cast<std::int64_t>(appearance));
  parts_.surface->SetAppearance(narrow);
  if (parts_.glyph) parts_.glyph->SetAppearance(narrow);
  Notify("Appearance");
}

void AppearanceProperties::SetBackColor(platform::OLE_COLOR color) {
  RequireValidColor(color);
  back_color_ = color;
  parts_.surface->SetBackColor(color);
  if (parts_.caption) parts_.caption->SetBackColor(color);
  Notify("BackColor");
}

void AppearanceProperties::SetForeColor(platform::OLE_COLOR color) {
  RequireValidColor(color);
  fore_color_ = color;
  parts_.surface->SetForeColor(color);
  if (parts_.caption) parts_.caption->SetForeColor(color);
  Notify("ForeColor");
}

host::StdFontRef AppearanceProperties::Font() const { return parts_.surface->Font(); }

void AppearanceProperties::SetFont(host::StdFontRef font) {
  parts_.surface->SetFont(font);
  if (parts_.caption) parts_.caption->SetFont(font);
  RelayoutIf(kFontObject);
  Notify("Font");
}

bool AppearanceProperties::FontUnderline() const { return Font()->Underline(); }
void AppearanceProperties::SetFontUnderline(bool v) {
  Font()->SetUnderline(v);
  if (parts_.caption) parts_.caption->SetFontUnderline(v);
  RelayoutIf(kFontUnderline);
  Notify("FontUnderline");
}

bool AppearanceProperties::FontTransparent() const { return parts_.surface->FontTransparent(); }
void AppearanceProperties::SetFontTransparent(bool v) {
  parts_.surface->SetFontTransparent(v);
  Notify("FontTransparent");
}

bool AppearanceProperties::FontStrikethru() const { return Font()->Strikethrough(); }
void AppearanceProperties::SetFontStrikethru(bool v) {
  Font()->SetStrikethrough(v);
  if (parts_.caption) parts_.caption->SetFontStrikethru(v);
  RelayoutIf(kFontStrikethru);
  Notify("FontStrikethru");
}

float AppearanceProperties::FontSize() const { return static_cast<float>(Font()->Size()); }
void AppearanceProperties::SetFontSize(float points) {
  // Errors ignored: a size the font refuses leaves what it applied, and the
  // remaining steps still run.
  try {
    Font()->SetSize(points);
  } catch (const host::HostError&) {
  }
  try {
    if (parts_.caption) parts_.caption->SetFontSize(points);
  } catch (const host::HostError&) {
  }
  try {
    RelayoutIf(kFontSize);
  } catch (const host::HostError&) {
  }
  Notify("FontSize");
}

std::string AppearanceProperties::FontName() const { return Font()->Name(); }
void AppearanceProperties::SetFontName(const std::string& name) {
  try {
    // Each step has its own try block, so a name the surface font refuses can still reach the
    // caption. Only HostError is swallowed; another exception skips the notification.
    Font()->SetName(name);
  } catch (const host::HostError&) {
  }
  try {
    if (parts_.caption) parts_.caption->SetFontName(name);
  } catch (const host::HostError&) {
  }
  try {
    RelayoutIf(kFontName);
  } catch (const host::HostError&) {
  }
  Notify("FontName");
}

bool AppearanceProperties::FontItalic() const { return Font()->Italic(); }
void AppearanceProperties::SetFontItalic(bool v) {
  Font()->SetItalic(v);
  if (parts_.caption) parts_.caption->SetFontItalic(v);
  RelayoutIf(kFontItalic);
  Notify("FontItalic");
}

bool AppearanceProperties::FontBold() const { return Font()->Bold(); }
void AppearanceProperties::SetFontBold(bool v) {
  Font()->SetBold(v);
  if (parts_.caption) parts_.caption->SetFontBold(v);
  RelayoutIf(kFontBold);
  Notify("FontBold");
}

bool AppearanceProperties::PointerOnSurface() const {
  // The caption test lets the accessors below dereference parts_.caption whenever this returns
  // false, even if pointer_on keeps its default kCaption in a control without a caption.
  return parts_.pointer_on == PointerOn::kSurface || !parts_.caption;
}

host::StdPictureRef AppearanceProperties::MouseIcon() const {
  return PointerOnSurface() ? parts_.surface->MouseIcon() : parts_.caption->MouseIcon();
}
void AppearanceProperties::SetMouseIcon(host::StdPictureRef icon) {
  if (PointerOnSurface()) {
    parts_.surface->SetMouseIcon(icon);
  } else {
    // Reads come from the caption alone; the glyph gets the same icon so the pointer looks alike
    // over both.
    parts_.caption->SetMouseIcon(icon);
    if (parts_.glyph) parts_.glyph->SetMouseIcon(icon);
  }
  Notify("MouseIcon");
}

std::int32_t AppearanceProperties::MousePointer() const {
  return PointerOnSurface() ? parts_.surface->MousePointer() : parts_.caption->MousePointer();
}
void AppearanceProperties::SetMousePointer(std::int32_t pointer) {
  if (PointerOnSurface()) {
    parts_.surface->SetMousePointer(host::NarrowToInteger(static_cast<std::int64_t>(pointer)));
  } else {
    parts_.caption->SetMousePointer(host::NarrowToInteger(static_cast<std::int64_t>(pointer)));
    if (parts_.glyph) {
      parts_.glyph->SetMousePointer(host::NarrowToInteger(static_cast<std::int64_t>(pointer)));
    }
  }
  Notify("MousePointer");
}

}  // namespace vitrelle::core
