// Makes CleraFrame known to a control registry under its programmatic name,
// so that form files and the run-time `add` can create it.
#pragma once

namespace vitrelle::host {
class ControlRegistry;
}

namespace vitrelle::frame {

inline constexpr const char* kProgId = "Vitrelle.CleraFrame";

void RegisterCleraFrame(host::ControlRegistry& registry);

}  // namespace vitrelle::frame
