// Fuzz target: form-file bytes through what `render` does with a file. The
// reader parses them; the form is loaded on a screen sized for it (at most
// kMaxScreenSide pixels a side), shown in run mode (Load and Activate
// raised, the focus given), the clock run past the transparent controls'
// timers, the client area snapshotted and encoded as PNG; then the save
// round trip (SaveRoundTrip) and Unload. Everything made must be gone once
// the application has gone.
//
// Refusals are fine: a FormFileError from the reader or the loader, a host
// error (a run-time error) while the form runs. Anything else goes on to the
// caller: another exception (a library's own escaping the reader), a
// FuzzFault, or a crash.
#pragma once

#include <string_view>

namespace vitrelle::fuzz {

class FormLoadTarget {
 public:
  enum class Outcome { kShown, kRefused, kRunTimeError };

  static constexpr int kMaxScreenSide = 1280;
  static constexpr int kRunMs = 200;

  static Outcome Run(std::string_view bytes);
};

}  // namespace vitrelle::fuzz
