// PNG reading and writing through libpng, and snapshots of the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace vitrelle::platform {

// 32-bit pixels, 0xAARRGGBB, rows top to bottom, no padding. Alpha is
// straight (not premultiplied), as PNG stores it; premultiply before handing
// translucent pixels to pixman as a8r8g8b8.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  COLORREF ColorAt(int x, int y) const { return PixelToColorref(At(x, y)); }
};

// Throw std::runtime_error with a message naming the file and the cause.
// Decoding expands every colour type (palette, grey, 16-bit, interlaced) to
// 0xAARRGGBB, opaque where the file has no alpha. Encoding writes RGB when
// every pixel is opaque, RGBA otherwise; an empty image cannot be encoded.
Image ReadPng(const std::string& path);
Image DecodePng(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> EncodePng(const Image& image);
// Writes atomically: a temporary file beside the target, then a rename.
void WritePng(const std::string& path, const Image& image);

// What the screen shows now: all of it, a window's rectangle (frame
// included), or a window's client area. These read pixels; they paint nothing.
// Parts off the screen read as opaque black; an unknown window throws
// std::invalid_argument.
Image SnapshotScreen();
Image SnapshotWindow(HWND hwnd);
Image SnapshotClient(HWND hwnd);

}  // namespace vitrelle::platform
