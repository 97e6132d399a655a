// The control classes the command line knows: the host's intrinsic controls
// and the library's controls.
#pragma once

#include "host/ControlRegistry.h"

namespace vitrelle::app {

host::ControlRegistry MakeControlRegistry();

}  // namespace vitrelle::app
