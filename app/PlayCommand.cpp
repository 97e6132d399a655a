#include "app/PlayCommand.h"

#include "app/FormSession.h"
#include "app/PlayRunner.h"
#include "app/PlayScript.h"
#include "app/Trace.h"

namespace vitrelle::app {

void PlayCommand::Run(const PlayOptions& options, std::ostream& out) {
  // The whole script is checked before the form is even loaded.
  PlayScript script = PlayScript::ReadFile(options.script_path);
  FormSession session(options.form_path, options.headless, ModeOf(options.headless));
  Trace trace(out);
  PlayRunner runner(session, trace);
  runner.Attach();
  session.Start();
  runner.RunAll(script);
}

}  // namespace vitrelle::app
