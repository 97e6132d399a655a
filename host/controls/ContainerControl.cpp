/*
 * Creates the container's window when it is sited, and answers for its loop, visibility and
 * enabled state by asking the container around it, level by level outwards.
 */
#include "host/controls/ContainerControl.h"

#include "host/runtime/HostError.h"

namespace vitrelle::host {

void ContainerControl::Site(Container* container) {
  IntrinsicControl::Site(container);
  CreateWindowFor([this](platform::HDC hdc, const platform::Rect& client) { Paint(hdc, client); });
}

MessageLoop& ContainerControl::Loop() {
  if (!ContainerOf()) Raise(kErrInvalidProcedureCall, "The control is not sited");
  return ContainerOf()->Loop();
}

// Before siting there is no container to ask, and the answer is false.
bool ContainerControl::ContainerVisible() const {
  return Visible() && ContainerOf() && ContainerOf()->ContainerVisible();
}

bool ContainerControl::ContainerEnabled() const {
  return Enabled() && ContainerOf() && ContainerOf()->ContainerEnabled();
}

}  // namespace vitrelle::host
