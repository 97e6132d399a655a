// Runs play-script commands against a headless session and writes the trace.
//
// Attach() connects the trace before the form starts: every event raised on
// the form and on its controls (the control for an intrinsic control, the
// extender for a user control) prints an event line, every focus move a
// focus line, every message box shown a msgbox line. Each command then runs
// and the pending messages are handled; a command that raises a host error
// prints its error line instead, and the next command runs.
//
// Mouse commands: click is a press and a release; dblclick two of them, which
// the host turns into a double click. Two clicks on one spot with no wait
// between them are a double click too, as from a quick hand.
// add: the control is made, named, sited, initialised as a control placed
// new, moved, and left invisible until its Visible is set, as controls a
// program adds to Controls are.
#pragma once

#include <utility>
#include <vector>

#include "app/PlayScript.h"
#include "app/Trace.h"
#include "host/Object.h"

namespace vitrelle::host {
class Control;
class Form;
}  // namespace vitrelle::host

namespace vitrelle::app {

class HeadlessSession;

class PlayRunner {
 public:
  PlayRunner(HeadlessSession& session, Trace& trace) : session_(session), trace_(trace) {}
  ~PlayRunner();
  PlayRunner(const PlayRunner&) = delete;
  PlayRunner& operator=(const PlayRunner&) = delete;

  void Attach();
  // Returns false when the command failed (its error line is in the trace).
  bool Run(const ScriptCommand& command);
  // Runs every command; returns how many failed.
  int RunAll(const PlayScript& script);

  // "Check1", or "Radio1(2)" for an element of a control array.
  static std::string TraceName(const host::Control& control);

 private:
  void Execute(const CommandBody& body);
  void Mouse(const MouseCommand& m);
  void Key(const KeyStroke& k);
  void Add(const AddCommand& a);
  void Snapshot(const std::string& path);
  void Save(const std::string& path);
  // The object named (the form, or a control on it); raises when there is none.
  host::Object& Resolve(const ObjectName& name);
  // The object holding the last member of the path, and that member's name.
  host::Object& Holder(const MemberPath& path, host::ObjectRef& keep);
  void Listen(host::Object& object, std::string name);

  HeadlessSession& session_;
  Trace& trace_;
  std::vector<std::pair<host::ObjectRef, int>> connections_;
};

}  // namespace vitrelle::app
