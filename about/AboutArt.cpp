/*
 * Draws two 32 x 32 pictures in memory and wraps them for the host. For the icon, each pixel's
 * centre is measured against a rounded square and two line segments, and the distances decide
 * whether it stays clear or becomes rim, glass or check mark. The hand is copied from a character
 * map. Both buffers start fully transparent, so the loops write just the pixels that show.
 */
#include "about/AboutArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/Picture.h"

namespace vitrelle::about {

namespace {

// Each part must lie in 0 to 255, or it runs into its neighbour. The casts precede the shifts
// because 255 << 24 would overflow a signed int.
constexpr std::uint32_t Argb(int a, int r, int g, int b) {
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
         (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

// The hand, 'K' its outline, 'W' its fill, '.' nothing; the fingertip is the
// top of column 4.
constexpr std::array<std::string_view, 16> kHand = {
    "....KK.......",  //
    "...KWWK......",  //
    "...KWWK......",  //
    "...KWWK......",  //
    "...KWWKKKK...",  //
    "...KWWKWWKKK.",  //
    ".KKKWWKWWKWWK",  //
    "KWWKWWWWWWWWK",  //
    "KWWKWWWWWWWWK",  //
    ".KWWWWWWWWWWK",  //
    ".KWWWWWWWWWWK",  //
    "..KWWWWWWWWWK",  //
    "..KWWWWWWWWK.",  //
    "...KWWWWWWWK.",  //
    "...KWWWWWWWK.",  //
    "...KKKKKKKKK.",  //
};
constexpr int kHandLeft = kArtPixels / 2 - 4;  // the fingertip's column at the centre
constexpr int kHandTop = kArtPixels / 2;
// HandPixels writes without bounds tests and relies on this. Columns end at 12 + 13 = 25 and rows
// at 16 + 16 = 32, so there is no room for another row.
constexpr bool HandFits() {
  for (std::string_view row : kHand) {
    if (kHandLeft + static_cast<int>(row.size()) > kArtPixels) return false;
  }
  return kHandTop + static_cast<int>(kHand.size()) <= kArtPixels;
}
static_assert(HandFits(), "the hand lies inside the picture");

// Distance from p to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  // t is where p projects onto the segment, held to 0..1 so that past an end the distance is to
  // that end. The ends must differ, as the squared length is the divisor.
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// How far a point lies outside the rounded square (2, 2)-(30, 30), with a
// corner radius of 5; 0 or less inside.
double RoundedSquareDistance(double x, double y) {
  constexpr double kLo = 2 + 5, kHi = 30 - 5, kRadius = 5;
  const double cx = std::clamp(x, kLo, kHi), cy = std::clamp(y, kLo, kHi);
  return std::hypot(x - cx, y - cy) - kRadius;
}

// Keeps the alpha of under. With alpha in 0..1 each channel stays between its old value and the
// new one: 214 towards 255 at 0.55 gives 237.
std::uint32_t Blend(std::uint32_t under, int r, int g, int b, double alpha) {
  auto mix = [alpha](std::uint32_t c, int shift, int v) {
    const double old = static_cast<double>((c >> shift) & 0xFF);
    return static_cast<std::uint32_t>(std::lround(old + (v - old) * alpha)) << shift;
  };
  return (under & 0xFF000000u) | mix(under, 16, r) | mix(under, 8, g) | mix(under, 0, b);
}

}  // namespace

std::vector<std::uint32_t> IconPixels() {
  std::vector<std::uint32_t> px(kArtPixels * kArtPixels, 0);
  for (int y = 0; y < kArtPixels; ++y) {
    for (int x = 0; x < kArtPixels; ++x) {
      const double cx = x + 0.5, cy = y + 0.5;
      const double edge = RoundedSquareDistance(cx, cy);
      if (edge > 0.5) continue;
      std::uint32_t& p = px[y * kArtPixels + x];
      // Along a straight side the centres 1.5 and 2.5 measure 0.5 and -0.5 and become rim, while
      // 3.5 measures -1.5 and is glass: a rim two pixels wide.
      if (edge > -0.9) {
        p = Argb(255, 28, 78, 138);  // the pane's dark rim
        continue;
      }
      // Glass: light at the top, deeper below, a little see-through.
      const double t = (cy - 2) / 28;
      p = Argb(215, static_cast<int>(214 - 96 * t), static_cast<int>(240 - 60 * t),
               static_cast<int>(252 - 24 * t));
      // A shine across the upper left.
      if (const double s = cx + cy; s > 9 && s < 17) p = Blend(p, 255, 255, 255, 0.55);
      // The check mark.
      const double d = std::min(SegmentDistance(cx, cy, 8.5, 16.5, 13.5, 22.0),
                                SegmentDistance(cx, cy, 13.5, 22.0, 24.0, 9.5));
      // Painted last and opaque, so that it covers the shine.
      if (d < 2.2) p = Argb(255, 20, 110, 60);
    }
  }
  return px;
}

std::vector<std::uint32_t> HandPixels() {
  std::vector<std::uint32_t> px(kArtPixels * kArtPixels, 0);
  for (int row = 0; row < static_cast<int>(kHand.size()); ++row) {
    for (int col = 0; col < static_cast<int>(kHand[row].size()); ++col) {
      const char c = kHand[row][col];
      if (c == '.') continue;
      px[(kHandTop + row) * kArtPixels + kHandLeft + col] =
          c == 'K' ? Argb(255, 0, 0, 0) : Argb(255, 255, 255, 255);
    }
  }
  return px;
}

namespace {
host::StdPictureRef PictureOf(const std::vector<std::uint32_t>& pixels) {
  return host::StdPicture::Wrap(
      platform::Picture::FromPixels(kArtPixels, kArtPixels, pixels.data(), kArtPixels * 4));
}
}  // namespace

host::StdPictureRef IconPicture() { return PictureOf(IconPixels()); }
host::StdPictureRef HandPicture() { return PictureOf(HandPixels()); }

}  // namespace vitrelle::about
