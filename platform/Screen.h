// The screen: a framebuffer of real pixels with a colour depth and a
// resolution.
//
// Storage is always 32-bit x8r8g8b8. In the 8-bit palettised mode every pixel
// the compositor writes is mapped to the nearest entry of the 256-entry system
// palette (the 20 static colours at its ends, a colour cube between), so the
// screen never shows a colour outside the palette, and the device reports
// itself as an 8-bit palette device.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Types.h"

typedef union pixman_image pixman_image_t;
struct pixman_region32;

namespace vitrelle::platform {

class PaletteMatcher;

class Screen {
 public:
  Screen(int width, int height, ColorDepth depth, int dpi);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  ColorDepth Depth() const { return depth_; }
  bool IsPalettized() const { return depth_ == ColorDepth::k8; }
  int Dpi() const { return dpi_; }
  // 1440 / dpi: 15 at 96 dpi, 12 at 120, 10 at 144.
  int TwipsPerPixel() const { return 1440 / dpi_; }

  // The image is made with the screen and lives as long as it: its pixels
  // and stride stay where they are.
  pixman_image_t* Image() const { return image_; }
  std::uint32_t* Pixels() const { return pixels_; }
  int StrideBytes() const { return stride_bytes_; }
  std::uint32_t PixelAt(int x, int y) const;

  const std::array<PALETTEENTRY, 256>& SystemPalette() const { return palette_; }
  // Maps the pixels of the region to the system palette (8-bit mode only;
  // does nothing in 32-bit mode).
  void QuantizeRegion(const pixman_region32* region);
  // Nearest system palette colour of a 0xAARRGGBB pixel.
  std::uint32_t NearestPaletteColor(std::uint32_t pixel) const;
  // The colour a solid fill of `pixel` shows: itself in 32-bit mode, the
  // nearest palette colour in 8-bit mode.
  std::uint32_t DisplayColor(std::uint32_t pixel) const;

 private:
  int width_;
  int height_;
  ColorDepth depth_;
  int dpi_;
  pixman_image_t* image_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
  int stride_bytes_ = 0;
  std::array<PALETTEENTRY, 256> palette_{};
  std::unique_ptr<PaletteMatcher> matcher_;
};

}  // namespace vitrelle::platform
