// One run of the host: owns the loop, the focus, input routing and the modal
// loop, and keeps the forms alive until they are unloaded.
#include "host/forms/Application.h"

#include <algorithm>

#include "host/forms/Focus.h"
#include "host/forms/Form.h"
#include "host/forms/Input.h"
#include "host/forms/MessageBox.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/MessageLoop.h"
#include "platform/Desktop.h"

namespace vitrelle::host {

Application::Application(platform::Desktop& desktop, Mode mode)
    : desktop_(desktop),
      mode_(mode),
      loop_(std::make_unique<MessageLoop>(desktop)),
      focus_(std::make_unique<Focus>(*this)),
      input_(std::make_unique<Input>(*this)),
      modal_(std::make_unique<ModalLoop>(*this)) {}

Application::~Application() {
  platform::DesktopScope scope(desktop_);
  states_.clear();  // what libraries keep may hold forms
  // Forms go first, quietly: their controls' windows and timers need the
  // loop, and no handler should run while the application goes.
  std::vector<platform::Ref<Form>> forms = std::move(forms_);
  active_form_ = nullptr;
  input_->Reset();
  for (auto& form : forms) form->Destroy();
  forms.clear();
}

Form& Application::AddForm(std::string name) {
  platform::DesktopScope scope(desktop_);
  auto form = platform::Ref<Form>::Adopt(new Form(*this, std::move(name)));
  forms_.push_back(form);
  return *form;
}

Form* Application::FindForm(std::string_view name) const {
  for (const auto& form : forms_) {
    if (NameEquals(form->Name(), name)) return form.get();
  }
  return nullptr;
}

void Application::RemoveForm(Form& form) {
  if (active_form_ == &form) active_form_ = nullptr;
  focus_->FormGone(form);
  auto it = std::find_if(forms_.begin(), forms_.end(),
                         [&form](const platform::Ref<Form>& f) { return f.get() == &form; });
  if (it != forms_.end()) {
    // The caller may be running on the form: the last reference goes once
    // the loop has come back to the posted work.
    platform::Ref<Form> keep = *it;
    forms_.erase(it);
    loop_->Post([keep] {});
  }
}

void Application::Activate(Form& form) {
  if (!form.Runs() || active_form_ == &form || !form.Visible()) return;
  Form* previous = active_form_;
  active_form_ = &form;
  if (previous) previous->RaiseEvent("Deactivate");
  if (active_form_ != &form) return;  // a Deactivate handler moved on
  form.RaiseEvent("Activate");
  if (active_form_ == &form) focus_->Refocus(form);
}

void Application::Deactivate(Form& form) {
  if (active_form_ != &form) return;
  active_form_ = nullptr;
  form.RaiseEvent("Deactivate");
}

void Application::SuspendActiveForm() { active_form_ = nullptr; }

int Application::DoEvents() { return loop_->DoEvents(); }

int Application::MsgBox(const std::string& text, int style, const std::string& title) {
  return MessageBox::Show(*this, text, style, title);
}

int Application::PointerAt(platform::Point screen) const { return input_->PointerAt(screen); }

void Application::NotifyFocus(Form& form, Object& control, const std::string& name) {
  if (focus_observer_) focus_observer_(form, control, name);
}

void Application::NotifyChange(const std::string& control, const std::string& property) {
  if (change_observer_) change_observer_(control, property);
}

}  // namespace vitrelle::host
