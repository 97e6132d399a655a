// The demo form's background picture: a sky that shades from deep blue to
// pale, a sun with a rim, rolling hills over a striped meadow, and a
// chequered kite on a string, so that every transparent control on the form
// sits over a gradient, a pattern or the edge of a shape.
//
// A pure function of its size: MakeBackground prints it for the form file,
// and the tests compare the form file's picture with it pixel for pixel.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/Png.h"

namespace vitrelle::examples {

// The demo form's client area in pixels at 96 dpi, the size its picture is made at.
inline constexpr int kDemoWidth = 400;
inline constexpr int kDemoHeight = 416;

inline std::uint32_t Rgb(int r, int g, int b) {
  auto c = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

// One pixel of the scene at (x, y) of a width x height picture.
inline std::uint32_t ScenePixel(int x, int y, int width, int height) {
  const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
  const double hill = 0.62 + 0.08 * std::sin(u * 6.0) + 0.04 * std::sin(u * 17.0 + 1.0);
  if (v > hill) {  // the meadow, darker further down, with mown stripes
    const int stripe = ((x + 2 * y) / 24) % 2 ? 12 : 0;
    return Rgb(60 + stripe, static_cast<int>(150 - 60 * (v - hill)) + stripe, 50);
  }
  const double sun = std::hypot(u - 0.78, (v - 0.22) * height / width);
  if (sun < 0.09) return Rgb(255, 220, 80);
  if (sun < 0.10) return Rgb(255, 190, 60);
  // The kite: a diamond of red and white squares, 6 pixels each.
  const int kx = static_cast<int>(0.62 * width), ky = static_cast<int>(0.36 * height);
  const int k = static_cast<int>(0.07 * width);
  if (std::abs(x - kx) + std::abs(y - ky) < k) {
    return ((x - kx + 600) / 6 + (y - ky + 600) / 6) % 2 ? Rgb(210, 30, 40) : Rgb(250, 250, 245);
  }
  // Its string, a dark line down to the left.
  const int sx = kx - (y - (ky + k));
  if (y > ky + k && y < static_cast<int>(hill * height) && (x == sx || x == sx + 1)) {
    return Rgb(40, 40, 60);
  }
  // The sky: deep blue at the top to pale near the hills.
  return Rgb(static_cast<int>(70 + 150 * v), static_cast<int>(120 + 110 * v), 235);
}

inline platform::Image DemoBackground(int width, int height) {
  platform::Image image;
  image.width = width;
  image.height = height;
  image.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.pixels.push_back(ScenePixel(x, y, width, height));
  }
  return image;
}

}  // namespace vitrelle::examples
