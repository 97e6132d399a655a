// Records what happens to a form session as trace lines: every event raised
// on the form and on its controls (the control for an intrinsic control, the
// extender for a user control) an event line, every focus move a focus
// line, every message box shown a msgbox line, every form shown modally (the
// about box) its modal lines, and each answer the responder gives such a
// form an answered line. play records its runs with it; run --trace records
// a live run the same way.
//
// Attach() connects to the form and the controls it holds then, before the
// form starts; Listen adds a control made later. The recorder disconnects
// everything when it goes, so it must go before the session's forms.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/Trace.h"
#include "host/runtime/Object.h"

namespace vitrelle::host {
class Control;
class Form;
}  // namespace vitrelle::host

namespace vitrelle::app {

class FormSession;

class TraceRecorder {
 public:
  TraceRecorder(FormSession& session, Trace& trace) : session_(session), trace_(trace) {}
  ~TraceRecorder();
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  void Attach();
  // Records the events of one more object, under the name given.
  void Listen(host::Object& object, std::string name);

  // "Check1", or "Radio1(2)" for an element of a control array.
  static std::string TraceName(const host::Control& control);

 private:
  FormSession& session_;
  Trace& trace_;
  void ModalForm(host::Form& form);

  std::vector<std::pair<host::ObjectRef, int>> connections_;
};

}  // namespace vitrelle::app
