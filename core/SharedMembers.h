// Member-table rows for the appearance properties the controls share, bound
// to the control's AppearanceProperties (reached through Shared()). Each
// control lists them in its own published order with its own identifiers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/AppearanceProperties.h"
#include "core/HelpStrings.h"
#include "host/MemberBinding.h"

namespace vitrelle::core {

inline host::TypeRef BooleanType() { return {host::VarType::kBoolean, {}}; }
inline host::TypeRef LongType() { return {host::VarType::kLong, {}}; }
inline host::TypeRef IntegerType() { return {host::VarType::kInteger, {}}; }
inline host::TypeRef StringType() { return {host::VarType::kString, {}}; }
inline host::TypeRef SingleType() { return {host::VarType::kSingle, {}}; }
inline host::TypeRef EnumType(const char* name) { return {host::VarType::kLong, name}; }
inline host::TypeRef FontType() { return {host::VarType::kObject, "Font"}; }
inline host::TypeRef PictureType() { return {host::VarType::kObject, "Picture"}; }

// The shared property `name` of Self, with identifier index `index`.
template <typename Self>
host::Member SharedMember(const std::string& name, std::uint16_t index) {
  using host::Prop;
  using A = AppearanceProperties;
  const host::DispId id = host::PropertyDispId(index);
  auto shared = [](auto member) {
    return [member](Self& self) { return (self.Shared().*member)(); };
  };
  const std::uint32_t font_flags = host::kFlagNonBrowsable;
  if (name == "Enabled")
    return Prop<Self>(
        name, id, BooleanType(), shared(&A::Enabled),
        [](Self& s, bool v) { s.Shared().SetEnabled(v); }, host::kFlagNone, help::kEnabled);
  if (name == "Appearance")
    return Prop<Self>(
        name, id, EnumType("AppearanceConstants"), shared(&A::Appearance),
        [](Self& s, std::int32_t v) { s.Shared().SetAppearance(v); }, host::kFlagNone,
        help::kAppearance);
  if (name == "BackColor")
    return Prop<Self>(
        name, id, host::OleColorType(), shared(&A::BackColor),
        [](Self& s, std::uint32_t v) { s.Shared().SetBackColor(v); }, host::kFlagNone,
        help::kBackColor);
  if (name == "ForeColor")
    return Prop<Self>(
        name, id, host::OleColorType(), shared(&A::ForeColor),
        [](Self& s, std::uint32_t v) { s.Shared().SetForeColor(v); }, host::kFlagNone,
        help::kForeColor);
  if (name == "Font")
    return Prop<Self>(
        name, id, FontType(), shared(&A::Font),
        [](Self& s, host::StdFontRef v) { s.Shared().SetFont(v); }, host::kFlagByRefPut,
        help::kFont);
  if (name == "FontUnderline")
    return Prop<Self>(
        name, id, BooleanType(), shared(&A::FontUnderline),
        [](Self& s, bool v) { s.Shared().SetFontUnderline(v); }, font_flags);
  if (name == "FontTransparent")
    return Prop<Self>(
        name, id, BooleanType(), shared(&A::FontTransparent),
        [](Self& s, bool v) { s.Shared().SetFontTransparent(v); }, font_flags);
  if (name == "FontStrikethru")
    return Prop<Self>(
        name, id, BooleanType(), shared(&A::FontStrikethru),
        [](Self& s, bool v) { s.Shared().SetFontStrikethru(v); }, font_flags);
  if (name == "FontSize")
    return Prop<Self>(
        name, id, SingleType(), shared(&A::FontSize),
        [](Self& s, float v) { s.Shared().SetFontSize(v); }, font_flags);
  if (name == "FontName")
    return Prop<Self>(
        name, id, StringType(), shared(&A::FontName),
        [](Self& s, std::string v) { s.Shared().SetFontName(v); }, font_flags);
  if (name == "FontItalic")
    return Prop<Self>(
        name, id, BooleanType(), shared(&A::FontItalic),
        [](Self& s, bool v) { s.Shared().SetFontItalic(v); }, font_flags);
  if (name == "FontBold")
    return Prop<Self>(
        name, id, BooleanType(), shared(&A::FontBold),
        [](Self& s, bool v) { s.Shared().SetFontBold(v); }, font_flags);
  if (name == "MouseIcon")
    return Prop<Self>(
        name, id, PictureType(), shared(&A::MouseIcon),
        [](Self& s, host::StdPictureRef v) { s.Shared().SetMouseIcon(v); }, host::kFlagByRefPut,
        help::kMouseIcon);
  if (name == "MousePointer")
    return Prop<Self>(
        name, id, EnumType("MousePointerConstants"), shared(&A::MousePointer),
        [](Self& s, std::int32_t v) { s.Shared().SetMousePointer(v); }, host::kFlagNone,
        help::kMousePointer);
  throw std::logic_error("no shared property " + name);
}

}  // namespace vitrelle::core
