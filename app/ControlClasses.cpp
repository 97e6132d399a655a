#include "app/ControlClasses.h"

#include "check/Registration.h"

namespace vitrelle::app {

// Each library registers its own controls; the frame, radio and slider
// libraries join here as they come.
host::ControlRegistry MakeControlRegistry() {
  host::ControlRegistry registry;
  host::RegisterIntrinsicControls(registry);
  check::RegisterCleraCheck(registry);
  return registry;
}

}  // namespace vitrelle::app
