// FramePainter: the non-client frame of framed windows: a border in the
// button face colour with a raised 3-D edge on each side, and the caption bar
// with the window's title in bold "MS Sans Serif" 8.25.
#pragma once

#include "platform/Region.h"

namespace vitrelle::platform {

class Desktop;
struct Window;

class FramePainter {
 public:
  explicit FramePainter(Desktop& desktop) : desktop_(desktop) {}
  // Paints the frame of w, clipped to clip (screen coordinates).
  void Paint(const Window& w, const Region& clip);

 private:
  Desktop& desktop_;
};

}  // namespace vitrelle::platform
