/*
 * Creates the framebuffer through pixman and gives a fixed 256-entry palette to a PaletteMatcher,
 * which does the colour mapping. The constructor checks its arguments before it acquires anything,
 * then keeps the image's data pointer and stride for the pixel accessors. In 8-bit mode
 * QuantizeRegion rewrites pixels in place after they are written, so a writer's region has to be
 * passed to it.
 */
#include "platform/Screen.h"

#include <pixman.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/ImageWrites.h"
#include "platform/PaletteMatcher.h"

namespace vitrelle::platform {
namespace {

constexpr int kMaxScreenSide = 16384;

PALETTEENTRY Entry(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 0}; }

// The system palette: ten static colours at each end, a 6 x 6 x 6 colour cube
// and twenty greys between them.
std::array<PALETTEENTRY, 256> MakeSystemPalette() {
  std::array<PALETTEENTRY, 256> p{};
  const PALETTEENTRY first[10] = {Entry(0x00, 0x00, 0x00), Entry(0x80, 0x00, 0x00),
                                  Entry(0x00, 0x80, 0x00), Entry(0x80, 0x80, 0x00),
                                  Entry(0x00, 0x00, 0x80), Entry(0x80, 0x00, 0x80),
                                  Entry(0x00, 0x80, 0x80), Entry(0xC0, 0xC0, 0xC0),
                                  Entry(0xC0, 0xDC, 0xC0), Entry(0xA6, 0xCA, 0xF0)};
  const PALETTEENTRY last[10] = {Entry(0xFF, 0xFB, 0xF0), Entry(0xA0, 0xA0, 0xA4),
                                 Entry(0x80, 0x80, 0x80), Entry(0xFF, 0x00, 0x00),
                                 Entry(0x00, 0xFF, 0x00), Entry(0xFF, 0xFF, 0x00),
                                 Entry(0x00, 0x00, 0xFF), Entry(0xFF, 0x00, 0xFF),
                                 Entry(0x00, 0xFF, 0xFF), Entry(0xFF, 0xFF, 0xFF)};
  // i runs on through all four groups: 10 + 216 + 20 + 10 fills the 256 entries exactly, and a
  // longer group would write past the end.
  int i = 0;
  for (const PALETTEENTRY& e : first) p[i++] = e;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        // Blue varies fastest, so cube colour (r, g, b) sits at 10 + 36r + 6g + b: (1, 2, 3) is
        // entry 61.
        p[i++] = Entry(static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                       static_cast<std::uint8_t>(b * 51));
      }
    }
  }
  for (int k = 1; k <= 20; ++k) {
    // Rounds k * 255 / 21 to the nearest level, from 12 at k = 1 to 243 at k = 20.
    const auto v = static_cast<std::uint8_t>((k * 255 + 10) / 21);
    p[i++] = Entry(v, v, v);
  }
  for (const PALETTEENTRY& e : last) p[i++] = e;
  return p;
}

}  // namespace

Screen::Screen(int width, int height, ColorDepth depth, int dpi)
    : width_(width), height_(height), depth_(depth), dpi_(dpi) {
  if (width <= 0 || height <= 0 || width > kMaxScreenSide || height > kMaxScreenSide) {
    throw std::invalid_argument("screen size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is out of range");
  }
  // Each accepted value divides 1440 exactly, so TwipsPerPixel loses nothing to integer division.
  if (dpi != 96 && dpi != 120 && dpi != 144) {
    throw std::invalid_argument("screen resolution " + std::to_string(dpi) +
                                " dpi is not one of 96, 120, 144");
  }
  if (depth != ColorDepth::k8 && depth != ColorDepth::k32) {
    throw std::invalid_argument("colour depth must be 8 or 32 bits");
  }
  // Given null bits and stride 0, pixman allocates the pixels and picks the stride, so both are
  // read back below.
  image_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, nullptr, 0);
  if (!image_) throw std::bad_alloc();
  pixels_ = pixman_image_get_data(image_);
  stride_bytes_ = pixman_image_get_stride(image_);
  FillBox(image_, {0, 0, width, height}, 0xFF000000u);
  palette_ = MakeSystemPalette();
  matcher_ = std::make_unique<PaletteMatcher>(palette_);
}

Screen::~Screen() { pixman_image_unref(image_); }

// Gives 0 outside the screen; inside, the stored word with its top byte as it is.
std::uint32_t Screen::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Pixels()[static_cast<size_t>(y) * (StrideBytes() / 4) + x];
}

void Screen::QuantizeRegion(const pixman_region32* region) {
  if (!IsPalettized() || !region) return;
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(region, &n);
  const int stride = StrideBytes() / 4;
  for (int i = 0; i < n; ++i) {
    // Clamping lets a region reach past the screen: a box from x = -5 to 20 maps 20 pixels from
    // column 0.
    const int x1 = std::max(boxes[i].x1, 0), x2 = std::min(boxes[i].x2, width_);
    const int y1 = std::max(boxes[i].y1, 0), y2 = std::min(boxes[i].y2, height_);
    for (int y = y1; y < y2; ++y) {
      if (x2 > x1) matcher_->MapRow(Pixels() + static_cast<size_t>(y) * stride + x1, x2 - x1);
    }
  }
}

std::uint32_t Screen::NearestPaletteColor(std::uint32_t pixel) const {
  return matcher_->Nearest(pixel);
}

// In 32-bit mode only the top byte changes: 0x00123456 gives 0xFF123456.
std::uint32_t Screen::DisplayColor(std::uint32_t pixel) const {
  return IsPalettized() ? NearestPaletteColor(pixel) : (pixel | 0xFF000000u);
}

}  // namespace vitrelle::platform
