#include "core/CaptureInProgress.h"

namespace vitrelle::core {

namespace {
// Everything runs on one user-interface thread; a thread_local keeps two
// desktops on two test threads from seeing each other's captures.
thread_local bool capture_in_progress = false;
}  // namespace

bool CaptureInProgress() { return capture_in_progress; }
void SetCaptureInProgress(bool value) { capture_in_progress = value; }
void ResetCaptureInProgress() { capture_in_progress = false; }

}  // namespace vitrelle::core
