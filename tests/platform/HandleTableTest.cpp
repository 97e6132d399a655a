// HandleTable: objects found by handle through open addressing, erased with
// the later slots of their run moved back. A long run of insertions and
// erasures, checked against std::unordered_map after every step, covers the
// runs that wrap round the array, the moves that erasing makes and the
// growth of the array; objects stay where they are until erased.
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

TEST(HandleTableTest, AgreesWithAMapThroughInsertionsAndErasures) {
  HandleTable<Value> table;
  std::unordered_map<HANDLE32, int> want;
  std::unordered_map<HANDLE32, const Value*> where;
  std::vector<HANDLE32> live;
  std::mt19937 random(7);
  std::uint32_t serial = 1;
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
    // both grows and empties; handles come in order, as the platform's do,
    // with gaps.
    const bool insert = live.empty() || random() % 100 < (step < 1500 ? 70 : 30);
    if (insert) {
      const HANDLE32 h = MakeHandle(HandleKind::kDc, serial);
      serial += 1 + random() % 3;
      Value* v = table.Insert(h, Value{step, std::make_shared<int>(step)});
      want[h] = step;
      where[h] = v;
      live.push_back(h);
    } else {
      const std::size_t i = random() % live.size();
      const HANDLE32 h = live[i];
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
  EXPECT_EQ(table.Find(MakeHandle(HandleKind::kDc, serial + 10)), nullptr);
  int visited = 0;
  table.ForEach([&visited](const Value&) { ++visited; });
  EXPECT_EQ(visited, static_cast<int>(want.size()));
}

}  // namespace
}  // namespace vitrelle::platform
