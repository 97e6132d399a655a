// A session of one form: its own desktop (a virtual clock until a live window
// takes it over), an application, the library's classes, and the form loaded
// from its file. render and play run it headless; run shows the same session
// in a live window (LiveSession).
//
// The screen is just large enough for the form with its frame, the window at
// (0, 0), unless the options give a size (then the form must fit on it). In
// run mode Start() shows the form and makes it active at clock 0 (Load and
// Activate raised, the focus given); in design mode it is drawn but not run.
#pragma once

#include <memory>
#include <string>

#include "app/HeadlessOptions.h"
#include "host/files/ControlRegistry.h"
#include "host/forms/Application.h"
#include "platform/Desktop.h"
#include "platform/Png.h"

namespace vitrelle::host {
class Form;
}

namespace vitrelle::app {

// The mode the options ask for.
inline host::Application::Mode ModeOf(const HeadlessOptions& options) {
  return options.design ? host::Application::Mode::kDesign : host::Application::Mode::kRun;
}

class FormSession {
 public:
  // Throws FormFileError for a bad form file, std::runtime_error when the
  // form does not fit the screen asked for.
  FormSession(const std::string& form_path, const HeadlessOptions& options,
              host::Application::Mode mode);
  ~FormSession();
  FormSession(const FormSession&) = delete;
  FormSession& operator=(const FormSession&) = delete;

  platform::Desktop& desktop() { return *desktop_; }
  host::Application& app() { return *app_; }
  host::Form& form() { return *form_; }
  const host::ControlRegistry& registry() const { return registry_; }
  const std::string& form_path() const { return form_path_; }

  // Shows the form (and in run mode activates it), then handles what is pending.
  void Start();
  // The form's client area as the screen shows it now.
  platform::Image SnapshotClient() const;
  // A point of the form's client area (pixels) on the screen.
  platform::Point ClientToScreen(platform::Point client) const;

 private:
  std::string form_path_;
  host::ControlRegistry registry_;
  std::unique_ptr<platform::Desktop> desktop_;
  std::unique_ptr<host::Application> app_;
  host::Form* form_ = nullptr;
};

}  // namespace vitrelle::app
