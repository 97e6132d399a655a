/*
 * Keeps at most one about window in the application's state, shows it modally, and publishes that
 * action as a hidden method for controls.
 */
#include "about/DisplayAboutBox.h"

#include <memory>

#include "about/AboutState.h"
#include "about/frmAbout.h"
#include "core/HelpStrings.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"

namespace vitrelle::about {

void DisplayAboutBox(host::Application& app) {
  AboutState& state = app.State<AboutState>();
  // A window unloaded some other way than OK is let go as well.
  if (state.window && state.window->form().hWnd() == 0) state.window.reset();
  if (!state.window) state.window = frmAbout::Create(app, state.settings);
  // The OK handler clears state.window while Show is still running; this second reference keeps
  // the window alive until Show has returned.
  std::shared_ptr<frmAbout> window = state.window;
  window->form().Show(host::Form::ShowMode::kModal);
}

host::Member DisplayAboutBoxMethod() {
  return host::Method<host::UserControl>(
      "DisplayAboutBox", host::DISPID_ABOUTBOX,
      [](host::UserControl& control) {
        host::Form* form = control.FormOf();
        // The application is reached through the form, so a control without one raises an error.
        if (!form) host::Raise(host::kErrInvalidProcedureCall, "The control is on no form");
        DisplayAboutBox(form->App());
      },
      {}, {}, host::kFlagHidden, core::help::kDisplayAboutBox);
}

}  // namespace vitrelle::about
