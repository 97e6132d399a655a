// The object the form's code sees for a user control. It answers the members
// the container adds to every control (Name, Index, Left, Top, Width, Height,
// Visible, Enabled, TabIndex, TabStop, Container, Parent, Tag, Object,
// SetFocus, Move) and passes every other name, dispatch identifier and type
// test to the control, whose connection point it gives too. Enabled is the
// extender's own only when the control has no Enabled member; otherwise it
// is the control's.
//
// The form's code connects its event handlers here; the control's
// RaiseEvent runs them, none after a handler has unloaded the control. The
// extender keeps its control alive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/Object.h"

namespace vitrelle::host {

class UserControl;

class Extender : public Object {
 public:
  explicit Extender(UserControl& control);

  UserControl& Control() const { return *control_; }

  const MemberTable& Members() const override;  // the extender's own members
  std::string ClassName() const override;       // the control's
  bool Answers(const platform::IID& iid) const override;
  bool RaisesEvents() const override;  // the control's

  // Own members by name; every other name, and every identifier, are the
  // control's.
  Bound BindName(std::string_view name) override;
  Bound BindId(DispId id) override;
  platform::HRESULT FindConnectionPoint(const platform::IID& iid,
                                        platform::Ref<ConnectionPoint>* out) override;

  // Typed access to the extender's own members.
  const std::string& Name() const;
  // Raises 343 outside a control array.
  int Index() const;
  bool Visible() const;
  void SetVisible(bool visible);  // hiding damages the area for the container
  bool Enabled();
  void SetEnabled(bool enabled);
  // The container object: the form, a containing control's extender, or an
  // intrinsic Frame / PictureBox.
  Object* ContainerObject() const;

 protected:
  ~Extender() override;

 private:
  bool ControlHasEnabled() const;
  bool IsOwnMember(std::string_view name) const;

  platform::Ref<UserControl> control_;
};

using ExtenderRef = platform::Ref<Extender>;

}  // namespace vitrelle::host
