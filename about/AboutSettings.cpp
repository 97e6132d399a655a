/*
 * Fills the settings from the build's macros, gives access to the copy kept in an application's
 * state, and words the version line; a write through SettingsOf changes that stored copy itself.
 */
#include "about/AboutSettings.h"

#include <fmt/format.h>

#include "about/AboutState.h"
#include "host/forms/Application.h"

namespace vitrelle::about {

AboutSettings DefaultAboutSettings() {
  AboutSettings s;
  s.title = "Vitrelle";
  s.major = VITRELLE_VERSION_MAJOR;
  s.minor = VITRELLE_VERSION_MINOR;
  s.revision = VITRELLE_VERSION_TWEAK;
  s.email = VITRELLE_ABOUT_EMAIL;
  s.web_site = VITRELLE_ABOUT_WEB_SITE;
  return s;
}

AboutSettings& SettingsOf(host::Application& app) { return app.State<AboutState>().settings; }

std::string VersionText(const AboutSettings& settings) {
  return fmt::format("Version {}.{}", settings.major, settings.minor);
}

}  // namespace vitrelle::about
