#include "slider/Registration.h"

#include "host/files/ControlRegistry.h"
#include "slider/CleraSlider.h"

namespace vitrelle::slider {

void RegisterCleraSlider(host::ControlRegistry& registry) {
  // By type, so that the registry names every CleraSlider it saves, also
  // one made in code rather than by the registry's factory.
  registry.Register<CleraSlider>(kProgId);
}

}  // namespace vitrelle::slider
