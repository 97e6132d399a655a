// Helpers of the handle tables (GdiObjects, WindowSystem, WindowIndex), whose
// objects come and go and are looked up many times over in between.
//
// HandleTable: objects by handle (or by another non-zero integer key: the
// window index's cells), found by open addressing over a power-of-two array
// of slots (the key, scrambled, picks where the search starts; no division).
// Each object has storage of its own that stays put until the object is
// erased; the storage of a few erased objects is kept for the next
// insertions.
//
// HandleCache: where the objects of the handles looked up lately live, so that
// finding one of them again skips its table's hashing.
//
// Core rule: a slot (picked by the low bits of the handle) holds a handle and
// the address of its object, and is right for as long as the object stays in
// its table: the owner puts an object in on finding it and forgets it before
// taking it out. The tables keep their objects where they are until then
// (node-based maps, or objects held by pointer), so nothing else moves them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Types.h"

namespace vitrelle::platform {

template <typename T, typename Key = HANDLE32>
class HandleTable {
  static_assert(sizeof(Key) == 4 || sizeof(Key) == 8, "a 32- or 64-bit key");

 public:
  HandleTable() = default;
  // The table owns its objects through the pointers in its slots.
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;
  ~HandleTable() {
    for (const Slot& s : slots_) {
      if (s.handle != 0) delete s.object;
    }
    while (spare_count_ > 0) delete spare_[--spare_count_];
  }

  T* Find(Key h) const {
    if (h == 0 || slots_.empty()) return nullptr;
    for (std::size_t i = Home(h);; i = (i + 1) & Mask()) {
      if (slots_[i].handle == h) return slots_[i].object;
      if (slots_[i].handle == 0) return nullptr;
    }
  }
  // Inserts an object under a handle (not 0) that is not in the table.
  T* Insert(Key h, const T& value) { return Insert(h, T(value)); }
  T* Insert(Key h, T&& value) {
    T* inserted = Emplace(h);
    *inserted = std::move(value);
    return inserted;
  }
  // Inserts a default-made object under a handle (not 0) that is not in the
  // table, for the caller to fill in.
  T* Emplace(Key h) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    T* object = spare_count_ > 0 ? spare_[--spare_count_] : new T();
    Place(h, object);
    ++size_;
    return object;
  }
  // Erases the object, releasing what it holds at once; false when absent.
  bool Erase(Key h) {
    if (h == 0 || slots_.empty()) return false;
    std::size_t hole = Home(h);
    while (slots_[hole].handle != h) {
      if (slots_[hole].handle == 0) return false;
      hole = (hole + 1) & Mask();
    }
    T* object = slots_[hole].object;
    // Made anew in place: what it held goes at once, without a temporary.
    static_assert(std::is_nothrow_default_constructible_v<T>);
    std::destroy_at(object);
    std::construct_at(object);
    if (spare_count_ < kKeptStorage) {
      spare_[spare_count_++] = object;
    } else {
      delete object;
    }
    // Every later slot of the run that may sit in the hole moves back into it.
    for (std::size_t j = (hole + 1) & Mask(); slots_[j].handle != 0; j = (j + 1) & Mask()) {
      const std::size_t from_home = (j - Home(slots_[j].handle)) & Mask();
      if (from_home >= ((j - hole) & Mask())) {
        slots_[hole] = slots_[j];
        hole = j;
      }
    }
    slots_[hole] = Slot{};
    --size_;
    return true;
  }
  std::size_t size() const { return size_; }
  template <typename F>
  void ForEach(F&& f) const {
    for (const Slot& s : slots_) {
      if (s.handle != 0) f(*s.object);
    }
  }

 private:
  static constexpr std::size_t kKeptStorage = 4;
  struct Slot {
    Key handle = 0;       // 0: free
    T* object = nullptr;  // owned by the table
  };
  std::size_t Mask() const { return slots_.size() - 1; }
  std::size_t Home(Key h) const {
    if constexpr (sizeof(Key) == 4) {
      return static_cast<std::uint32_t>(h * 2654435769u) >> (32 - bits_);
    } else {
      return static_cast<std::uint64_t>(h * 0x9E3779B97F4A7C15ull) >> (64 - bits_);
    }
  }
  void Place(Key h, T* object) {
    std::size_t i = Home(h);
    while (slots_[i].handle != 0) i = (i + 1) & Mask();
    slots_[i] = Slot{h, object};
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    bits_ = old.empty() ? 3 : bits_ + 1;
    slots_ = std::vector<Slot>(std::size_t{1} << bits_);
    for (const Slot& s : old) {
      if (s.handle != 0) Place(s.handle, s.object);
    }
  }
  std::vector<Slot> slots_;
  int bits_ = 0;
  std::size_t size_ = 0;
  // The storage of erased objects, made anew and kept for the next ones.
  std::array<T*, kKeptStorage> spare_{};
  std::size_t spare_count_ = 0;
};

template <typename T, std::size_t kSlots = 16>
class HandleCache {
  static_assert((kSlots & (kSlots - 1)) == 0, "a power of two");

 public:
  // The object of the handle, or null when it is not held (look in the table).
  T* Get(HANDLE32 h) const {
    const Slot& s = slots_[h & (kSlots - 1)];
    return s.handle == h ? s.object : nullptr;
  }
  void Put(HANDLE32 h, T* object) const { slots_[h & (kSlots - 1)] = {h, object}; }
  void Forget(HANDLE32 h) const {
    Slot& s = slots_[h & (kSlots - 1)];
    if (s.handle == h) s = {};
  }

 private:
  struct Slot {
    HANDLE32 handle = 0;  // 0 is no handle
    T* object = nullptr;
  };
  mutable std::array<Slot, kSlots> slots_{};
};

}  // namespace vitrelle::platform
