#include "app/TraceRecorder.h"

#include <fmt/format.h>

#include "app/FormSession.h"
#include "host/forms/Application.h"
#include "host/forms/Control.h"
#include "host/forms/Form.h"
#include "host/forms/ModalLoop.h"

namespace vitrelle::app {

TraceRecorder::~TraceRecorder() {
  host::Application& app = session_.app();
  app.SetFocusObserver(nullptr);
  app.modal().SetShownObserver(nullptr);
  for (auto& [object, id] : connections_) object->Disconnect(id);
}

std::string TraceRecorder::TraceName(const host::Control& control) {
  return control.Index() ? fmt::format("{}({})", control.Name(), *control.Index()) : control.Name();
}

void TraceRecorder::Listen(host::Object& object, std::string name) {
  int id = object.ConnectSink([this, name](std::string_view event, host::EventArgs& args) {
    trace_.Event(name, event, args);
  });
  connections_.emplace_back(host::ObjectRef(&object), id);
}

void TraceRecorder::Attach() {
  host::Form& form = session_.form();
  host::Application& app = session_.app();
  Listen(form, form.Name());
  for (const host::ObjectRef& listed : form.Controls()) {
    if (host::Control* c = host::Form::ControlOf(listed.get())) Listen(*listed, TraceName(*c));
  }
  app.SetFocusObserver([this](host::Form&, host::Object& control, const std::string& name) {
    host::Control* c = host::Form::ControlOf(&control);
    trace_.Focus(c ? TraceName(*c) : name);
  });
  app.modal().SetShownObserver([this](const host::ModalRecord& record, platform::HWND) {
    if (record.kind == host::ModalKind::kMessageBox) {
      trace_.MsgBox(record.style, record.title, record.text);
    }
  });
}

}  // namespace vitrelle::app
