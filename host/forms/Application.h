// One run of the host: the message loop on a desktop, the forms, input
// routing, the focus, the modal windows and their responder, the run or design
// mode, the application title and the double-click interval. Tests make one in
// a few lines; nothing here is global.
//
//   platform::Desktop desktop;
//   host::Application app(desktop, host::Application::Mode::kRun);
//   host::Form& form = app.AddForm("Form1");
//   form.Show();
//
// Observers let a driver (the play command, a test) watch what happens: the
// focus moving to another control, a control's PropertyChanged, a modal shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "host/forms/ModalLoop.h"
#include "platform/Ole.h"
#include "platform/Types.h"

namespace vitrelle::platform {
class Desktop;
}

namespace vitrelle::host {

class Focus;
class Form;
class Input;
class MessageLoop;
class Object;

class Application {
 public:
  enum class Mode { kDesign, kRun };

  explicit Application(platform::Desktop& desktop, Mode mode = Mode::kRun);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  platform::Desktop& desktop() { return desktop_; }
  MessageLoop& loop() { return *loop_; }
  Input& input() { return *input_; }
  Focus& focus() { return *focus_; }
  ModalLoop& modal() { return *modal_; }

  Mode mode() const { return mode_; }
  // The ambient UserMode: true in run mode.
  bool UserMode() const { return mode_ == Mode::kRun; }

  // The default title of message boxes.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // Two presses closer than this (ms) on the same part make a double click.
  int DoubleClickMs() const { return double_click_ms_; }
  void SetDoubleClickMs(int ms) { double_click_ms_ = ms; }

  // --- forms ---------------------------------------------------------------
  // Creates a form (hidden, not loaded). The application keeps it until it
  // is unloaded or the application goes.
  Form& AddForm(std::string name);
  const std::vector<platform::Ref<Form>>& Forms() const { return forms_; }
  Form* FindForm(std::string_view name) const;  // case-insensitive; null if none
  // Called by Form::Unload: drops the form.
  void RemoveForm(Form& form);

  // The active form (the one that gets keys), or null. Activate raises the
  // form's Activate event when it was not the active form (and Deactivate on
  // the form that was active); Deactivate raises Deactivate when it was.
  // Neither does anything for a form that does not run (Form::Runs: in
  // design mode, only a form that runs at design time does).
  Form* ActiveForm() const { return active_form_; }
  void Activate(Form& form);
  void Deactivate(Form& form);
  // Makes no form active without raising Deactivate (a message box took over).
  void SuspendActiveForm();

  // Handles what is pending (the message loop's DoEvents).
  int DoEvents();

  // --- modal windows -------------------------------------------------------
  // A message box: returns the id of the button chosen (1 OK, 2 Cancel, 3
  // Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No). An empty title means the
  // application title.
  int MsgBox(const std::string& text, int style = 0, const std::string& title = "");
  // How the next modal is answered when no one is there to click (headless):
  // "ok", "cancel", "yes", "no", "abort", "retry", "ignore", or the caption of
  // a command button on a modal form.
  // `before`, when given, runs once that modal is up and painted, just before
  // it is answered.
  void QueueAnswer(std::string answer, ModalLoop::AnswerHook before = {}) {
    modal_->QueueAnswer(std::move(answer), std::move(before));
  }
  const std::vector<ModalRecord>& Modals() const { return modal_->Records(); }

  // --- what a library keeps per application --------------------------------
  // One object of each type T (derived from LibraryState), made on first use
  // and kept until the application goes, before its forms: the about box
  // keeps its one window here.
  class LibraryState {
   public:
    virtual ~LibraryState() = default;
  };
  template <typename T>
  T& State() {
    std::unique_ptr<LibraryState>& slot = states_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<T>();
    return static_cast<T&>(*slot);
  }

  // --- pointer -------------------------------------------------------------
  // The mouse pointer (the host's MousePointer value) shown at a screen point.
  int PointerAt(platform::Point screen) const;

  // --- observers -----------------------------------------------------------
  // The focus moved to another control: the form and the control as the form
  // sees it (the extender of a user control), with its name.
  using FocusObserver = std::function<void(Form& form, Object& control, const std::string& name)>;
  void SetFocusObserver(FocusObserver observer) { focus_observer_ = std::move(observer); }
  void NotifyFocus(Form& form, Object& control, const std::string& name);
  // A user control called PropertyChanged: the control's name and the property.
  using ChangeObserver =
      std::function<void(const std::string& control, const std::string& property)>;
  void SetChangeObserver(ChangeObserver observer) { change_observer_ = std::move(observer); }
  void NotifyChange(const std::string& control, const std::string& property);

 private:
  platform::Desktop& desktop_;
  Mode mode_;
  std::string title_ = "Vitrelle";
  int double_click_ms_ = 500;
  std::unique_ptr<MessageLoop> loop_;
  std::unique_ptr<Focus> focus_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<ModalLoop> modal_;
  std::vector<platform::Ref<Form>> forms_;
  std::unordered_map<std::type_index, std::unique_ptr<LibraryState>> states_;
  Form* active_form_ = nullptr;
  FocusObserver focus_observer_;
  ChangeObserver change_observer_;
};

}  // namespace vitrelle::host
