/*
 * Runs a play script against a form loaded anew for each input, then puts the form through the
 * save round trip. Commands are first copied and bounded, so that waits stay short and files
 * written by snapshot and save commands land in a scratch directory. That directory belongs to the
 * target: the constructor makes it, Run empties it after each completed script, and the destructor
 * removes it.
 */
#include "fuzz/ScriptRunTarget.h"

#include <stdlib.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <variant>

#include "app/FormSession.h"
#include "app/PlayRunner.h"
#include "app/Trace.h"
#include "fuzz/SaveRoundTrip.h"

namespace vitrelle::fuzz {

ScriptRunTarget::ScriptRunTarget(std::string form_path) : form_path_(std::move(form_path)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vitrelle-fuzz-XXXXXX").string();
  // mkdtemp writes the generated name over the X characters, so pattern holds the real path
  // afterwards.
  if (!mkdtemp(pattern.data())) {
    throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
  }
  scratch_ = pattern;
}

ScriptRunTarget::~ScriptRunTarget() {
  std::error_code ignored;  // a scratch directory left behind harms nothing
  std::filesystem::remove_all(scratch_, ignored);
}

std::string ScriptRunTarget::ScratchPath(const std::string& path) const {
  // Keeps the last path component alone: "../a/x.png" becomes "x.png" in the scratch directory,
  // while "a/" has no file name and becomes "out".
  std::filesystem::path name = std::filesystem::path(path).filename();
  if (name.empty() || name == "." || name == "..") name = "out";
  return (scratch_ / name).string();
}

std::vector<app::ScriptCommand> ScriptRunTarget::Bounded(const app::PlayScript& script) const {
  const std::vector<app::ScriptCommand>& all = script.commands();
  // Copies the commands, at most kMaxCommands of them, so the parsed script itself stays
  // unchanged.
  std::vector<app::ScriptCommand> out(all.begin(),
                                      all.begin() + std::min(all.size(), kMaxCommands));
  for (app::ScriptCommand& c : out) {
    std::visit(
        [this](auto& body) {
          using T = std::decay_t<decltype(body)>;
          if constexpr (std::is_same_v<T, app::WaitCommand>) {
            body.ms = std::min(body.ms, kMaxWaitMs);
          } else if constexpr (std::is_same_v<T, app::SnapshotCommand> ||
                               std::is_same_v<T, app::SaveCommand>) {
            body.path = ScratchPath(body.path);
          }
        },
        c.body);
  }
  return out;
}

ScriptRunTarget::Outcome ScriptRunTarget::Run(std::string_view bytes) {
  app::PlayScript script;
  try {
    // Parsed before a session exists, so a refused script costs no form load.
    script = app::PlayScript::Parse(bytes, "fuzz.play");
  } catch (const app::ScriptError&) {
    return Outcome::kRefused;
  }
  {
    app::FormSession session(form_path_, {}, host::Application::Mode::kRun);
    std::ostringstream out;
    app::Trace trace(out);
    app::PlayRunner runner(session, trace);
    // Attached before the session starts, so that the runner is already in place when the form
    // comes up.
    runner.Attach();
    session.Start();
    for (const app::ScriptCommand& command : Bounded(script)) runner.Run(command);
    SaveRoundTrip::Check(session.form(), session.registry());
  }
  // Reached once the block above has destroyed the runner and the session. Clearing the directory
  // keeps files of one input from being there for the next.
  for (const auto& entry : std::filesystem::directory_iterator(scratch_)) {
    std::filesystem::remove_all(entry.path());
  }
  return Outcome::kRan;
}

}  // namespace vitrelle::fuzz
