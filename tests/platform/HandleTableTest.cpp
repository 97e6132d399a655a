// HandleTable: objects found by handle through open addressing, erased with
// the later slots of their run moved back, inserted or made in place. A long run of insertions and
// erasures, checked against std::unordered_map after every step, covers the
// runs that wrap round the array, the moves that erasing makes and the
// growth of the array; objects stay where they are until erased. Both kinds
// of key are run: handles, which come in order, and the window index's
// 64-bit cell keys, which come from all round a point.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/HandleCache.h"

namespace vitrelle::platform {
namespace {

struct Value {
  int n = 0;
  std::shared_ptr<int> held;  // released when the value is erased
};

// Runs 3,000 steps on a table keyed by what next_key gives (never 0, never
// a key given before).
template <typename Key, typename NextKey>
void RunAgainstAMap(NextKey next_key) {
  HandleTable<Value, Key> table;
  std::unordered_map<Key, int> want;
  std::unordered_map<Key, const Value*> where;
  std::vector<Key> live;
  std::mt19937 random(7);
  auto check_all = [&](int step) {
    ASSERT_EQ(table.size(), want.size()) << "step " << step;
    for (const auto& [h, n] : want) {
      const Value* v = table.Find(h);
      ASSERT_NE(v, nullptr) << "step " << step << " handle " << h;
      EXPECT_EQ(v->n, n);
      EXPECT_EQ(v, where.at(h)) << "moved: step " << step << " handle " << h;
    }
  };
  for (int step = 0; step < 3000; ++step) {
    // Mostly insertions at first, then as many erasures, so that the table
    // both grows and empties.
    const bool insert = live.empty() || random() % 100 < (step < 1500 ? 70 : 30);
    if (insert) {
      const Key h = next_key(random);
      Value* v = nullptr;
      if (step % 3 == 0) {
        // Made in place, often in the storage of one erased: default-made
        // all the same, nothing of the erased one left in it.
        v = table.Emplace(h);
        EXPECT_EQ(v->n, 0) << "step " << step;
        EXPECT_EQ(v->held, nullptr) << "step " << step;
        *v = Value{step, std::make_shared<int>(step)};
      } else {
        v = table.Insert(h, Value{step, std::make_shared<int>(step)});
      }
      want[h] = step;
      where[h] = v;
      live.push_back(h);
    } else {
      const std::size_t i = random() % live.size();
      const Key h = live[i];
      std::weak_ptr<int> held = table.Find(h)->held;
      ASSERT_TRUE(table.Erase(h));
      EXPECT_TRUE(held.expired()) << "an erased value keeps what it held";
      EXPECT_EQ(table.Find(h), nullptr);
      EXPECT_FALSE(table.Erase(h));
      want.erase(h);
      where.erase(h);
      live[i] = live.back();
      live.pop_back();
    }
    if (step % 50 == 0) check_all(step);
  }
  check_all(3000);
  EXPECT_EQ(table.Find(0), nullptr);
  EXPECT_EQ(table.Find(next_key(random)), nullptr);
  int visited = 0;
  table.ForEach([&visited](const Value&) { ++visited; });
  EXPECT_EQ(visited, static_cast<int>(want.size()));
}

TEST(HandleTableTest, AgreesWithAMapThroughInsertionsAndErasures) {
  // Handles come in order, as the platform's do, with gaps.
  std::uint32_t serial = 1;
  RunAgainstAMap<HANDLE32>([&serial](std::mt19937& random) {
    const HANDLE32 h = MakeHandle(HandleKind::kDc, serial);
    serial += 1 + random() % 3;
    return h;
  });
}

TEST(HandleTableTest, AgreesWithAMapOnSixtyFourBitKeys) {
  // Cell keys: the two halves are a cell's column and row (biased), row by
  // row over a grid round a point, so that the keys differ in both halves and
  // mostly in their low bits.
  int n = 0;
  RunAgainstAMap<std::uint64_t>([&n](std::mt19937&) {
    const std::uint64_t x = (1u << 30) + n % 41 - 20, y = (1u << 30) + n / 41 - 20;
    ++n;
    return (x << 32) | y;
  });
}

}  // namespace
}  // namespace vitrelle::platform
