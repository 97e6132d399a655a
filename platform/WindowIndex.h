// WindowIndex: the windows of one level of the tree (the shown children of a
// window, or the shown top-level windows) found by place.
//
// Core rule: every window listed has a rectangle (in its parent's client
// coordinates) and a stacking key; Meeting and Containing answer the listed
// windows whose rectangle meets the rectangle or holds the point, each once,
// ordered by key, at a cost that follows the windows near the question, not
// the number listed. The rectangles live in a uniform grid of square cells:
// a window is filed in every cell its rectangle meets; one that would need
// more than a few cells is kept on a short list that every question looks
// at; an empty rectangle is met by nothing. A question covering more cells
// than there are windows listed looks at every window instead.
//
// Far coordinates: where a coordinate lies beyond +-kNear, the window
// system's saturating offsets no longer match plain arithmetic. A window with
// such a rectangle is in every answer, and a question with such a coordinate
// is answered with every window listed: the caller tests those itself.
//
// The index does not know about visibility or the tree: its owner lists and
// unlists windows as they are shown, hidden, moved, restacked and destroyed.
//
// The window unlisted last stays filed, set aside, until the index next
// changes: no answer, Size or Contains counts it, and listed again at the same
// rectangle and key (a window hidden and shown again in place, as a capture
// does) it comes back without being filed anew. Any other change files it
// out first.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/HandleCache.h"
#include "platform/Types.h"

namespace vitrelle::platform {

class WindowIndex {
 public:
  static constexpr int kCellSide = 64;  // pixels
  static constexpr int kMaxCellsPerWindow = 64;
  static constexpr int kNear = 1 << 28;

  // Lists the window, or moves it to its new rectangle and key.
  void Set(HWND hwnd, const Rect& rect, std::uint64_t key);
  // Unlists the window; nothing for a window not listed.
  void Remove(HWND hwnd);
  bool Contains(HWND hwnd) const {
    return hwnd != set_aside_.hwnd && entries_.Find(hwnd) != nullptr;
  }
  int Size() const { return static_cast<int>(entries_.size()) - (set_aside_.hwnd != 0 ? 1 : 0); }

  // Whether every coordinate lies within +-kNear.
  static bool IsNear(const Rect& r);
  static bool IsNear(Point p);

  // The listed windows whose rectangle meets r, by ascending key.
  std::vector<HWND> Meeting(const Rect& r) const;
  // The same into *out (emptied first), which keeps its storage.
  void Meeting(const Rect& r, std::vector<HWND>* out) const;
  // The listed windows whose rectangle holds p, by descending key.
  std::vector<HWND> Containing(Point p) const;

 private:
  struct Item {
    HWND hwnd;
    Rect rect;
    std::uint64_t key;
  };
  struct CellRange {
    std::int64_t x0, y0, x1, y1;  // inclusive
    std::int64_t Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
  };
  enum class Place { kNowhere, kGrid, kLarge, kFar };
  struct Entry {
    Item item;
    Place place;
  };

  static CellRange CellsOf(const Rect& r);
  static std::uint64_t CellKey(std::int64_t x, std::int64_t y);
  void File(const Entry& e);
  void Unfile(const Entry& e);
  // Unlists the window set aside, if any, for good.
  void FileOutSetAside();
  // Takes the window set aside out of a question's items.
  void DropSetAside(std::vector<Item>* items) const;
  // Appends to out, each once, the items meeting r.
  void Collect(const Rect& r, std::vector<Item>* out) const;
  void CollectAll(std::vector<Item>* out) const;
  // Sorts the items and gives their windows (into *out, emptied first).
  static std::vector<HWND> Sorted(std::vector<Item>& items, bool descending);
  static void Sorted(std::vector<Item>& items, bool descending, std::vector<HWND>* out);

  HandleTable<Entry> entries_;
  // The window unlisted last, still filed (hwnd 0: none); see above.
  Item set_aside_{0, Rect{}, 0};
  HandleTable<std::vector<Item>, std::uint64_t> cells_;  // by CellKey, never 0
  // A window hidden and shown again, or moved back and forth, finds its
  // cells still there: a few cells left empty are kept.
  int empty_cells_ = 0;
  // What a question collects before sorting, kept for the next question.
  mutable std::vector<Item> scratch_;
  std::vector<Item> large_;  // rectangles over more than kMaxCellsPerWindow cells
  std::vector<Item> far_;    // rectangles with a coordinate beyond +-kNear
};

}  // namespace vitrelle::platform
