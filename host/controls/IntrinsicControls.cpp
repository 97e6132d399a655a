/*
 * Fills a caller's registry with seven control classes, each under the name a form file gives it;
 * a single function does this in one pass and keeps no state of its own, so the registry holds the
 * whole result.
 */
#include "host/controls/IntrinsicControls.h"

#include "host/controls/CheckBox.h"
#include "host/controls/CommandButton.h"
#include "host/controls/Frame.h"
#include "host/controls/Label.h"
#include "host/controls/OptionButton.h"
#include "host/controls/PictureBox.h"
#include "host/controls/TextBox.h"
#include "host/files/ControlRegistry.h"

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
