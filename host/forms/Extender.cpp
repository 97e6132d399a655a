// The extender: its own members first, everything else to the control.
#include "host/forms/Extender.h"

#include "host/forms/Form.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"

namespace vitrelle::host {

// Links both ways: the extender holds a counted reference to the control, and the control gets a
// plain pointer back, which the destructor clears.
Extender::Extender(UserControl& control) : control_(&control) { control.extender_ = this; }

Extender::~Extender() {
  // The pointer is cleared only if it still names this extender, since a later one for the same
  // control would have replaced it. The control is still alive here because control_ is released
  // after this body.
  if (control_->extender_ == this) control_->extender_ = nullptr;
}

std::string Extender::ClassName() const { return control_->ClassName(); }

bool Extender::Answers(const platform::IID& iid) const {
  // The control is asked first, then the extender's own types, so a type test succeeds if either
  // of them answers it.
  return control_->Answers(iid) || Object::Answers(iid);
}

bool Extender::RaisesEvents() const { return control_->RaisesEvents(); }

bool Extender::ControlHasEnabled() const { return control_->Members().Find("Enabled") != nullptr; }

// Enabled is the control's when the control publishes one.
bool Extender::IsOwnMember(std::string_view name) const {
  // Every other name in the table hides a control member of the same name: a control's own Tag is
  // reached through the Object property, not directly.
  return Members().Find(name) && !(NameEquals(name, "Enabled") && ControlHasEnabled());
}

Object::Bound Extender::BindName(std::string_view name) {
  if (IsOwnMember(name)) return Object::BindName(name);
  return control_->BindName(name);
}

// The extender's table gives all its entries DISPID_UNKNOWN, so no identifier could pick one of
// them, and the control takes them all.
Object::Bound Extender::BindId(DispId id) { return control_->BindId(id); }

platform::HRESULT Extender::FindConnectionPoint(const platform::IID& iid,
                                                platform::Ref<ConnectionPoint>* out) {
  return control_->FindConnectionPoint(iid, out);
}

const std::string& Extender::Name() const { return control_->Name(); }

int Extender::Index() const {
  // Tests whether there is an index, not its value, so element 0 of a control array passes. The
  // raise must come before the dereference below.
  if (!control_->Index()) Raise(kErrObjectNotAnArray);
  return *control_->Index();
}

bool Extender::Visible() const { return control_->Visible(); }
void Extender::SetVisible(bool visible) { control_->SetVisible(visible); }

bool Extender::Enabled() {
  // Typed callers skip BindName, so the choice between the published member and the control's
  // built-in state is made again here. SetEnabled makes the same test, which keeps reads and
  // writes on the same state.
  if (ControlHasEnabled()) return control_->Get("Enabled").ToBool();
  return control_->Enabled();
}

void Extender::SetEnabled(bool enabled) {
  // Returns here so that the built-in state is left alone when the control publishes its own
  // Enabled.
  if (ControlHasEnabled()) return control_->Set("Enabled", Variant::Boolean(enabled));
  control_->SetEnabled(enabled);
}

Object* Extender::ContainerObject() const {
  Container* container = control_->ContainerOf();
  // Null while the control is in no container, and the Container property then holds a null
  // reference.
  return container ? container->ContainerObject() : nullptr;
}

namespace {

// A Move argument: any type (converted by Move itself), optional but Left.
Param MoveParam(std::string name, bool optional) {
  Param p;
  p.name = std::move(name);
  p.optional = optional;
  return p;
}

MemberTable MakeExtenderMembers() {
  MemberTable t("Extender");
  UserControl& (Extender::*control)() const = &Extender::Control;
  // Takes an extender to its control at each call. The table is shared by all extenders, so its
  // accessors must not capture any one control.
  auto of = [control](Extender& e) -> UserControl& { return (e.*control)(); };
  t.Add(ReadOnlyProp<Extender>("Name", DISPID_UNKNOWN, StringType(), &Extender::Name));
  t.Add(ReadOnlyProp<Extender>("Index", DISPID_UNKNOWN, IntegerType(),
                               [](Extender& e) { return static_cast<std::int16_t>(e.Index()); }));
  t.Add(Prop<Extender>(
      "Left", DISPID_UNKNOWN, SingleType(), [of](Extender& e) { return of(e).Left(); },
      [of](Extender& e, int v) { of(e).SetLeft(v); }));
  t.Add(Prop<Extender>(
      "Top", DISPID_UNKNOWN, SingleType(), [of](Extender& e) { return of(e).Top(); },
      [of](Extender& e, int v) { of(e).SetTop(v); }));
  t.Add(Prop<Extender>(
      "Width", DISPID_UNKNOWN, SingleType(), [of](Extender& e) { return of(e).Width(); },
      [of](Extender& e, int v) { of(e).SetWidth(v); }));
  t.Add(Prop<Extender>(
      "Height", DISPID_UNKNOWN, SingleType(), [of](Extender& e) { return of(e).Height(); },
      [of](Extender& e, int v) { of(e).SetHeight(v); }));
  t.Add(Prop<Extender>("Visible", DISPID_UNKNOWN, BooleanType(), &Extender::Visible,
                       &Extender::SetVisible));
  t.Add(Prop<Extender>("Enabled", DISPID_UNKNOWN, BooleanType(), &Extender::Enabled,
                       &Extender::SetEnabled));
  // Focus sorts the children of one container by this number; equal numbers keep the order in
  // which the container holds them.
  t.Add(Prop<Extender>(
      "TabIndex", DISPID_UNKNOWN, IntegerType(),
      [of](Extender& e) { return static_cast<std::int16_t>(of(e).TabIndex()); },
      [of](Extender& e, std::int16_t v) { of(e).SetTabIndex(v); }));
  // When this is off, the tab walk skips the control's surface and constituents but still visits
  // the form's controls placed on it.
  t.Add(Prop<Extender>(
      "TabStop", DISPID_UNKNOWN, BooleanType(), [of](Extender& e) { return of(e).TabStop(); },
      [of](Extender& e, bool v) { of(e).SetTabStop(v); }));
  t.Add(Prop<Extender>(
      "Tag", DISPID_UNKNOWN, StringType(), [of](Extender& e) { return of(e).Tag(); },
      [of](Extender& e, std::string v) { of(e).SetTag(std::move(v)); }));
  t.Add(ReadOnlyProp<Extender>("Container", DISPID_UNKNOWN, ObjectType(),
                               [](Extender& e) { return ObjectRef(e.ContainerObject()); }));
  // The form itself, however deep the control is nested, whereas Container gives the nearest
  // holder.
  t.Add(ReadOnlyProp<Extender>("Parent", DISPID_UNKNOWN, ObjectType(),
                               [of](Extender& e) { return ObjectRef(of(e).FormOf()); }));
  // Gives the control and not the extender, so members looked up on the result bypass the
  // extender's names.
  t.Add(ReadOnlyProp<Extender>("Object", DISPID_UNKNOWN, ObjectType(),
                               [of](Extender& e) { return ObjectRef(&of(e)); }));
  t.Add(Method<Extender>("SetFocus", DISPID_UNKNOWN, [of](Extender& e) { of(e).SetFocus(); }));
  t.Add(Method<Extender>(
      "Move", DISPID_UNKNOWN,
      [of](Extender& e, Variant left, Variant top, Variant width, Variant height) {
        UserControl& c = of(e);
        // An empty argument keeps the current value; others are rounded with ties to even. Move
        // 120.5 alone sets Left to 120 and leaves the other three as they were.
        auto at = [](const Variant& v, int current) {
          return v.IsEmpty() ? current : NarrowToLong(RoundHalfEven(v.ToDouble()));
        };
        c.Move(at(left, c.Left()), at(top, c.Top()), at(width, c.Width()), at(height, c.Height()));
      },
      {MoveParam("Left", false), MoveParam("Top", true), MoveParam("Width", true),
       MoveParam("Height", true)}));
  // Focus::Move raises both events by these names through the control's RaiseEvent, without
  // arguments.
  t.AddEvent({"GotFocus", DISPID_UNKNOWN, {}});
  t.AddEvent({"LostFocus", DISPID_UNKNOWN, {}});
  return t;
}

}  // namespace

const MemberTable& Extender::Members() const {
  // Built on the first call and shared by every extender afterwards.
  static const MemberTable table = MakeExtenderMembers();
  return table;
}

}  // namespace vitrelle::host
