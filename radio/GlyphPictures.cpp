/*
 * Holds the glyph pictures as letter tables and makes picture objects from them. A look indexes
 * kLooks for its rows, MakePicture turns each letter into a pixel through Color, and Picture keeps
 * the result in the store's slot for that look. The tables are checked while compiling, so a
 * mistyped row stops the build; MakePicture checks widths again at run time because callers can
 * pass it rows of their own.
 */
#include "radio/GlyphPictures.h"

#include <cstdint>
#include <string>
#include <vector>

#include "host/runtime/HostError.h"
#include "platform/Picture.h"

namespace vitrelle::radio {

namespace {

// Indexed by GlyphLook.
constexpr std::array<GlyphRows, kGlyphLookCount> kLooks = {{
    {{
        // FalseFlat
        "KKKKKKKKKKKKK",
        "KKKKKKKKKKKKK",
        "KKKKKKKKKKKKK",
        "KKKKWWWWWKKKK",
        "KKKWWWWWWWKKK",
        "KKKWWWWWWWKKK",
        "KKKWWWWWWWKKK",
        "KKKWWWWWWWKKK",
        "KKKWWWWWWWKKK",
        "KKKKWWWWWKKKK",
        "KKKKKKKKKKKKK",
        "KKKKKKKKKKKKK",
        "KKKKKKKKKKKKK",
    }},
    {{
        // TrueFlat
        "KKKKKKKKKKKKK",
        "KKKKKKKKKKKKK",
        "KKKKKKKKKKKKK",
        "KKKKWWWWWKKKK",
        "KKKWWWWWWWKKK",
        "KKKWWKKKWWKKK",
        "KKKWWKKKWWKKK",
        "KKKWWKKKWWKKK",
        "KKKWWWWWWWKKK",
        "KKKKWWWWWKKKK",
        "KKKKKKKKKKKKK",
        "KKKKKKKKKKKKK",
        "KKKKKKKKKKKKK",
    }},
    {{
        // False3D
        "DDDDDDDDDDDDW",
        "DDDDDDDDDDDWW",
        "DDDDKKKKKDWWW",
        "DDDKWWWWWLWWW",
        "DDKWWWWWWWLWW",
        "DDKWWWWWWWLWW",
        "DDKWWWWWWWLWW",
        "DDKWWWWWWWLWW",
        "DDKWWWWWWWLWW",
        "DDDLWWWWWLWWW",
        "DDWWLLLLLWWWW",
        "DWWWWWWWWWWWW",
        "WWWWWWWWWWWWW",
    }},
    {{
        // True3D
        "DDDDDDDDDDDDW",
        "DDDDDKKKDDDWW",
        "DDDDKKKKKDWWW",
        "DDDKWWWWWLWWW",
        "DDKWWWWWWWLWW",
        "DKKWWKKKWWLLW",
        "DKKWWKKKWWLLW",
        "DKKWWKKKWWLLW",
        "DDKWWWWWWWLWW",
        "DDDLWWWWWLWWW",
        "DDWWLLLLLWWWW",
        "DWWWWLLLWWWWW",
        "WWWWWWWWWWWWW",
    }},
    {{
        // FalseFlatDisabled
        "DDDDDDDDDDDDD",
        "DDDDDDDDDDDDD",
        "DDDDDDDDDDDDD",
        "DDDDLLLLLDDDD",
        "DDDLLLLLLLDDD",
        "DDDLLLLLLLDDD",
        "DDDLLLLLLLDDD",
        "DDDLLLLLLLDDD",
        "DDDLLLLLLLDDD",
        "DDDDLLLLLDDDD",
        "DDDDDDDDDDDDD",
        "DDDDDDDDDDDDD",
        "DDDDDDDDDDDDD",
    }},
    {{
        // TrueFlatDisabled
        "DDDDDDDDDDDDD",
        "DDDDDDDDDDDDD",
        "DDDDDDDDDDDDD",
        "DDDDLLLLLDDDD",
        "DDDLLLLLLLDDD",
        "DDDLLDDDLLDDD",
        "DDDLLDDDLLDDD",
        "DDDLLDDDLLDDD",
        "DDDLLLLLLLDDD",
        "DDDDLLLLLDDDD",
        "DDDDDDDDDDDDD",
        "DDDDDDDDDDDDD",
        "DDDDDDDDDDDDD",
    }},
    {{
        // False3DDisabled
        "DDDDDDDDDDDDW",
        "DDDDDDDDDDDWW",
        "DDDDDDDDDDWWW",
        "DDDDLLLLLWWWW",
        "DDDLLLLLLLWWW",
        "DDDLLLLLLLWWW",
        "DDDLLLLLLLWWW",
        "DDDLLLLLLLWWW",
        "DDDLLLLLLLWWW",
        "DDDWLLLLLWWWW",
        "DDWWWWWWWWWWW",
        "DWWWWWWWWWWWW",
        "WWWWWWWWWWWWW",
    }},
    {{
        // True3DDisabled
        "DDDDDDDDDDDDW",
        "DDDDDDDDDDDWW",
        "DDDDDDDDDDWWW",
        "DDDDLLLLLWWWW",
        "DDDLLLLLLLWWW",
        "DDDLLDDDLLWWW",
        "DDDLLDDDLLWWW",
        "DDDLLDDDLLWWW",
        "DDDLLLLLLLWWW",
        "DDDWLLLLLWWWW",
        "DDWWWWWWWWWWW",
        "DWWWWWWWWWWWW",
        "WWWWWWWWWWWWW",
    }},
}};

// False3D with the corners the clip removes in greige.
constexpr GlyphRows kInitial = {{
    "GGGGDDDDDDGGG",
    "GGGDDDDDDDDGG",
    "GGDDKKKKKDWWG",
    "GDDKWWWWWLWWW",
    "DDKWWWWWWWLWW",
    "DDKWWWWWWWLWW",
    "DDKWWWWWWWLWW",
    "DDKWWWWWWWLWW",
    "DDKWWWWWWWLWW",
    "DDDLWWWWWLWWW",
    "GDWWLLLLLWWWW",
    "GGWWWWWWWWWWG",
    "GGGWWWWWWWWGG",
}};

// Every row 13 letters wide, every letter a colour of the pictures; greige
// only in the initial picture.
constexpr bool WellFormed(const GlyphRows& rows, std::string_view letters) {
  // A row left out of the array is an empty string_view of size 0, so it fails the width check
  // just as a row of 12 letters does.
  for (std::string_view row : rows) {
    if (row.size() != static_cast<size_t>(kGlyphPixels)) return false;
    for (char letter : row) {
      if (letters.find(letter) == std::string_view::npos) return false;
    }
  }
  return true;
}
// A new colour letter has to be added both here and in Color: added here alone, it compiles and
// then raises when its picture is made.
constexpr bool AllWellFormed() {
  for (const GlyphRows& rows : kLooks) {
    if (!WellFormed(rows, "WDKL")) return false;
  }
  return WellFormed(kInitial, "WDKLG");
}
static_assert(AllWellFormed(), "a glyph picture row has a wrong width or letter");

}  // namespace

// The enumerator's number is the index, so kTrue3D reads kLooks[3], and reordering GlyphLook
// without the table mixes up the pictures. There is no range check: look must be one of the eight.
const GlyphRows& GlyphPictures::Rows(GlyphLook look) { return kLooks[static_cast<int>(look)]; }

const GlyphRows& GlyphPictures::InitialRows() { return kInitial; }

platform::COLORREF GlyphPictures::Color(char letter) {
  switch (letter) {
    case 'W':
      return platform::RGB(255, 255, 255);
    case 'D':
      return platform::RGB(128, 128, 128);
    case 'K':
      return platform::RGB(0, 0, 0);
    case 'L':
      return platform::RGB(192, 192, 192);
    case 'G':
      return platform::RGB(211, 211, 198);
    default:
      host::Raise(host::kErrInvalidProcedureCall,
                  std::string("Glyph picture: no colour for the letter '") + letter + "'");
  }
}

// Fills the pixels row by row from the top left, so the letter at row r, column c lands at index r
// * 13 + c: row 3, column 4 becomes pixel 43.
host::StdPictureRef GlyphPictures::MakePicture(const GlyphRows& rows) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(kGlyphPixels * kGlyphPixels);
  for (std::string_view row : rows) {
    // Stops a bad row before its letters are added: one of 12 letters would shift every later
    // pixel by one and leave 168 pixels where FromPixels is told of 13 x 13 = 169.
    if (row.size() != static_cast<size_t>(kGlyphPixels)) {
      host::Raise(host::kErrInvalidProcedureCall, "Glyph picture: a row is not 13 pixels wide");
    }
    for (char letter : row) pixels.push_back(platform::ColorrefToPixel(Color(letter)));
  }
  // The last argument is the length of a row in bytes: 13 pixels of 4 bytes make 52.
  return host::StdPicture::Wrap(
      platform::Picture::FromPixels(kGlyphPixels, kGlyphPixels, pixels.data(), kGlyphPixels * 4));
}

// The reference points into the store and is good only as long as the store lives.
// RadioButton::ShowLook relies on getting the same object for the same look, since it compares
// objects and not pixels.
const host::StdPictureRef& GlyphPictures::Picture(GlyphLook look) {
  host::StdPictureRef& picture = pictures_[static_cast<int>(look)];
  // If MakePicture raises, the slot stays empty and the next request tries again.
  if (!picture) picture = MakePicture(Rows(look));
  return picture;
}

}  // namespace vitrelle::radio
