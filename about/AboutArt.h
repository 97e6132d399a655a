// The about box's two pictures, drawn here pixel by pixel: the library's
// 32 x 32 icon (a pane of glass with a check mark, on a transparent
// ground) and the hand the link labels show as their mouse pointer (32 x 32,
// its fingertip at the centre, where a custom pointer's hot spot is).
#pragma once

#include <cstdint>
#include <vector>

#include "host/runtime/StdPicture.h"

namespace vitrelle::about {

inline constexpr int kArtPixels = 32;

// 0xAARRGGBB, rows top to bottom, kArtPixels square.
std::vector<std::uint32_t> IconPixels();
std::vector<std::uint32_t> HandPixels();

// New pictures on the current desktop.
host::StdPictureRef IconPicture();
host::StdPictureRef HandPicture();

}  // namespace vitrelle::about
