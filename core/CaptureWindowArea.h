// Background capture: copies a rectangle of a window's device context into a
// new bitmap and wraps it, with a copy of the system palette on a 256-colour
// palette display, in a picture object that owns both.
//
// Both routines are library-wide and keep no state. They go through the GDI
// functions only; the window system's internals are none of their business.
#pragma once

#include <cstdint>

#include "platform/Picture.h"
#include "platform/Types.h"

namespace vitrelle::core {

// Copies (left, top, width, height) pixels of the window, in the coordinates
// of its client area when client_area is true, else of the whole window
// rectangle (border and caption included). Width and height go to the
// platform unchanged. Returns null only when the picture object cannot be
// created; the bitmap and palette are released then.
platform::PictureRef CaptureWindowArea(platform::HWND hwnd, bool client_area, std::int32_t left,
                                       std::int32_t top, std::int32_t width, std::int32_t height);

// Wraps the bitmap (and the palette, 0 for none) in a picture object that owns
// them. Returns null when the picture cannot be created; the handles are then
// left to the caller.
platform::PictureRef BitmapToPicture(platform::HBITMAP bitmap, platform::HPALETTE palette);

}  // namespace vitrelle::core
