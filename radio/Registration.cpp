#include "radio/Registration.h"

#include "host/files/ControlRegistry.h"
#include "radio/CleraRadio.h"

namespace vitrelle::radio {

void RegisterCleraRadio(host::ControlRegistry& registry) {
  // By type, so that the registry names every CleraRadio it saves, also
  // one made in code rather than by the registry's factory.
  registry.Register<CleraRadio>(kProgId);
}

}  // namespace vitrelle::radio
