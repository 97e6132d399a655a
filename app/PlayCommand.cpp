#include "app/PlayCommand.h"

#include "app/FormSession.h"
#include "app/PlayRunner.h"
#include "app/PlayScript.h"
#include "app/Trace.h"

namespace vitrelle::app {

int PlayCommand::Run(const PlayOptions& options, std::ostream& out) {
  // The whole script is checked before the form is even loaded.
  PlayScript script = PlayScript::ReadFile(options.script_path, options.headless.limits);
  FormSession session(options.form_path, options.headless, ModeOf(options.headless));
  Trace trace(out);
  PlayRunner runner(session, trace);
  runner.Attach();
  session.Start();
  return runner.RunAll(script);
}

}  // namespace vitrelle::app
