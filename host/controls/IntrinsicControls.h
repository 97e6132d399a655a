// The host's intrinsic form controls, as a registry knows them: the classes a
// form file names without a library prefix.
#pragma once

#include "host/files/ControlRegistry.h"

namespace vitrelle::host {

// Registers OptionButton, CheckBox, TextBox, Label, CommandButton, Frame and
// PictureBox, in that order (the order a registry lists its names in).
void RegisterIntrinsicControls(ControlRegistry& registry);

}  // namespace vitrelle::host
