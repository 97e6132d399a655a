// Runs play-script commands against a form session and writes the trace.
//
// Attach() connects the trace (TraceRecorder) before the form starts. Each
// command then runs and the pending messages are handled; a command that
// raises a host error prints its error line instead, naming the command's
// place in the script, and the next command runs.
//
// Mouse commands: click is a press and a release; dblclick two of them, which
// the host turns into a double click. Two clicks on one spot with no wait
// between them are a double click too, as from a quick hand.
// add: the control is made, named, sited, initialised as a control placed
// new, moved, and left invisible until its Visible is set, as controls a
// program adds to Controls are.
#pragma once

#include "app/PlayScript.h"
#include "app/Trace.h"
#include "app/TraceRecorder.h"
#include "host/runtime/Object.h"
#include "platform/Png.h"

namespace vitrelle::host {
class Control;
class Form;
}  // namespace vitrelle::host

namespace vitrelle::app {

class FormSession;

class PlayRunner {
 public:
  PlayRunner(FormSession& session, Trace& trace)
      : session_(session), trace_(trace), recorder_(session, trace) {}
  PlayRunner(const PlayRunner&) = delete;
  PlayRunner& operator=(const PlayRunner&) = delete;

  void Attach();
  // Returns false when the command failed (its error line is in the trace).
  bool Run(const ScriptCommand& command);
  // Runs every command; returns how many failed (an answer's snapshot that
  // could not be written counts for its answer command).
  int RunAll(const PlayScript& script);

 private:
  void Execute(const ScriptCommand& command);
  void Answer(const AnswerCommand& a, const ScriptCommand& command);
  void Mouse(const MouseCommand& m);
  void Key(const KeyStroke& k);
  void Add(const AddCommand& a);
  void Snapshot(const std::string& path);
  // Raises 75 when the file cannot be written.
  static void WritePicture(const std::string& path, const platform::Image& image);
  void Save(const std::string& path);
  // The object named (the form, or a control on it); raises when there is none.
  host::Object& Resolve(const ObjectName& name);
  // The object holding the last member of the path, and that member's name.
  host::Object& Holder(const MemberPath& path, host::ObjectRef& keep);

  FormSession& session_;
  Trace& trace_;
  TraceRecorder recorder_;
  int later_failures_ = 0;  // failed while another command ran
};

}  // namespace vitrelle::app
