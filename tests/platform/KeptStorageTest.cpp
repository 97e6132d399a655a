// KeptStorage: the blocks of destroyed objects kept for the next ones, and
// the pictures that use it.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "PlatformFixture.h"
#include "platform/KeptStorage.h"
#include "platform/Picture.h"

namespace vitrelle::testing {
namespace {

struct Block {
  std::uint64_t words[6];
};
using Storage = KeptStorage<Block, 2>;

// Gives back every block taken by the test, so that each starts with none kept.
class KeptStorageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    while (Storage::KeptCount() > 0) ::operator delete(Storage::Take(sizeof(Block)));
  }
};

TEST_F(KeptStorageTest, TheBlocksGivenBackAreTheNextOnesTaken) {
  void* a = Storage::Take(sizeof(Block));
  void* b = Storage::Take(sizeof(Block));
  Storage::Give(a, sizeof(Block));
  Storage::Give(b, sizeof(Block));
  EXPECT_EQ(Storage::KeptCount(), 2u);
  EXPECT_EQ(Storage::Take(sizeof(Block)), b);
  EXPECT_EQ(Storage::Take(sizeof(Block)), a);
  EXPECT_EQ(Storage::KeptCount(), 0u);
  Storage::Give(a, sizeof(Block));
  Storage::Give(b, sizeof(Block));
}

TEST_F(KeptStorageTest, NoMoreThanTheLimitIsKeptAndOtherSizesAreNotKeptAtAll) {
  std::vector<void*> taken;
  for (int i = 0; i < 4; ++i) taken.push_back(Storage::Take(sizeof(Block)));
  void* bigger = Storage::Take(2 * sizeof(Block));
  Storage::Give(bigger, 2 * sizeof(Block));
  EXPECT_EQ(Storage::KeptCount(), 0u);
  for (void* block : taken) Storage::Give(block, sizeof(Block));
  EXPECT_EQ(Storage::KeptCount(), 2u);
  // A block of another size is not handed out of what is kept.
  void* other = Storage::Take(sizeof(Block) / 2);
  EXPECT_EQ(Storage::KeptCount(), 2u);
  Storage::Give(other, sizeof(Block) / 2);
  Storage::Give(nullptr, sizeof(Block));
  EXPECT_EQ(Storage::KeptCount(), 2u);
}

// At a thread's end the kept blocks go back to the heap, and a block given
// back later in that end (here by a thread-local made before the storage was
// first used, so destroyed after it) is not kept any more: kept, it would be
// lost with the thread.
struct GivesBackAtThreadEnd {
  void* block = nullptr;
  std::size_t* kept_after = nullptr;
  ~GivesBackAtThreadEnd() {
    Storage::Give(block, sizeof(Block));
    *kept_after = Storage::KeptCount();
  }
};

TEST_F(KeptStorageTest, ABlockGivenBackAtTheThreadsEndIsNotKept) {
  std::size_t kept_before_end = 0;
  std::size_t kept_after = 99;
  std::thread([&] {
    thread_local GivesBackAtThreadEnd late;  // made before the storage is used
    late.kept_after = &kept_after;
    late.block = Storage::Take(sizeof(Block));
    Storage::Give(Storage::Take(sizeof(Block)), sizeof(Block));
    kept_before_end = Storage::KeptCount();
  }).join();
  EXPECT_EQ(kept_before_end, 1u);
  EXPECT_EQ(kept_after, 0u);
}

class KeptPictureTest : public PlatformTest {};

// The memory of a picture let go serves the next one, which is a new picture
// all the same: its own bitmap, its own pixels.
TEST_F(KeptPictureTest, APictureMadeInTheBlockOfTheLastOneIsNewAllTheSame) {
  const std::uint32_t red[4] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
  const std::uint32_t blue[2] = {0xFF0000FFu, 0xFF0000FFu};
  PictureRef first = Picture::FromPixels(2, 2, red, 8);
  const Picture* where = first.get();
  const HBITMAP first_bitmap = first->Handle();
  first = nullptr;
  EXPECT_EQ(desktop().Counts().bitmaps, 0);

  const PictureRef second = Picture::FromPixels(2, 1, blue, 8);
  EXPECT_EQ(second.get(), where);
  EXPECT_NE(second->Handle(), first_bitmap);
  EXPECT_EQ(second->WidthPixels(), 2);
  EXPECT_EQ(second->HeightPixels(), 1);
  EXPECT_EQ(second->Pixels(), std::vector<std::uint32_t>(blue, blue + 2));
  EXPECT_EQ(desktop().Counts().bitmaps, 1);
}

}  // namespace
}  // namespace vitrelle::testing
