/*
 * Finds the palette entry nearest to a colour by measuring only a short candidate list kept for
 * the colour's cell. NearestIndex picks the cell with CellOf and has FillCell build its list on
 * first use; Nearest and MapRow turn its index into pixels. The lists grow inside const calls
 * without a lock, so threads must not share a matcher unguarded.
 */
#include "platform/PaletteMatcher.h"

#include <algorithm>
#include <limits>

namespace vitrelle::platform {
namespace {

int Channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Squared distance from v to the interval [lo, hi], and to its farthest end.
int NearSq(int v, int lo, int hi) {
  int d = v < lo ? lo - v : (v > hi ? v - hi : 0);
  return d * d;
}
// Outside the interval one difference is negative and the other wins: 20 against [8, 15] gives 12,
// so 144, where NearSq gives 25.
int FarSq(int v, int lo, int hi) {
  int d = std::max(v - lo, hi - v);
  return d * d;
}

}  // namespace

PaletteMatcher::PaletteMatcher(std::span<const PALETTEENTRY> entries)
    : cell_offset_(kCells, kUnset), cell_count_(kCells, 0) {
  colors_.reserve(entries.size());
  for (const PALETTEENTRY& e : entries) {
    colors_.push_back((static_cast<std::uint32_t>(e.peRed) << 16) |
                      (static_cast<std::uint32_t>(e.peGreen) << 8) | e.peBlue);
  }
}

// Packs the top five bits of each channel, red highest, and drops alpha: 0xFF8040 gives 31, 16 and
// 8, so cell 32264.
int PaletteMatcher::CellOf(std::uint32_t pixel) const {
  return static_cast<int>(((pixel >> 9) & 0x7C00) | ((pixel >> 6) & 0x03E0) |
                          ((pixel >> 3) & 0x001F));
}

void PaletteMatcher::FillCell(int cell) const {
  const int r0 = ((cell >> 10) & 31) << 3;
  const int g0 = ((cell >> 5) & 31) << 3;
  const int b0 = (cell & 31) << 3;
  int best_far = std::numeric_limits<int>::max();
  std::vector<int> near(colors_.size());
  for (size_t i = 0; i < colors_.size(); ++i) {
    const std::uint32_t c = colors_[i];
    const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    near[i] = NearSq(r, r0, r0 + 7) + NearSq(g, g0, g0 + 7) + NearSq(b, b0, b0 + 7);
    best_far =
        std::min(best_far, FarSq(r, r0, r0 + 7) + FarSq(g, g0, g0 + 7) + FarSq(b, b0, b0 + 7));
  }
  cell_offset_[cell] = static_cast<std::uint32_t>(candidates_.size());
  for (size_t i = 0; i < colors_.size(); ++i) {
    // An entry with a larger near distance loses to another throughout the cell. Equality stays in
    // because it can be a tie, and the entry that set best_far passes too, so a non-empty palette
    // never yields an empty list.
    if (near[i] <= best_far) candidates_.push_back(static_cast<std::uint8_t>(i));
  }
  cell_count_[cell] = static_cast<std::uint16_t>(candidates_.size() - cell_offset_[cell]);
}

int PaletteMatcher::NearestIndex(std::uint32_t pixel) const {
  if (colors_.empty()) return -1;
  const int cell = CellOf(pixel);
  if (cell_offset_[cell] == kUnset) FillCell(cell);
  const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
  // Taken after FillCell, whose push_back may move the array.
  const std::uint8_t* cand = candidates_.data() + cell_offset_[cell];
  int best = -1;
  int best_d = std::numeric_limits<int>::max();
  for (int k = 0; k < cell_count_[cell]; ++k) {
    const std::uint32_t c = colors_[cand[k]];
    const int dr = Channel(c, 16) - r, dg = Channel(c, 8) - g, db = Channel(c, 0) - b;
    const int d = dr * dr + dg * dg + db * db;
    // Candidates are stored in ascending index, so the strict comparison leaves ties with the
    // lowest.
    if (d < best_d) {
      best_d = d;
      best = cand[k];
    }
  }
  return best;
}

std::uint32_t PaletteMatcher::Nearest(std::uint32_t pixel) const {
  const int i = NearestIndex(pixel);
  if (i < 0) return pixel;
  return 0xFF000000u | colors_[i];
}

void PaletteMatcher::MapRow(std::uint32_t* pixels, int count) const {
  if (colors_.empty()) return;
  std::uint32_t last_in = 0, last_out = 0;
  bool have_last = false;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t rgb = pixels[i] & 0x00FFFFFFu;
    // A run of one colour is looked up once; have_last is needed because last_in starts as black,
    // which may be the first pixel.
    if (!have_last || rgb != last_in) {
      last_in = rgb;
      last_out = colors_[NearestIndex(rgb)];
      have_last = true;
    }
    pixels[i] = (pixels[i] & 0xFF000000u) | last_out;
  }
}

}  // namespace vitrelle::platform
