// DisplayAboutBox: what every control of the library offers to show the
// about box.
//
// DisplayAboutBox(app): when the library holds no about window for the
// application (none made yet, or the last one closed with OK or unloaded),
// makes one (frmAbout); shows it modally, without an owner window, and
// returns when it is closed. It works in design mode as in run mode and
// changes nothing of the control it was called on.
//
// DisplayAboutBoxMethod() is the row each control publishes: the method
// DisplayAboutBox under the standard identifier DISPID_ABOUTBOX (-552),
// hidden, calling DisplayAboutBox for the application of the control's form.
#pragma once

#include "host/runtime/MemberTable.h"

namespace vitrelle::host {
class Application;
}

namespace vitrelle::about {

void DisplayAboutBox(host::Application& app);

host::Member DisplayAboutBoxMethod();

}  // namespace vitrelle::about
