#include "check/Registration.h"

#include "check/CleraCheck.h"
#include "host/files/ControlRegistry.h"

namespace vitrelle::check {

void RegisterCleraCheck(host::ControlRegistry& registry) {
  // By type, so that the registry names every CleraCheck it saves, also
  // one made in code rather than by the registry's factory.
  registry.Register<CleraCheck>(kProgId);
}

}  // namespace vitrelle::check
