// Form files are saved through the platform's atomic file write (a temporary
// file beside the target, synced and renamed over it); see
// platform/AtomicFile.h for what it guarantees.
#pragma once

#include "platform/AtomicFile.h"

namespace vitrelle::host {

using platform::WriteFileAtomically;

}  // namespace vitrelle::host
