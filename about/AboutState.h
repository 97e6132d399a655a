// What the library keeps of its about box for one application: its one
// window (null when there is none: before the first DisplayAboutBox and after
// OK) and the settings windows are made with.
#pragma once

#include <memory>

#include "about/AboutSettings.h"
#include "host/forms/Application.h"

namespace vitrelle::about {

class frmAbout;

struct AboutState : host::Application::LibraryState {
  AboutState() : settings(DefaultAboutSettings()) {}
  std::shared_ptr<frmAbout> window;
  AboutSettings settings;
};

}  // namespace vitrelle::about
