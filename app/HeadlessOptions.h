// What every command that loads a form shares: the screen it makes
// (resolution, colour depth and, optionally, an explicit size; otherwise just
// large enough for the form with its frame), the bounds on what the run reads
// (the form file, the script), the one rule for the names of the pictures a
// headless run writes, and the mode the form is loaded in (design
// mode: drawn, never activated, nothing captured; scripts can still set, get,
// call, save and snapshot), and the registry file the desktop's registry
// store is opened on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/runtime/InputLimits.h"
#include "platform/Types.h"

namespace vitrelle::platform {
class RegistryStore;
}

namespace vitrelle::app {

struct HeadlessOptions {
  int dpi = 96;
  int depth = 32;
  std::optional<platform::Size> screen;
  host::InputLimits limits;
  bool design = false;
  // --registry FILE; without it, platform::RegistryFilePath() (VITRELLE_REGISTRY,
  // then the user's configuration directory).
  std::optional<std::string> registry;
};

inline constexpr int kMaxScreenSide = 16384;

// Parses "WxH" (each from 1 to kMaxScreenSide); nullopt otherwise.
std::optional<platform::Size> ParseScreenSize(const std::string& text);

// Sets one limit from "NAME=VALUE": NAME is a field of host::InputLimits
// (form_file_bytes, script_bytes, json_depth, control_nesting,
// picture_pixels, form_picture_pixels), VALUE a whole number from 1 to that
// limit's ceiling. Returns what is wrong with the setting, or "" when it was
// applied (and only then is anything changed).
std::string SetLimit(host::InputLimits& limits, std::string_view setting);

// The registry store on the file --registry names, else on the file of the
// setting; in memory when no file is named at all. Throws std::runtime_error
// for a file that cannot be read or holds no registry.
std::unique_ptr<platform::RegistryStore> OpenRegistry(const std::optional<std::string>& option);

// Whether a file name ends in ".png" (in any case): snapshots are written as
// PNG only, and a name that says otherwise is refused rather than misleading.
bool HasPngExtension(std::string_view path);

}  // namespace vitrelle::app
