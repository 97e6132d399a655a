/*
 * Turns the callbacks of a form session into trace lines. Attach connects a sink to the form and
 * to each control it lists, then sets the application's one focus observer and the modal loop's
 * two observers. All these callbacks hold this recorder's address, so the destructor has to clear
 * them, and the session and the trace must outlive the recorder.
 */
#include "app/TraceRecorder.h"

#include <fmt/format.h>

#include "app/FormSession.h"
#include "host/forms/Application.h"
#include "host/forms/Control.h"
#include "host/forms/Form.h"
#include "host/forms/ModalLoop.h"

namespace vitrelle::app {

namespace {

// Finds the form by comparing window handles; null when no listed form owns the window, and the
// shown observer then writes nothing.
host::Form* FormOfWindow(host::Application& app, platform::HWND hwnd) {
  for (const platform::Ref<host::Form>& form : app.Forms()) {
    if (form->hWnd() == hwnd) return form.get();
  }
  return nullptr;
}

}  // namespace

TraceRecorder::~TraceRecorder() {
  host::Application& app = session_.app();
  app.SetFocusObserver(nullptr);
  app.modal().SetShownObserver(nullptr);
  app.modal().SetAnswerObserver(nullptr);
  for (auto& [object, id] : connections_) object->Disconnect(id);
}

std::string TraceRecorder::TraceName(const host::Control& control) {
  return control.Index() ? fmt::format("{}({})", control.Name(), *control.Index()) : control.Name();
}

void TraceRecorder::Listen(host::Object& object, std::string name) {
  // The sink keeps its own copy of the name, since events arrive long after Listen returns.
  // Listening twice to one object would write each event twice.
  int id = object.ConnectSink([this, name](std::string_view event, host::EventArgs& args) {
    trace_.Event(name, event, args);
  });
  // The id is what Disconnect needs later, so it is kept beside its object.
  connections_.emplace_back(host::ObjectRef(&object), id);
}

void TraceRecorder::Attach() {
  host::Form& form = session_.form();
  host::Application& app = session_.app();
  Listen(form, form.Name());
  for (const host::ObjectRef& listed : form.Controls()) {
    if (host::Control* c = host::Form::ControlOf(listed.get())) Listen(*listed, TraceName(*c));
  }
  // The focus on another form (a modal one) is named with its form.
  app.SetFocusObserver([this](host::Form& on, host::Object& control, const std::string& name) {
    // Null when the object is not a control; the name passed in is then used.
    host::Control* c = host::Form::ControlOf(&control);
    std::string shown = c ? TraceName(*c) : name;
    // On the session's form this gives Check1, on another form named About it gives About.Check1.
    trace_.Focus(&on == &session_.form() ? shown : on.Name() + "." + shown);
  });
  app.modal().SetShownObserver([this, &app](const host::ModalRecord& record, platform::HWND hwnd) {
    if (record.kind == host::ModalKind::kMessageBox) {
      trace_.MsgBox(record.style, record.title, record.text);
    } else if (host::Form* shown = FormOfWindow(app, hwnd)) {
      ModalForm(*shown);
    }
  });
  app.modal().SetAnswerObserver([this](const host::ModalRecord& record, platform::HWND) {
    // For a form, the record's text serves as the form's name; answers to message boxes write no
    // line.
    if (record.kind == host::ModalKind::kForm) trace_.Answered(record.text, record.answer);
  });
}

void TraceRecorder::ModalForm(host::Form& form) {
  trace_.Modal(form.Name(), form.Caption());
  for (const host::ObjectRef& listed : form.Controls()) {
    host::Control* c = host::Form::ControlOf(listed.get());
    // Checks for the member first, so Get is called only on controls that have a Caption.
    if (!c || !c->Members().Find("Caption")) continue;
    trace_.ModalPart(form.Name(), TraceName(*c), c->Get("Caption").ToString());
  }
}

}  // namespace vitrelle::app
