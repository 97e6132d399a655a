// SmallList: a list that holds its first N items in place and only moves to
// the heap beyond them. The host builds many short lists on its busiest paths
// (the handlers of one event, a control and the containers round it, the
// chain of user controls a focus move leaves or enters) that almost never
// pass a handful of items: those cost no allocation.
//
// Items are kept in the order added; clearing, and the end of the list,
// let go of them in that order, first to last (as a std::vector does), so a
// list of references releases its objects in the order they were taken.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace vitrelle::host {

template <typename T, std::size_t N>
class SmallList {
  static_assert(N > 0, "a SmallList holds at least one item in place");

 public:
  SmallList() = default;
  SmallList(const SmallList&) = delete;
  SmallList& operator=(const SmallList&) = delete;
  SmallList(SmallList&& o) noexcept : size_(o.size_), spilled_(o.spilled_) {
    if (o.spilled_) {
      heap_ = std::move(o.heap_);
      o.heap_.clear();
      o.spilled_ = false;
      o.size_ = 0;  // its places were let go when it spilled
      return;
    }
    for (std::size_t i = 0; i < size_; ++i) new (InPlace() + i) T(std::move(o.InPlace()[i]));
    o.clear();
  }
  SmallList& operator=(SmallList&&) = delete;
  ~SmallList() { clear(); }

  void push_back(T item) { emplace_back(std::move(item)); }
  // Makes the item in its place (no temporary while the list is in place).
  template <typename... Args>
  void emplace_back(Args&&... args) {
    if (!spilled_ && size_ < N) [[likely]] {
      new (InPlace() + size_) T(std::forward<Args>(args)...);
      ++size_;
      return;
    }
    EmplaceOnHeap(std::forward<Args>(args)...);
  }

  // Lets go of the items, first to last.
  void clear() {
    if (spilled_) {
      heap_.clear();
      spilled_ = false;
    } else {
      for (std::size_t i = 0; i < size_; ++i) InPlace()[i].~T();
    }
    size_ = 0;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* begin() { return spilled_ ? heap_.data() : InPlace(); }
  T* end() { return begin() + size_; }
  const T* begin() const { return spilled_ ? heap_.data() : InPlace(); }
  const T* end() const { return begin() + size_; }
  T& operator[](std::size_t i) { return begin()[i]; }
  const T& operator[](std::size_t i) const { return begin()[i]; }
  T& back() { return begin()[size_ - 1]; }
  const T& back() const { return begin()[size_ - 1]; }
  bool Contains(const T& item) const { return std::find(begin(), end(), item) != end(); }

 private:
  // Raw room for the items held in place: only those added are made, so a
  // list of references costs nothing for the places it does not use.
  T* InPlace() { return std::launder(reinterpret_cast<T*>(in_place_)); }
  const T* InPlace() const { return std::launder(reinterpret_cast<const T*>(in_place_)); }

  // Out of line, so that the step that adds in place stays small enough to
  // be made part of its caller.
  template <typename... Args>
  [[gnu::noinline]] void EmplaceOnHeap(Args&&... args) {
    Spill();
    heap_.emplace_back(std::forward<Args>(args)...);
    ++size_;
  }

  // Before the first item beyond those held in place: all of them move out.
  void Spill() {
    if (spilled_) return;
    heap_.reserve(2 * N);
    for (std::size_t i = 0; i < size_; ++i) {
      heap_.push_back(std::move(InPlace()[i]));
      InPlace()[i].~T();
    }
    spilled_ = true;
  }

  alignas(T) unsigned char in_place_[N * sizeof(T)];
  std::size_t size_ = 0;
  bool spilled_ = false;  // every item is in heap_, none in place
  std::vector<T> heap_;
};

}  // namespace vitrelle::host
