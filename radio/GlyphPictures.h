// The option glyph's pictures: the eight looks as data a reader can see, and
// the store that turns them into picture objects for the glyph's Option1.
//
// Each picture is 13 x 13 pixels, written as 13 rows of 13 letters, one
// letter a colour:
//   W white (255, 255, 255)        D dark grey (128, 128, 128)
//   K black (0, 0, 0)              L light grey (192, 192, 192)
//   G greige (211, 211, 198), only in the picture Option1 starts with.
// Rows and columns count from 0 at the top left. The pictures share this
// geometry:
//   - the well, a disc 7 pixels across: rows 3 and 9 cover columns 4..8, rows
//     4..8 columns 3..9; white when enabled, light grey when disabled;
//   - the dot of a selected look: rows 5..7, columns 5..7; black when
//     enabled, dark grey when disabled;
//   - the 3-D looks split the square along the diagonal from the bottom left
//     to the top right, a sunken bevel: dark grey above and left of it (row +
//     column < 12), white below and right of it (row + column >= 12: the
//     pixels on the diagonal belong to the lit side);
//   - the enabled 3-D looks have a ring hugging the well: every pixel beside
//     (above, below, left or right of) a well pixel, black on the dark side
//     of the diagonal and light grey on the lit side; the selected one's ring
//     is a pixel thicker at the middle of each side (rows 1 and 11 at columns
//     5..7, columns 1 and 11 at rows 5..7), in the same colours;
//   - the flat looks are black (enabled) or dark grey (disabled) outside the
//     well.
// The picture Option1 starts with is False3D with greige wherever the
// window's elliptic clip of a 13-pixel glyph cuts the square away.
//
// Pictures are objects of the current desktop: a store belongs to one glyph
// and makes each look's picture the first time it is asked for it.
#pragma once

#include <array>
#include <string_view>

#include "host/runtime/StdPicture.h"
#include "platform/Types.h"
#include "radio/GlyphLook.h"

namespace vitrelle::radio {

inline constexpr int kGlyphPixels = 13;
using GlyphRows = std::array<std::string_view, kGlyphPixels>;

class GlyphPictures {
 public:
  static const GlyphRows& Rows(GlyphLook look);
  static const GlyphRows& InitialRows();
  // The colour of a picture letter; any other letter raises 5.
  static platform::COLORREF Color(char letter);
  // A new 13 x 13 picture of the rows on the current desktop.
  static host::StdPictureRef MakePicture(const GlyphRows& rows);

  // The look's picture, made on first use and the same object afterwards.
  const host::StdPictureRef& Picture(GlyphLook look);

 private:
  std::array<host::StdPictureRef, kGlyphLookCount> pictures_;
};

}  // namespace vitrelle::radio
