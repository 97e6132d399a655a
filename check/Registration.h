// Makes CleraCheck known to a control registry under its programmatic name,
// so that form files and the run-time `add` can create it.
#pragma once

namespace vitrelle::host {
class ControlRegistry;
}

namespace vitrelle::check {

inline constexpr const char* kProgId = "Vitrelle.CleraCheck";

void RegisterCleraCheck(host::ControlRegistry& registry);

}  // namespace vitrelle::check
