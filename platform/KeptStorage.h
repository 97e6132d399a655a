// KeptStorage: the memory of objects of one class that are made and
// destroyed over and over (a capture makes a new picture every cycle and lets
// the last one go): the blocks of a few destroyed objects are kept, per
// thread, for the next ones instead of going back to the heap each time.
//
// A class uses it from its own operator new and sized operator delete:
//   static void* operator new(std::size_t size) { return KeptStorage<C>::Take(size); }
//   static void operator delete(void* p, std::size_t size) { KeptStorage<C>::Give(p, size); }
// Blocks of any other size (a class derived from it) go to and from the heap
// as usual. What is kept goes back to the heap when the thread ends; an
// object let go later in the thread's end (by another thread-local's
// destructor) goes straight back to the heap too.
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
      if (!kept.closed && kept.count < kKept) {
        kept.blocks[kept.count++] = block;
        return;
      }
    }
    // Unsized: clang declares the sized form only under -fsized-deallocation.
    ::operator delete(block);
  }
  // The number of blocks kept on this thread.
  static std::size_t KeptCount() { return Blocks().count; }

 private:
  // Trivially destructible, so that it may still be asked after the closer
  // below has run; the closer hands the blocks back to the heap when the
  // thread ends and closes it, so that nothing is kept from then on.
  struct Kept {
    void* blocks[kKept];
    std::size_t count;
    bool closed;
  };
  struct Closer {
    ~Closer() {
      Kept& kept = kept_;
      while (kept.count > 0) ::operator delete(kept.blocks[--kept.count]);
      kept.closed = true;
    }
  };
  static Kept& Blocks() {
    thread_local Closer closer;
    (void)closer;
    return kept_;
  }
  static inline thread_local Kept kept_{};
};

}  // namespace vitrelle::platform
