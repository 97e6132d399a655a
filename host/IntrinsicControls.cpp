/*
 * Binds each intrinsic control type to the class name it is registered under. The strings are the
 * keys of that binding, so changing one changes the name its class is known by.
 */
#include "host/CheckBox.h"
#include "host/CommandButton.h"
#include "host/ControlRegistry.h"
#include "host/Frame.h"
#include "host/Label.h"
#include "host/OptionButton.h"
#include "host/PictureBox.h"
#include "host/TextBox.h"

namespace vitrelle::host {

void RegisterIntrinsicControls(ControlRegistry& registry) {
  registry.Register<OptionButton>("OptionButton");
  registry.Register<CheckBox>("CheckBox");
  registry.Register<TextBox>("TextBox");
  registry.Register<Label>("Label");
  registry.Register<CommandButton>("CommandButton");
  registry.Register<Frame>("Frame");
  registry.Register<PictureBox>("PictureBox");
}

}  // namespace vitrelle::host
