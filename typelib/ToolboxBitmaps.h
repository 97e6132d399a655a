// The toolbox pictures: one 16 x 15 pixel, 24-bit bitmap resource a control
// class, which a form designer shows in its toolbox (the class's registry
// entry names the module and the resource number).
//
// A bitmap resource is stored as a bitmap resource is: a device-independent
// bitmap without a file header, i.e. a 40-byte BITMAPINFOHEADER (width 16,
// height 15, one plane, 24 bits, no compression, the image size, 3780 pixels
// a metre either way) and then the rows, the bottom row first, each pixel as
// blue, green, red, each row padded to a multiple of four bytes (16 x 3 = 48:
// no padding). The pictures are drawn here, one character a pixel.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vitrelle::typelib {

inline constexpr int kToolboxRadio = 30000;
inline constexpr int kToolboxSlider = 30001;
inline constexpr int kToolboxFrame = 30002;
inline constexpr int kToolboxCheck = 30003;

inline constexpr int kToolboxWidth = 16;
inline constexpr int kToolboxHeight = 15;

// The numbers of the library's bitmap resources, in order.
std::span<const int> BitmapResourceIds();
// The resource's bytes as stored; empty for a number the library has no
// bitmap for.
std::span<const std::uint8_t> BitmapResource(int id);

// A 24-bit bitmap resource's pixels, top row first, as 0x00RRGGBB; empty
// when the bytes are not a 24-bit uncompressed bitmap of the size its header
// gives.
struct DecodedBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
DecodedBitmap DecodeBitmapResource(std::span<const std::uint8_t> bytes);

}  // namespace vitrelle::typelib
