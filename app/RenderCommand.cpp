/*
 * Runs one form session from start to picture; the pending events are handled after the clock
 * moves, so the snapshot includes their effects.
 */
#include "app/RenderCommand.h"

#include "app/FormSession.h"
#include "host/runtime/MessageLoop.h"
#include "platform/Png.h"

namespace vitrelle::app {

void RenderCommand::Run(const RenderOptions& options) {
  FormSession session(options.form_path, options.headless, ModeOf(options.headless));
  session.Start();
  session.app().loop().AdvanceBy(options.wait_ms);
  session.app().DoEvents();
  platform::WritePng(options.output_path, session.SnapshotClient());
}

}  // namespace vitrelle::app
