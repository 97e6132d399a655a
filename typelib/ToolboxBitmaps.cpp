// The four toolbox pictures, drawn one letter a pixel, and their bitmap
// resources, encoded once on first use.
#include "typelib/ToolboxBitmaps.h"

#include <array>
#include <cstddef>
#include <map>
#include <string_view>

namespace vitrelle::typelib {

namespace {

using Rows = std::array<std::string_view, kToolboxHeight>;

struct Colour {
  char letter;
  std::uint32_t rgb;  // 0x00RRGGBB
};

constexpr std::array<Colour, 6> kColours{{
    {'.', 0xC0C0C0},  // button face: the toolbox's background
    {'K', 0x000000},
    {'W', 0xFFFFFF},
    {'D', 0x808080},  // button shadow
    {'c', 0xE0E0E0},  // the light squares of what shows through
    {'O', 0xFF8000},  // the slider's default thumb colour
}};

// An option button, selected, with its caption.
constexpr Rows kRadio{{
    "................",
    "....DDDD........",
    "..DDKKKKDD......",
    ".DKKWWWWKKW.....",
    ".DKWWWWWWKW.....",
    "DKWWWKKWWWKW....",
    "DKWWKKKKWWKW.KKK",
    "DKWWKKKKWWKW....",
    "DKWWWKKWWWKW.KKK",
    ".DKWWWWWWKW.....",
    ".DWKWWWWKWW.....",
    "..WWKKKKWW......",
    "....WWWW........",
    "................",
    "................",
}};

// A grooved track with the thumb, and the tick row under it.
constexpr Rows kSlider{{
    "................",
    "................",
    "................",
    "......KKKKKK....",
    "......KWWWWDK...",
    "......KWOOODK...",
    "DDDDDDKWOOODKDDD",
    "DKKKKKKWOOODKKKW",
    "DWWWWWKWOOODKWWW",
    "......KWOOODK...",
    "......KWDDDDK...",
    "......KKKKKKK...",
    "................",
    "K.K.K.K.K.K.K.K.",
    "................",
}};

// An etched frame broken by its caption, the form showing through inside.
constexpr Rows kFrame{{
    "................",
    "..KKK.KK.K.K....",
    "DDD..........DDD",
    "DWW..........DWW",
    "DW...........DW.",
    "DW.c.c.c.c.c.DW.",
    "DW..c.c.c.c..DW.",
    "DW.c.c.c.c.c.DW.",
    "DW..c.c.c.c..DW.",
    "DW.c.c.c.c.c.DW.",
    "DW..c.c.c.c..DW.",
    "DW...........DW.",
    "DDDDDDDDDDDDDDW.",
    "DWWWWWWWWWWWWWW.",
    "................",
}};

// A ticked check box with its caption.
constexpr Rows kCheck{{
    "................",
    "DDDDDDDDDDDD....",
    "DKKKKKKKKKKW....",
    "DKWWWWWWWWKW....",
    "DKWWWWWWKWKW....",
    "DKWWWWWKKWKW....",
    "DKWKWWKKKWKW.KKK",
    "DKWKKKKKWWKW....",
    "DKWWKKKWWWKW.KKK",
    "DKWWWKWWWWKW....",
    "DKWWWWWWWWKW....",
    "DKKKKKKKKKKW....",
    "DWWWWWWWWWWW....",
    "................",
    "................",
}};

// Ties a resource number to its drawing. The pointer can be a constant because the Rows arrays are
// constexpr at namespace scope, so they have static storage.
struct Picture {
  int id;
  const Rows* rows;
};

// Both the compile-time check and Resources() walk this list. A drawing that is not entered here
// is neither checked nor encoded.
constexpr std::array<Picture, 4> kPictures{{
    {kToolboxRadio, &kRadio},
    {kToolboxSlider, &kSlider},
    {kToolboxFrame, &kFrame},
    {kToolboxCheck, &kCheck},
}};

// Returns null for a letter outside kColours. WellFormed relies on that null to reject a drawing,
// while Encode dereferences the result without a test.
constexpr const Colour* ColourOf(char letter) {
  for (const Colour& c : kColours) {
    if (c.letter == letter) return &c;
  }
  return nullptr;
}

// Only the width and the letters need checking, since the array type fixes the number of rows. A
// row left out at the end of an initializer becomes an empty view, whose size 0 fails the width
// test.
constexpr bool WellFormed(const Rows& rows) {
  for (std::string_view row : rows) {
    if (row.size() != static_cast<std::size_t>(kToolboxWidth)) return false;
    for (char letter : row) {
      if (!ColourOf(letter)) return false;
    }
  }
  return true;
}

constexpr bool AllWellFormed() {
  for (const Picture& p : kPictures) {
    if (!WellFormed(*p.rows)) return false;
  }
  return true;
}
// Encode's unguarded use of ColourOf depends on this check: an unknown letter stops the build
// instead of becoming a null dereference at run time.
static_assert(AllWellFormed(), "a toolbox picture row has a wrong width or letter");

constexpr std::size_t kHeaderBytes = 40;
// Rounds the row up to a multiple of four bytes. Width 16 gives (48 + 3) / 4 * 4 = 48; a width of
// 17 would give (51 + 3) / 4 * 4 = 52.
constexpr std::size_t kRowBytes = (kToolboxWidth * 3 + 3) / 4 * 4;
// 96 / 0.0254 is about 3779.5, rounded up.
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dots per inch

// Appends the low byte first, so PutLe(out, 24, 2) adds 0x18 and then 0x00. `bytes` must not
// exceed 4, because a shift by 32 or more is undefined for this type.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The reverse of PutLe: it starts at the highest byte and shifts each earlier one in below it.
// There is no bounds check, so the caller must already know that at + bytes lies within the span.
std::uint32_t GetLe(std::span<const std::uint8_t> in, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[at + i];
  return value;
}

// The header fields are appended in sequence with no offsets, so the order and byte counts of
// these calls are the layout. They must add up to kHeaderBytes and match the offsets
// DecodeBitmapResource reads.
std::vector<std::uint8_t> Encode(const Rows& rows) {
  std::vector<std::uint8_t> out;
  PutLe(out, kHeaderBytes, 4);
  PutLe(out, kToolboxWidth, 4);
  PutLe(out, kToolboxHeight, 4);
  PutLe(out, 1, 2);   // planes
  PutLe(out, 24, 2);  // bits a pixel
  PutLe(out, 0, 4);   // no compression
  PutLe(out, static_cast<std::uint32_t>(kRowBytes * kToolboxHeight), 4);
  PutLe(out, kPixelsPerMetre, 4);
  PutLe(out, kPixelsPerMetre, 4);
  PutLe(out, 0, 4);  // colours used: none in a table
  PutLe(out, 0, 4);  // all important
  // The drawings list the top row first and the stored bitmap starts with the bottom one, so the
  // rows are walked backwards.
  for (int y = kToolboxHeight - 1; y >= 0; --y) {
    for (char letter : rows[y]) {
      const std::uint32_t rgb = ColourOf(letter)->rgb;
      // Taking the low byte first yields blue, green, red: 0xFF8000 is stored as 00 80 FF.
      out.push_back(static_cast<std::uint8_t>(rgb));
      out.push_back(static_cast<std::uint8_t>(rgb >> 8));
      out.push_back(static_cast<std::uint8_t>(rgb >> 16));
    }
    // Runs zero times at the present width, where 48 bytes already fill the row; it matters only
    // if kToolboxWidth changes.
    for (std::size_t pad = kToolboxWidth * 3; pad < kRowBytes; ++pad) out.push_back(0);
  }
  return out;
}

const std::map<int, std::vector<std::uint8_t>>& Resources() {
  // Initialised once, even with concurrent first callers, and const afterwards. The vectors
  // therefore never move, which keeps the spans BitmapResource hands out valid.
  static const std::map<int, std::vector<std::uint8_t>> resources = [] {
    std::map<int, std::vector<std::uint8_t>> all;
    for (const Picture& p : kPictures) all.emplace(p.id, Encode(*p.rows));
    return all;
  }();
  return resources;
}

// Written separately from kPictures, so a new picture has to be added to both; this order is the
// one BitmapResourceIds reports.
constexpr std::array<int, 4> kIds{kToolboxRadio, kToolboxSlider, kToolboxFrame, kToolboxCheck};

}  // namespace

std::span<const int> BitmapResourceIds() { return kIds; }

// The span refers to the vector held in the static map, so the caller neither owns nor frees it.
std::span<const std::uint8_t> BitmapResource(int id) {
  auto it = Resources().find(id);
  if (it == Resources().end()) return {};
  return it->second;
}

DecodedBitmap DecodeBitmapResource(std::span<const std::uint8_t> bytes) {
  // The size test has to come first, since GetLe reads without checking bounds.
  if (bytes.size() < kHeaderBytes || GetLe(bytes, 0, 4) != kHeaderBytes) return {};
  const auto width = static_cast<std::int32_t>(GetLe(bytes, 4, 4));
  const auto height = static_cast<std::int32_t>(GetLe(bytes, 8, 4));
  if (GetLe(bytes, 12, 2) != 1 || GetLe(bytes, 14, 2) != 24 || GetLe(bytes, 16, 4) != 0) return {};
  // A positive height is a bottom-up bitmap; pictures this small are all.
  if (width <= 0 || height <= 0 || width > 256 || height > 256) return {};
  const std::size_t row_bytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  // The length must match exactly, so truncated data and trailing bytes are both refused. A 16 x
  // 15 picture needs 40 + 48 * 15 = 760 bytes. The 256 limit above keeps these products small.
  if (bytes.size() != kHeaderBytes + row_bytes * static_cast<std::size_t>(height)) return {};
  DecodedBitmap out{width, height, {}};
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Output row y is stored row height - 1 - y: with 15 rows, the top one starts at 40 + 48 * 14
    // = 712.
    const std::size_t row = kHeaderBytes + row_bytes * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const std::size_t at = row + static_cast<std::size_t>(x) * 3;
      out.pixels[static_cast<std::size_t>(y) * width + x] =
          (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 1]} << 8) | bytes[at];
    }
  }
  return out;
}

}  // namespace vitrelle::typelib
