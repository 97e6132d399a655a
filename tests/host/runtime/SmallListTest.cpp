// SmallList: the items held in place and those past them on the heap read
// back in the order added, and a list of references lets its objects go
// first to last, at every size around the number held in place.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "host/runtime/SmallList.h"
#include "platform/Ole.h"

namespace vitrelle::host {
namespace {

// Small, so that a few items are enough to spill onto the heap. The sizes at the end of the file
// are derived from it and must stay distinct, as they also form the test names: a value of 2 would
// give size 1 twice.
constexpr std::size_t kInPlace = 3;

// Notes its number in the log when the last reference to it goes.
class Noted : public platform::RefCounted {
 public:
  // The log is only pointed at, so it must outlive every reference to the object.
  Noted(std::vector<int>* log, int id) : log_(log), id_(id) {}

 protected:
  ~Noted() override { log_->push_back(id_); }

 private:
  std::vector<int>* log_;
  int id_;
};

// Gives 1, 8, 15 and so on: distinct positive numbers, so an item in the wrong place shows up and
// -1 is sure to be absent.
std::vector<int> Upto(std::size_t count) {
  std::vector<int> v;
  for (std::size_t i = 0; i < count; ++i) v.push_back(static_cast<int>(i) * 7 + 1);
  return v;
}

class SmallListSizeTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SmallListSizeTest, ReadsBackWhatWasAddedInOrder) {
  const std::vector<int> added = Upto(GetParam());
  SmallList<int, kInPlace> list;
  for (int v : added) list.push_back(v);
  EXPECT_EQ(list.size(), added.size());
  EXPECT_EQ(list.empty(), added.empty());
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), added);
  for (std::size_t i = 0; i < added.size(); ++i) EXPECT_EQ(list[i], added[i]) << "at " << i;
  // back() is asked only of a list that has an item.
  if (!added.empty()) {
    EXPECT_EQ(list.back(), added.back());
  }
  for (int v : added) EXPECT_TRUE(list.Contains(v)) << v;
  EXPECT_FALSE(list.Contains(-1));
}

TEST_P(SmallListSizeTest, AMovedListHoldsTheItemsAndTheSourceNone) {
  const std::vector<int> added = Upto(GetParam());
  SmallList<int, kInPlace> from;
  for (int v : added) from.push_back(v);
  SmallList<int, kInPlace> to(std::move(from));
  EXPECT_EQ(std::vector<int>(to.begin(), to.end()), added);
  EXPECT_TRUE(from.empty());  // NOLINT(bugprone-use-after-move): moved-from state is defined
}

TEST_P(SmallListSizeTest, ClearedAndFilledAgainHoldsOnlyTheNewItems) {
  SmallList<int, kInPlace> list;
  // Seven items, so that clear() has both the in-place part and the heap part to empty, whatever
  // size is filled in afterwards.
  for (int v : Upto(kInPlace * 2 + 1)) list.push_back(v);  // past the place, onto the heap
  list.clear();
  EXPECT_TRUE(list.empty());
  const std::vector<int> added = Upto(GetParam());
  // The shift keeps old and new apart: the first filling ends at 43 and the new items start at
  // 1001, so a leftover could not pass for a new item.
  for (int v : added) list.push_back(v + 1000);
  std::vector<int> expected;
  for (int v : added) expected.push_back(v + 1000);
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), expected);
}

TEST_P(SmallListSizeTest, LetsItsReferencesGoFirstToLast) {
  std::vector<int> log;
  {
    SmallList<platform::Ref<Noted>, kInPlace> list;
    for (std::size_t i = 0; i < GetParam(); ++i) {
      // Adopt takes over the reference that the new object starts with, so the list ends up as its
      // only holder and the log shows when the list lets go.
      list.push_back(platform::Ref<Noted>::Adopt(new Noted(&log, static_cast<int>(i))));
    }
    EXPECT_TRUE(log.empty()) << "the list holds every object it was given";
  }
  std::vector<int> expected;
  for (std::size_t i = 0; i < GetParam(); ++i) expected.push_back(static_cast<int>(i));
  // Checked after the scope has closed, so this is the order in which the list's destructor
  // released its items.
  EXPECT_EQ(log, expected);

  // The same through clear().
  log.clear();
  SmallList<platform::Ref<Noted>, kInPlace> list;
  for (std::size_t i = 0; i < GetParam(); ++i) {
    list.push_back(platform::Ref<Noted>::Adopt(new Noted(&log, static_cast<int>(i))));
  }
  list.clear();
  // The list is still alive here, so clear() itself must have released the objects and not put it
  // off until the destructor.
  EXPECT_EQ(log, expected);
}

TEST_P(SmallListSizeTest, AMovedListOfReferencesLetsEachGoOnceWhenItEnds) {
  std::vector<int> log;
  std::vector<int> expected;
  {
    SmallList<platform::Ref<Noted>, kInPlace> from;
    for (std::size_t i = 0; i < GetParam(); ++i) {
      from.push_back(platform::Ref<Noted>::Adopt(new Noted(&log, static_cast<int>(i))));
      expected.push_back(static_cast<int>(i));
    }
    {
      // The inner scope ends this list while the one moved from still exists, which separates what
      // each of them releases.
      SmallList<platform::Ref<Noted>, kInPlace> to(std::move(from));
      EXPECT_TRUE(log.empty()) << "moving lets nothing go";
      EXPECT_EQ(to.size(), GetParam());
    }
    EXPECT_EQ(log, expected) << "the list moved to lets go of each, first to last";
  }
  // Had the source kept any of its references, the order or the moment of release would differ:
  // each number must appear once, and already before the source ends.
  EXPECT_EQ(log, expected) << "the list moved from lets go of nothing more";
}

// With three places the sizes are 0, 1, 2, 3, 4, 6, 7 and 15: empty, just below, at and just above
// the number held in place, and then well onto the heap.
INSTANTIATE_TEST_SUITE_P(AroundThePlace, SmallListSizeTest,
                         ::testing::Values(0, 1, kInPlace - 1, kInPlace, kInPlace + 1, kInPlace * 2,
                                           kInPlace * 2 + 1, kInPlace * 5),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return "Items" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace vitrelle::host
