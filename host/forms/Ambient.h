// The ambient properties a user control reads from where it is placed:
// UserMode (run mode true, design mode false), DisplayName (the extender's
// Name), Font (a copy of the container's font), BackColor and ForeColor (the
// container's colours).
#pragma once

#include <string>

#include "host/runtime/Object.h"
#include "platform/Types.h"

namespace vitrelle::host {

class StdFont;
class UserControl;

class Ambient : public Object {
 public:
  explicit Ambient(UserControl& control) : control_(&control) {}

  const MemberTable& Members() const override;

  bool UserMode() const;
  std::string DisplayName() const;
  // A copy of the container's font, made anew on every read.
  platform::Ref<StdFont> Font() const;
  platform::OLE_COLOR BackColor() const;
  platform::OLE_COLOR ForeColor() const;

  // The control is going: later reads raise 91.
  void Detach() { control_ = nullptr; }

 private:
  UserControl& Control() const;
  platform::Ref<StdFont> ContainerFont() const;
  UserControl* control_;
};

}  // namespace vitrelle::host
