// Ambient properties, read through the control's container each time (so a
// change of the container's font or colour is seen at once).
#include "host/forms/Ambient.h"

#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/StdFont.h"

namespace vitrelle::host {

namespace {

constexpr platform::OLE_COLOR kButtonFace = 0x8000000Fu;
constexpr platform::OLE_COLOR kButtonText = 0x80000012u;

// The user control the control is placed in, if any (for a container's
// colours and font); null when the container is a form or an intrinsic one.
UserControl* ContainingUserControl(UserControl& control) {
  Container* container = control.ContainerOf();
  Control* as_control = container ? container->AsControl() : nullptr;
  return as_control ? as_control->AsUserControl() : nullptr;
}

// A late-bound read of the container object's property; empty when it has none.
Variant ContainerProperty(UserControl& control, std::string_view name) {
  Container* container = control.ContainerOf();
  Object* object = container ? container->ContainerObject() : nullptr;
  if (!object || !object->Members().Find(name)) return {};
  return object->Get(name);
}

}  // namespace

UserControl& Ambient::Control() const {
  if (!control_) Raise(kErrObjectVariableNotSet);
  return *control_;
}

bool Ambient::UserMode() const {
  Form* form = Control().FormOf();
  return form ? form->App().UserMode() : true;
}

std::string Ambient::DisplayName() const { return Control().Name(); }

platform::Ref<StdFont> Ambient::Font() const {
  // A new font object with the container's description on every read: a
  // control that takes the ambient font and then changes it (FontBold, ...)
  // changes its own font, never the form's or its neighbours'.
  return ContainerFont()->Clone();
}

platform::Ref<StdFont> Ambient::ContainerFont() const {
  UserControl& c = Control();
  if (UserControl* outer = ContainingUserControl(c)) return outer->Font();
  Variant v = ContainerProperty(c, "Font");
  if (v.IsObject()) {
    if (auto* font = dynamic_cast<StdFont*>(v.ToObject().get()))
      return platform::Ref<StdFont>(font);
  }
  if (Form* form = c.FormOf()) return form->Font();
  return StdFont::Create();
}

platform::OLE_COLOR Ambient::BackColor() const {
  UserControl& c = Control();
  if (UserControl* outer = ContainingUserControl(c)) return outer->BackColor();
  Variant v = ContainerProperty(c, "BackColor");
  return v.IsEmpty() ? kButtonFace : ToOleColor(v);
}

platform::OLE_COLOR Ambient::ForeColor() const {
  UserControl& c = Control();
  if (UserControl* outer = ContainingUserControl(c)) return outer->ForeColor();
  Variant v = ContainerProperty(c, "ForeColor");
  return v.IsEmpty() ? kButtonText : ToOleColor(v);
}

const MemberTable& Ambient::Members() const {
  static const MemberTable table = [] {
    MemberTable t("AmbientProperties");
    t.Add(ReadOnlyProp<Ambient>("UserMode", DISPID_UNKNOWN, BooleanType(), &Ambient::UserMode));
    t.Add(
        ReadOnlyProp<Ambient>("DisplayName", DISPID_UNKNOWN, StringType(), &Ambient::DisplayName));
    t.Add(ReadOnlyProp<Ambient>("Font", DISPID_UNKNOWN, FontType(), &Ambient::Font));
    t.Add(ReadOnlyProp<Ambient>("BackColor", DISPID_UNKNOWN, OleColorType(), &Ambient::BackColor));
    t.Add(ReadOnlyProp<Ambient>("ForeColor", DISPID_UNKNOWN, OleColorType(), &Ambient::ForeColor));
    return t;
  }();
  return table;
}

}  // namespace vitrelle::host
