/*
 * Binds the check box's properties and events by name and keeps its value and alignment. Writes by
 * code and activations by the user both go through SetValue, so they share one range check and one
 * Click. Paint hands the current value, draw state and pushed flag to the glyph painting shared
 * with the base class.
 */
#include "host/controls/CheckBox.h"

#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"

namespace vitrelle::host {

namespace {

const MemberTable& CheckBoxMembers() {
  static const MemberTable table = [] {
    using C = CheckBox;
    MemberTable t("CheckBox");
    t.Add(Prop<C>("Value", DISPID_VALUE, EnumType("CheckBoxConstants", VarType::kInteger),
                  &C::Value, &C::SetValue, kFlagDefault));
    t.Add(Prop<C>(
        "Caption", DISPID_UNKNOWN, StringType(), [](C& c) { return c.Caption(); }, &C::SetCaption));
    t.Add(Prop<C>("Alignment", DISPID_UNKNOWN, IntegerType(), &C::Alignment, &C::SetAlignment));
    t.Add(Prop<C>("Appearance", DISPID_UNKNOWN, IntegerType(), &C::Appearance, &C::SetAppearance));
    C::AddLookMembers(t);
    t.AddEvent({"Click", DISPID_UNKNOWN, {}});
    C::AddFocusEvents(t);
    C::AddKeyEvents(t);
    C::AddMouseEvents(t);
    t.Inherit(Control::CommonMembers());
    return t;
  }();
  return table;
}

}  // namespace

CheckBox::CheckBox() : ButtonControl(0x8000000Fu, 0x80000012u) {}

const MemberTable& CheckBox::Members() const { return CheckBoxMembers(); }

// The value is stored before Click is raised, so a handler that reads Value sees the new one, and
// a handler that writes it again returns early without a second Click.
void CheckBox::SetValue(std::int16_t value) {
  if (value < 0 || value > 2) Raise(kErrInvalidPropertyValue);
  if (value == value_) return;
  value_ = value;
  Invalidate();
  RaiseEvent("Click");
}

void CheckBox::SetAlignment(std::int16_t alignment) {
  if (alignment != 0 && alignment != 1) Raise(kErrInvalidPropertyValue);
  alignment_ = alignment;
  Invalidate();
}

void CheckBox::Paint(platform::HDC hdc, const platform::Rect& client) {
  CheckGlyph glyph{value_, DrawState(), static_cast<host::Appearance>(Appearance()), Pushed()};
  // Edge or frame and well together reach every pixel of the 13x13 box, which is what kCovers
  // promises.
  PaintGlyphControl(hdc, client, alignment_ == 1, GlyphFill::kCovers,
                    [&](platform::Point at) { ControlLook::DrawCheckGlyph(hdc, at, glyph); });
}

}  // namespace vitrelle::host
