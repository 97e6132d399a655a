// PNG reading and writing through libpng, and snapshots of the screen.
#pragma once

#include <cstdint>
#include <stdexcept>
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
  // How many pixels the image holds (for a decoded image: how many were
  // decoded, which callers bounding several pictures add up).
  std::uint64_t PixelCount() const { return std::uint64_t(width) * std::uint64_t(height); }
};

// The bound on the pixels of one decoded image when the caller names none.
inline constexpr std::uint64_t kDefaultMaxPngPixels = std::uint64_t{1} << 28;

// The error for an image whose header claims more pixels than the caller
// allows; it carries the claimed size, so that a caller bounding several
// pictures at once can say which bound it broke.
class PngTooLarge : public std::runtime_error {
 public:
  PngTooLarge(std::uint32_t width, std::uint32_t height, std::uint64_t max_pixels);
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }

 private:
  std::uint32_t width_;
  std::uint32_t height_;
};

// Throw std::runtime_error with a message naming the file and the cause.
// Decoding expands every colour type (palette, grey, 16-bit, interlaced) to
// 0xAARRGGBB, opaque where the file has no alpha. Encoding writes RGB when
// every pixel is opaque, RGBA otherwise; an empty image cannot be encoded.
//
// Decoding is bounded before the work: an image whose header claims more
// than max_pixels pixels is refused (PngTooLarge) before anything is
// allocated for it, and the memory taken follows the data actually present:
// rows are decoded one at a time into storage that grows with them (an
// interlaced image is read through once with a single row of storage before
// its pixels are allocated), so a file that ends early never gets storage for
// the rows it lacks. The peak is at most about one and a half times the
// image's pixels (for an interlaced image, the image and one row).
Image ReadPng(const std::string& path, std::uint64_t max_pixels = kDefaultMaxPngPixels);
Image DecodePng(const std::vector<std::uint8_t>& bytes,
                std::uint64_t max_pixels = kDefaultMaxPngPixels);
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
