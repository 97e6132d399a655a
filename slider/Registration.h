// Makes CleraSlider known to a control registry under its programmatic name,
// so that form files and the run-time `add` can create it.
#pragma once

namespace vitrelle::host {
class ControlRegistry;
}

namespace vitrelle::slider {

inline constexpr const char* kProgId = "Vitrelle.CleraSlider";

void RegisterCleraSlider(host::ControlRegistry& registry);

}  // namespace vitrelle::slider
