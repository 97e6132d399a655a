// What the about box shows that a build or a program may set: the library's
// title and version, and the maker's e-mail and web-site addresses, which
// the two link labels show and their clicks use.
//
// The defaults come from the build: the project's version, and the CMake
// settings VITRELLE_ABOUT_EMAIL and VITRELLE_ABOUT_WEB_SITE. A program (a
// test) may change them for one application with SettingsOf(app); a window
// made afterwards shows them.
#pragma once

#include <string>

namespace vitrelle::host {
class Application;
}

namespace vitrelle::about {

struct AboutSettings {
  std::string title;
  int major = 0;
  int minor = 0;
  int revision = 0;  // not shown
  std::string email;
  std::string web_site;
};

AboutSettings DefaultAboutSettings();
AboutSettings& SettingsOf(host::Application& app);

// "Version " + major + "." + minor formatted "#0" (no leading zeros): the
// version 1.0.0.2 reads "Version 1.0", a minor version of 12 "Version 1.12".
std::string VersionText(const AboutSettings& settings);

}  // namespace vitrelle::about
