/*
 * Runs a form in a live window, with an optional trace of what happens in it. The display is
 * checked and the trace file opened before the session is made, so either failure ends the run
 * before the form is loaded. Without SDL2 a second pair of definitions reports no live window and
 * throws.
 */
#include "app/RunCommand.h"

#include <fstream>
#include <memory>
#include <stdexcept>

#include "app/LiveSession.h"
#include "app/Trace.h"
#include "app/TraceRecorder.h"

namespace vitrelle::app {

#if VITRELLE_HAVE_SDL2

bool RunCommand::LiveAvailable() { return LiveBackend::DisplayAvailable(); }

int RunCommand::Run(const RunOptions& options, std::ostream& out) {
  if (std::string problem = LiveBackend::DisplayProblem(); !problem.empty()) {
    throw std::runtime_error("run: " + problem);
  }
  std::ofstream trace_file;
  std::ostream* trace_stream = nullptr;
  if (options.trace_path) {
    if (*options.trace_path == "-") {
      trace_stream = &out;
    } else {
      trace_file.open(*options.trace_path, std::ios::out | std::ios::trunc);
      if (!trace_file) throw std::runtime_error("cannot write the trace " + *options.trace_path);
      trace_stream = &trace_file;
    }
  }
  // Declared before the trace and the recorder, so that an exception from Run destroys the
  // recorder first, while the session it refers to still exists.
  LiveSession live(options.form_path, options.desktop);
  std::unique_ptr<Trace> trace;
  std::unique_ptr<TraceRecorder> recorder;
  if (trace_stream) {
    trace = std::make_unique<Trace>(*trace_stream);
    recorder = std::make_unique<TraceRecorder>(live.session(), *trace);
    recorder->Attach();
  }
  int status = live.Run();
  recorder.reset();  // disconnects before the forms go
  return status;
}

#else

bool RunCommand::LiveAvailable() { return false; }

int RunCommand::Run(const RunOptions&, std::ostream&) {
  throw std::runtime_error("run: this build has no live window (it was built without SDL2)");
}

#endif

}  // namespace vitrelle::app
