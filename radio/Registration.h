// Makes CleraRadio known to a control registry under its programmatic name,
// so that form files and the run-time `add` can create it. The glyph
// RadioButton is private: it is never registered.
#pragma once

namespace vitrelle::host {
class ControlRegistry;
}

namespace vitrelle::radio {

inline constexpr const char* kProgId = "Vitrelle.CleraRadio";

void RegisterCleraRadio(host::ControlRegistry& registry);

}  // namespace vitrelle::radio
