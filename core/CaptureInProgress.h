// CaptureInProgress: true while some control of the library is off the
// screen for a capture. One flag for the library on its user-interface
// thread; the focus drawing of every control draws nothing while it is set.
//
// It is a plain flag, not a count: a capture run inside another one's message
// pump clears it while the outer one is still under way.
#pragma once

namespace vitrelle::core {

bool CaptureInProgress();
void SetCaptureInProgress(bool value);

// Puts the flag back to its initial state (false), for tests that start
// from a clean library.
void ResetCaptureInProgress();

}  // namespace vitrelle::core
