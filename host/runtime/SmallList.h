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
  SmallList(SmallList&& o) noexcept : size_(o.size_) {
    if (!o.spilled_.empty()) {
      spilled_ = std::move(o.spilled_);
      o.spilled_.clear();
      o.size_ = 0;  // its places were let go when it spilled
      return;
    }
    for (std::size_t i = 0; i < size_; ++i) new (InPlace() + i) T(std::move(o.InPlace()[i]));
    o.clear();
  }
  SmallList& operator=(SmallList&&) = delete;
  ~SmallList() { clear(); }

  void push_back(T item) {
    if (size_ < N && spilled_.empty()) {
      new (InPlace() + size_) T(std::move(item));
      ++size_;
      return;
    }
    if (spilled_.empty()) {
      // The first item beyond those held in place: all of them move out.
      spilled_.reserve(2 * N);
      for (std::size_t i = 0; i < size_; ++i) {
        spilled_.push_back(std::move(InPlace()[i]));
        InPlace()[i].~T();
      }
    }
    spilled_.push_back(std::move(item));
    ++size_;
  }
  template <typename... Args>
  void emplace_back(Args&&... args) {
    push_back(T(std::forward<Args>(args)...));
  }

  // Lets go of the items, first to last.
  void clear() {
    if (!spilled_.empty()) {
      spilled_.clear();
    } else {
      for (std::size_t i = 0; i < size_; ++i) InPlace()[i].~T();
    }
    size_ = 0;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* begin() { return spilled_.empty() ? InPlace() : spilled_.data(); }
  T* end() { return begin() + size_; }
  const T* begin() const { return spilled_.empty() ? InPlace() : spilled_.data(); }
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

  alignas(T) unsigned char in_place_[N * sizeof(T)];
  std::vector<T> spilled_;  // every item, once there are more than N
  std::size_t size_ = 0;
};

}  // namespace vitrelle::host
