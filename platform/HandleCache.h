// Helpers of the handle tables (GdiObjects, WindowSystem, WindowIndex), whose
// objects come and go and are looked up many times over in between.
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
#include <utility>
#include <vector>

#include "platform/Types.h"

namespace vitrelle::platform {

template <typename T, std::size_t kSlots = 8>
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

// SpareNodes: the nodes of a map's erased entries, a few kept for the next
// insertion. DCs and bitmaps come and go with every capture and paint,
// windows are hidden and shown again, and none of it need go back to the
// allocator each time. A kept node holds a default value: what the erased
// entry held is released as it is erased.
template <typename Map, std::size_t kKept = 4>
class SpareNodes {
 public:
  typename Map::mapped_type* Insert(Map& map, typename Map::key_type key,
                                    typename Map::mapped_type value) {
    if (nodes_.empty()) return &map.emplace(key, std::move(value)).first->second;
    typename Map::node_type node = std::move(nodes_.back());
    nodes_.pop_back();
    node.key() = key;
    node.mapped() = std::move(value);
    return &map.insert(std::move(node)).position->second;
  }
  void Erase(Map& map, typename Map::iterator it) {
    typename Map::node_type node = map.extract(it);
    node.mapped() = typename Map::mapped_type{};
    if (nodes_.size() < kKept) nodes_.push_back(std::move(node));
  }

 private:
  std::vector<typename Map::node_type> nodes_;
};

}  // namespace vitrelle::platform
