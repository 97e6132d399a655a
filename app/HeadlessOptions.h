// The screen a headless run makes: resolution, colour depth and, optionally,
// an explicit size (otherwise just large enough for the form with its frame).
#pragma once

#include <optional>
#include <string>

#include "platform/Types.h"

namespace vitrelle::app {

struct HeadlessOptions {
  int dpi = 96;
  int depth = 32;
  std::optional<platform::Size> screen;
};

inline constexpr int kMaxScreenSide = 16384;

// Parses "WxH" (each from 1 to kMaxScreenSide); nullopt otherwise.
std::optional<platform::Size> ParseScreenSize(const std::string& text);

}  // namespace vitrelle::app
