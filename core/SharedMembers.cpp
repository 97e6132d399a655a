/*
 * Builds the table rows that bind published property, method and event names to accessors on
 * CleraControl. Property rows are made once, on the first call of SharedRow, and then handed out
 * by reference; method and event rows are built anew on each call and returned by value. The
 * accessors take the control as an argument, so one row serves any number of controls and holds no
 * state of its own. Most property rows reach their value through the control's Look(), while the
 * window handle and BackStyle are bound to the control itself.
 */
#include "core/SharedMembers.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CleraControl.h"
#include "core/HelpStrings.h"
#include "host/forms/Ambient.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/StdFont.h"

namespace vitrelle::core {

using host::Variant;
using C = CleraControl;
using A = AppearanceProperties;

namespace {

// In an OLE_COLOR the high bit marks the low bits as a system colour index, so these defaults
// follow the desktop's colour scheme instead of fixing an RGB value.
constexpr platform::OLE_COLOR kButtonFace = 0x8000000Fu;
constexpr platform::OLE_COLOR kButtonText = 0x80000012u;

// A read of the appearance property `get`.
template <typename R>
auto LookRead(R (A::*get)() const) {
  // Only the member pointer is captured; Look() is asked again on each read, so the row never
  // holds on to one control's appearance object.
  return [get](C& c) { return (c.Look().*get)(); };
}

// A write of the appearance property `set`.
template <typename T>
auto LookWrite(void (A::*set)(T)) {
  // The decay turns a setter parameter such as a const reference into a plain value type, so the
  // lambda owns its argument for the length of the call.
  return [set](C& c, std::decay_t<T> v) { (c.Look().*set)(v); };
}

// R and T are deduced separately because a getter and its setter may spell the type differently,
// for example a value returned but a const reference taken.
template <typename R, typename T>
PropertyRow LookRow(const char* name, host::TypeRef type, R (A::*get)() const, void (A::*set)(T),
                    Saved saved, std::uint32_t flags = host::kFlagNone, const char* help = "") {
  return Property<C>(name, std::move(type), LookRead(get), LookWrite(set), std::move(saved), flags,
                     help);
}

// The font shortcuts are published non-browsable, without help.
template <typename R, typename T>
PropertyRow FontRow(const char* name, host::TypeRef type, R (A::*get)() const, void (A::*set)(T),
                    Variant default_value) {
  // The published name doubles as the saved key, so renaming a shortcut here would also change the
  // key its value is saved under.
  return LookRow(name, std::move(type), get, set, Saved(name, std::move(default_value)),
                 host::kFlagNonBrowsable);
}

// The row of one shared property (a switch, so that the compiler names a
// property left without its row).
PropertyRow MakeRow(SharedProperty property) {
  using host::BooleanType;
  using host::EnumType;
  using P = SharedProperty;
  switch (property) {
    case P::kHwnd:
      return ReadOnlyProperty<C>("hwnd", host::LongType(), &C::hwnd);
    case P::kEnabled:
      return LookRow("Enabled", BooleanType(), &A::Enabled, &A::SetEnabled,
                     Saved("Enabled", Variant::Boolean(true)), host::kFlagNone, help::kEnabled);
    case P::kBackStyle:
      // BackStyle bypasses LookRow because its accessors belong to the control, not to the
      // appearance properties.
      return Property<C>(
          "BackStyle", EnumType("BackStyleConstants"), &C::BackStyleProperty,
          [](C& c, BackStyleConstants v) { c.SetBackStyleProperty(v); },
          Saved("BackStyle", Variant::Integer(0)), host::kFlagNone, help::kBackStyle);
    case P::kAppearance:
      return LookRow("Appearance", EnumType("AppearanceConstants"), &A::Appearance,
                     &A::SetAppearance, Saved("Appearance", Variant::Long(1)), host::kFlagNone,
                     help::kAppearance);
    case P::kBackColor:
      return LookRow("BackColor", host::OleColorType(), &A::BackColor, &A::SetBackColor,
                     Saved("BackColor", host::OleColorToVariant(kButtonFace)), host::kFlagNone,
                     help::kBackColor);
    case P::kForeColor:
      return LookRow("ForeColor", host::OleColorType(), &A::ForeColor, &A::SetForeColor,
                     Saved("ForeColor", host::OleColorToVariant(kButtonText)), host::kFlagNone,
                     help::kForeColor);
    case P::kFont:
      // The default is a function of the control rather than a fixed value, since the ambient font
      // can be known only once there is a control to ask.
      return LookRow("Font", host::FontType(), &A::Font, &A::SetFont,
                     Saved("Font", [](C& c) { return host::ToVariant(c.Ambient().Font()); }),
                     host::kFlagByRefPut, help::kFont);
    case P::kFontUnderline:
      return FontRow("FontUnderline", BooleanType(), &A::FontUnderline, &A::SetFontUnderline,
                     Variant::Boolean(false));
    case P::kFontTransparent:
      return FontRow("FontTransparent", BooleanType(), &A::FontTransparent, &A::SetFontTransparent,
                     Variant::Boolean(true));
    case P::kFontStrikethru:
      return FontRow("FontStrikethru", BooleanType(), &A::FontStrikethru, &A::SetFontStrikethru,
                     Variant::Boolean(false));
    case P::kFontSize:
      return FontRow("FontSize", host::SingleType(), &A::FontSize, &A::SetFontSize,
                     Variant::Boolean(false));
    case P::kFontName:
      return FontRow("FontName", host::StringType(), &A::FontName, &A::SetFontName,
                     Variant::String(""));
    case P::kFontItalic:
      return FontRow("FontItalic", BooleanType(), &A::FontItalic, &A::SetFontItalic,
                     Variant::Boolean(false));
    case P::kFontBold:
      return FontRow("FontBold", BooleanType(), &A::FontBold, &A::SetFontBold,
                     Variant::Boolean(false));
    case P::kMouseIcon:
      return LookRow("MouseIcon", host::PictureType(), &A::MouseIcon, &A::SetMouseIcon,
                     Saved("MouseIcon", Variant::Nothing()), host::kFlagByRefPut, help::kMouseIcon);
    case P::kMousePointer:
      return LookRow("MousePointer", EnumType("MousePointerConstants"), &A::MousePointer,
                     &A::SetMousePointer, Saved("MousePointer", Variant::Integer(0)),
                     host::kFlagNone, help::kMousePointer);
  }
  // Reached only by a value that is no enumerator, such as an integer cast to SharedProperty.
  throw std::logic_error("no shared property row");
}

// Derived from the last enumerator: kMousePointer is 15, which gives 16 rows. An enumerator added
// after it would get no row, and SharedRow would throw for it.
constexpr std::size_t kSharedProperties =
    static_cast<std::size_t>(SharedProperty::kMousePointer) + 1;

// The true in each entry marks the parameter as passed by reference.
std::vector<host::Param> KeyCodeShift() {
  return {{"KeyCode", host::IntegerType(), true}, {"Shift", host::IntegerType(), true}};
}

std::vector<host::Param> MouseArgs() {
  return {{"Button", host::IntegerType(), true},
          {"Shift", host::IntegerType(), true},
          {"X", host::SingleType(), true},
          {"Y", host::SingleType(), true}};
}

}  // namespace

const PropertyRow& SharedRow(SharedProperty property) {
  // A function-local static is initialised once, even with several threads calling. The vector is
  // const from then on, so the references returned stay valid until the program ends.
  static const std::vector<PropertyRow> rows = [] {
    std::vector<PropertyRow> all;
    // Rows are appended in enumerator order, so a row's position equals its enumerator's value;
    // the lookup below depends on that.
    for (std::size_t i = 0; i < kSharedProperties; ++i) {
      all.push_back(MakeRow(static_cast<SharedProperty>(i)));
    }
    return all;
  }();
  // at() checks the range, so a value beyond the last row throws std::out_of_range.
  return rows.at(static_cast<std::size_t>(property));
}

host::Member SharedMethodRow(SharedMethod method) {
  // With a single method the switch selects nothing; it lets the compiler warn when an enumerator
  // is added without a case.
  switch (method) {
    case SharedMethod::kRefresh:
      break;
  }
  // Calls the cycle's Refresh directly, not RefreshIfTransparent, so the RefreshBusy guard is not
  // involved.
  return host::Method<C>("Refresh", host::DISPID_UNKNOWN, [](C& c) { c.Cycle().Refresh(); });
}

host::EventMember SharedEventRow(SharedEvent event) {
  switch (event) {
    case SharedEvent::kClick:
      return {"Click", host::DISPID_UNKNOWN, {}};
    case SharedEvent::kDblClick:
      return {"DblClick", host::DISPID_UNKNOWN, {}};
    case SharedEvent::kKeyDown:
      return {"KeyDown", host::DISPID_UNKNOWN, KeyCodeShift()};
    case SharedEvent::kKeyPress:
      return {"KeyPress", host::DISPID_UNKNOWN, {{"KeyAscii", host::IntegerType(), true}}};
    case SharedEvent::kKeyUp:
      return {"KeyUp", host::DISPID_UNKNOWN, KeyCodeShift()};
    case SharedEvent::kMouseDown:
      return {"MouseDown", host::DISPID_UNKNOWN, MouseArgs()};
    case SharedEvent::kMouseMove:
      return {"MouseMove", host::DISPID_UNKNOWN, MouseArgs()};
    case SharedEvent::kMouseUp:
      return {"MouseUp", host::DISPID_UNKNOWN, MouseArgs()};
  }
  // A value outside the enumeration yields an empty row here, where MakeRow throws instead.
  return {};
}

}  // namespace vitrelle::core
