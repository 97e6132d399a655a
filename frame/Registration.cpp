#include "frame/Registration.h"

#include "frame/CleraFrame.h"
#include "host/files/ControlRegistry.h"

namespace vitrelle::frame {

void RegisterCleraFrame(host::ControlRegistry& registry) {
  // By type, so that the registry names every CleraFrame it saves, also one
  // made in code rather than by the registry's factory.
  registry.Register<CleraFrame>(kProgId);
}

}  // namespace vitrelle::frame
