// KeptStorage: the memory of objects of one class that are made and
// destroyed over and over (a capture makes a new picture every cycle and lets
// the last one go): the blocks of a few destroyed objects are kept, per
// thread, for the next ones instead of going back to the heap each time.
//
// A class uses it from its own operator new and sized operator delete:
//   static void* operator new(std::size_t size) { return KeptStorage<C>::Take(size); }
//   static void operator delete(void* p, std::size_t size) { KeptStorage<C>::Give(p, size); }
// Blocks of any other size (a class derived from it) go to and from the heap
// as usual. What is kept goes back to the heap when the thread ends.
#pragma once

#include <cstddef>
#include <new>

namespace vitrelle::platform {

template <typename T, std::size_t kKept = 4>
class KeptStorage {
 public:
  static void* Take(std::size_t size) {
    if (size == sizeof(T)) {
      Kept& kept = Blocks();
      if (kept.count > 0) return kept.blocks[--kept.count];
    }
    return ::operator new(size);
  }
  static void Give(void* block, std::size_t size) {
    if (!block) return;
    if (size == sizeof(T)) {
      Kept& kept = Blocks();
      if (kept.count < kKept) {
        kept.blocks[kept.count++] = block;
        return;
      }
    }
    ::operator delete(block, size);
  }
  // The number of blocks kept on this thread.
  static std::size_t KeptCount() { return Blocks().count; }

 private:
  struct Kept {
    void* blocks[kKept] = {};
    std::size_t count = 0;
    ~Kept() {
      while (count > 0) ::operator delete(blocks[--count], sizeof(T));
    }
  };
  static Kept& Blocks() {
    thread_local Kept kept;
    return kept;
  }
};

}  // namespace vitrelle::platform
