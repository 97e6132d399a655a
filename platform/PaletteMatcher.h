// PaletteMatcher: the nearest entry of a palette to any 24-bit colour.
//
// Core rule: "nearest" is the smallest squared RGB distance, the lowest index
// on ties, and the answer is exact. To make it fast the colour cube is cut into
// 32 x 32 x 32 cells (5 bits per channel); the first time a colour of a cell is
// asked for, the cell keeps the few entries that can be nearest to some colour
// inside it (those whose distance to the cell is at most the smallest
// farthest-corner distance of any entry). A palette colour maps to itself.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Gdi.h"

namespace vitrelle::platform {

class PaletteMatcher {
 public:
  explicit PaletteMatcher(std::span<const PALETTEENTRY> entries);

  int Size() const { return static_cast<int>(colors_.size()); }
  // Index of the nearest entry of a 0x??RRGGBB pixel; -1 for an empty palette.
  int NearestIndex(std::uint32_t pixel) const;
  // The nearest entry as an opaque 0xFFRRGGBB pixel (the pixel itself for an
  // empty palette).
  std::uint32_t Nearest(std::uint32_t pixel) const;
  // Maps `count` pixels in place, keeping each pixel's alpha byte.
  void MapRow(std::uint32_t* pixels, int count) const;

 private:
  static constexpr int kCells = 32 * 32 * 32;
  static constexpr std::uint32_t kUnset = 0xFFFFFFFFu;

  int CellOf(std::uint32_t pixel) const;
  void FillCell(int cell) const;

  std::vector<std::uint32_t> colors_;  // 0x00RRGGBB per entry
  // Per cell: offset into candidates_ (kUnset until first asked) and count.
  mutable std::vector<std::uint32_t> cell_offset_;
  mutable std::vector<std::uint16_t> cell_count_;
  mutable std::vector<std::uint8_t> candidates_;
};

}  // namespace vitrelle::platform
