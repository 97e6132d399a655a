/*
 * Files each rectangle in a table of grid cells, a list of large ones or a list of far ones, and
 * answers a question by gathering candidates from these, dropping the window set aside and sorting
 * the rest by key. The entry in entries_ records the rectangle and place a window was filed under,
 * so Unfile visits exactly the cells that File filled. Remove leaves the filing in place; a later
 * Set revives it, or a later change takes it out. Questions gather into one shared scratch list
 * although they are const, so two must not run at once on one index.
 */
#include "platform/WindowIndex.h"

#include <algorithm>

namespace vitrelle::platform {
namespace {

// The cell holding coordinate v: floor(v / kCellSide), by an arithmetic
// shift (the side is a power of two), as a cell is asked for on every show,
// hide and question.
constexpr int kCellShift = 6;
static_assert(WindowIndex::kCellSide == 1 << kCellShift);
// The shift rounds down on both sides of zero: -1 falls in cell -1, where a division would put it
// in cell 0 with the coordinates 0 to 63.
std::int64_t CellOf(std::int64_t v) { return v >> kCellShift; }

// Edges are exclusive, so rectangles that only touch, such as {0, 0, 10, 10} and {10, 0, 20, 10},
// do not meet.
bool Meets(const Rect& a, const Rect& b) { return !a.Intersect(b).IsEmpty(); }

bool Near(int v) { return v >= -WindowIndex::kNear && v <= WindowIndex::kNear; }

// Cells left empty stay for the next window filed there, up to this many.
constexpr int kMaxEmptyCells = 64;

}  // namespace

bool WindowIndex::IsNear(const Rect& r) {
  return Near(r.left) && Near(r.top) && Near(r.right) && Near(r.bottom);
}

bool WindowIndex::IsNear(Point p) { return Near(p.x) && Near(p.y); }

// The rectangle must not be empty. The last pixel is right - 1, so a right edge of 64 stays in
// cell 0 and 65 reaches cell 1; 64-bit arithmetic keeps the subtraction from overflowing.
WindowIndex::CellRange WindowIndex::CellsOf(const Rect& r) {
  return {CellOf(r.left), CellOf(r.top), CellOf(static_cast<std::int64_t>(r.right) - 1),
          CellOf(static_cast<std::int64_t>(r.bottom) - 1)};
}

std::uint64_t WindowIndex::CellKey(std::int64_t x, std::int64_t y) {
  // Cells of near coordinates lie within +-(kNear / kCellSide): with the
  // bias, each half is positive, so no key is 0 (the table's free slot).
  constexpr std::int64_t kBias = std::int64_t{1} << 30;
  static_assert(kNear / kCellSide < kBias);
  // y + kBias stays below 2^31, so it cannot spill into the half that holds x, and two near cells
  // cannot share a key.
  return (static_cast<std::uint64_t>(x + kBias) << 32) | static_cast<std::uint64_t>(y + kBias);
}

void WindowIndex::Set(HWND hwnd, const Rect& rect, std::uint64_t key) {
  if (hwnd != 0 && hwnd == set_aside_.hwnd && rect == set_aside_.rect && key == set_aside_.key) {
    set_aside_.hwnd = 0;  // filed as it was: listed again as it is
    return;
  }
  // If hwnd is itself the window set aside, but with another rectangle or key, this removes its
  // old entry and the lookup below finds nothing.
  FileOutSetAside();
  const Entry* old = entries_.Find(hwnd);
  if (old) {
    Unfile(*old);
    entries_.Erase(hwnd);
  }
  Entry e{Item{hwnd, rect, key}, Place::kNowhere};
  // Tested before emptiness, because even an empty rectangle must go to the far list when a
  // coordinate is far out.
  if (!IsNear(rect)) {
    e.place = Place::kFar;
  } else if (!rect.IsEmpty()) {
    // A 512 by 512 window at (0, 0) meets 8 by 8 cells, 64 in all, and goes to the grid; at (1, 0)
    // it meets 9 by 8, 72, and counts as large.
    e.place = CellsOf(rect).Count() <= kMaxCellsPerWindow ? Place::kGrid : Place::kLarge;
  }
  File(e);
  entries_.Insert(hwnd, e);
}

void WindowIndex::Remove(HWND hwnd) {
  if (hwnd == set_aside_.hwnd) return;  // unlisted already
  const Entry* e = entries_.Find(hwnd);
  if (!e) return;
  FileOutSetAside();
  set_aside_ = e->item;
}

void WindowIndex::FileOutSetAside() {
  if (set_aside_.hwnd == 0) return;
  const HWND h = set_aside_.hwnd;
  set_aside_.hwnd = 0;
  if (const Entry* e = entries_.Find(h)) {
    // Unfile reads the entry to find the lists it is in, so the entry is erased only afterwards.
    Unfile(*e);
    entries_.Erase(h);
  }
}

void WindowIndex::DropSetAside(std::vector<Item>* items) const {
  if (set_aside_.hwnd == 0) return;
  const HWND h = set_aside_.hwnd;
  std::erase_if(*items, [h](const Item& i) { return i.hwnd == h; });
}

void WindowIndex::File(const Entry& e) {
  switch (e.place) {
    case Place::kNowhere:
      return;
    case Place::kFar:
      far_.push_back(e.item);
      return;
    case Place::kLarge:
      large_.push_back(e.item);
      return;
    case Place::kGrid:
      break;
  }
  const CellRange c = CellsOf(e.item.rect);
  for (std::int64_t y = c.y0; y <= c.y1; ++y) {
    for (std::int64_t x = c.x0; x <= c.x1; ++x) {
      const std::uint64_t key = CellKey(x, y);
      std::vector<Item>* cell = cells_.Find(key);
      if (!cell) {
        cell = cells_.Insert(key, {});
      } else if (cell->empty()) {
        // empty_cells_ counts the empty lists still in the table, so a list taken into use again
        // leaves the count.
        --empty_cells_;
      }
      cell->push_back(e.item);
    }
  }
}

void WindowIndex::Unfile(const Entry& e) {
  const HWND h = e.item.hwnd;
  const auto drop = [h](std::vector<Item>& items) {
    // The last item fills the gap, which changes the order in the list; that is harmless because
    // answers are sorted by key.
    auto it = std::find_if(items.begin(), items.end(), [h](const Item& i) { return i.hwnd == h; });
    if (it == items.end()) return;
    *it = items.back();
    items.pop_back();
  };
  switch (e.place) {
    case Place::kNowhere:
      return;
    case Place::kFar:
      drop(far_);
      return;
    case Place::kLarge:
      drop(large_);
      return;
    case Place::kGrid:
      break;
  }
  const CellRange c = CellsOf(e.item.rect);
  for (std::int64_t y = c.y0; y <= c.y1; ++y) {
    for (std::int64_t x = c.x0; x <= c.x1; ++x) {
      const std::uint64_t key = CellKey(x, y);
      std::vector<Item>* cell = cells_.Find(key);
      if (!cell) continue;
      drop(*cell);
      if (!cell->empty()) continue;
      if (empty_cells_ < kMaxEmptyCells) {
        ++empty_cells_;
      } else {
        cells_.Erase(key);
      }
    }
  }
}

void WindowIndex::CollectAll(std::vector<Item>* out) const {
  out->reserve(entries_.size());
  entries_.ForEach([out](const Entry& e) { out->push_back(e.item); });
}

void WindowIndex::Collect(const Rect& r, std::vector<Item>* out) const {
  if (!IsNear(r)) return CollectAll(out);
  if (r.IsEmpty()) return;
  // Far windows join untested, as the caller has to check them itself.
  out->insert(out->end(), far_.begin(), far_.end());
  const CellRange q = CellsOf(r);
  // Looking at every entry is cheaper here: a question of 1024 by 768 at (0, 0) covers 16 by 12
  // cells, 192 lookups, against 50 tests for 50 windows.
  if (q.Count() > static_cast<std::int64_t>(entries_.size())) {
    entries_.ForEach([&r, out](const Entry& e) {
      if (e.place != Place::kFar && Meets(e.item.rect, r)) out->push_back(e.item);
    });
    return;
  }
  for (const Item& i : large_) {
    if (Meets(i.rect, r)) out->push_back(i);
  }
  for (std::int64_t y = q.y0; y <= q.y1; ++y) {
    for (std::int64_t x = q.x0; x <= q.x1; ++x) {
      const std::vector<Item>* cell = cells_.Find(CellKey(x, y));
      if (!cell) continue;
      for (const Item& i : *cell) {
        // A window over several cells is taken in the first cell of the
        // question's range that it meets.
        const CellRange c = CellsOf(i.rect);
        // For a window in columns 0 to 3 and a question over columns 2 to 5, the window is taken
        // at column 2 and passed over at column 3.
        if (x != std::max(c.x0, q.x0) || y != std::max(c.y0, q.y0)) continue;
        if (Meets(i.rect, r)) out->push_back(i);
      }
    }
  }
}

void WindowIndex::Sorted(std::vector<Item>& items, bool descending, std::vector<HWND>* out) {
  if (items.size() > 1) {
    // Equal keys would come out in no fixed order; the window system gives each window a stacking
    // key of its own.
    std::sort(items.begin(), items.end(), [descending](const Item& a, const Item& b) {
      return descending ? a.key > b.key : a.key < b.key;
    });
  }
  out->clear();
  out->reserve(items.size());
  for (const Item& i : items) out->push_back(i.hwnd);
}

std::vector<HWND> WindowIndex::Sorted(std::vector<Item>& items, bool descending) {
  std::vector<HWND> out;
  Sorted(items, descending, &out);
  return out;
}

std::vector<HWND> WindowIndex::Meeting(const Rect& r) const {
  std::vector<HWND> out;
  Meeting(r, &out);
  return out;
}

void WindowIndex::Meeting(const Rect& r, std::vector<HWND>* out) const {
  out->clear();
  if (Size() == 0) return;
  // Size() is not 0 here, so the single entry is a listed window and not the one set aside.
  if (entries_.size() == 1) {
    // One window listed (a desktop's one form): nothing to gather or sort.
    // It is answered as Collect would answer it.
    const bool anything = !IsNear(r) || !r.IsEmpty();
    entries_.ForEach([&](const Entry& e) {
      if (anything && (!IsNear(r) || e.place == Place::kFar || Meets(e.item.rect, r))) {
        out->push_back(e.item.hwnd);
      }
    });
    return;
  }
  std::vector<Item>& items = scratch_;
  items.clear();
  Collect(r, &items);
  DropSetAside(&items);
  Sorted(items, false, out);
}

std::vector<HWND> WindowIndex::Containing(Point p) const {
  std::vector<Item>& items = scratch_;
  items.clear();
  if (!IsNear(p)) {
    CollectAll(&items);
    DropSetAside(&items);
    return Sorted(items, true);
  }
  items.insert(items.end(), far_.begin(), far_.end());
  for (const Item& i : large_) {
    if (i.rect.Contains(p)) items.push_back(i);
  }
  // One cell is enough: a grid window is filed once in each cell it meets, so any that holds p is
  // in this cell, and none appears twice.
  if (const std::vector<Item>* cell = cells_.Find(CellKey(CellOf(p.x), CellOf(p.y)))) {
    for (const Item& i : *cell) {
      if (i.rect.Contains(p)) items.push_back(i);
    }
  }
  DropSetAside(&items);
  return Sorted(items, true);
}

}  // namespace vitrelle::platform
