// Windows found by place: after every kind of change, painting's and
// hit-testing's questions to the index get what a walk of every child in
// z-order gets.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/Compositor.h"
#include "platform/Region.h"
#include "platform/WindowIndex.h"
#include "platform/WindowSystem.h"

namespace vitrelle::testing {
namespace {

// A framed form at (0, 0) 600 x 440 (client origin 4, 22) holding a grid of
// 12 x 10 overlapping children, 60 x 50 each every 48 x 40 pixels, the third
// of each row holding a grandchild.
class WindowIndexTest : public PlatformTest {
 protected:
  void SetUp() override {
    form_ = MakeWindow({.rect = Rect::FromXYWH(0, 0, 600, 440), .frame = WindowFrame::kFramed});
    for (int i = 0; i < 120; ++i) {
      children_.push_back(MakeWindow(
          {.parent = form_, .rect = Rect::FromXYWH((i % 12) * 48, (i / 12) * 40, 60, 50)}));
    }
    for (int row = 0; row < 10; ++row) {
      MakeWindow({.parent = children_[row * 12 + 2], .rect = Rect::FromXYWH(10, 10, 20, 20)});
    }
  }

  WindowSystem& ws() { return desktop().windows(); }

  // The rule, walked over every child of every level from the top down.
  HWND WalkedHit(const std::vector<HWND>& level, Point screen) {
    for (auto it = level.rbegin(); it != level.rend(); ++it) {
      const Window& w = *ws().Find(*it);
      if (!w.visible || !ws().WindowScreenRect(w).Contains(screen)) continue;
      if (ws().ClientScreenRect(w).Contains(screen)) {
        if (HWND h = WalkedHit(w.children, screen)) return h;
      }
      return w.handle;
    }
    return 0;
  }

  // Every shown child of the form whose screen rectangle meets r, bottom up.
  std::vector<HWND> WalkedMeeting(const Rect& r) {
    std::vector<HWND> out;
    for (HWND h : ws().Find(form_)->children) {
      const Window& w = *ws().Find(h);
      if (w.visible && !ws().WindowScreenRect(w).Intersect(r).IsEmpty()) out.push_back(h);
    }
    return out;
  }

  void ExpectIndexAgreesWithWalk() {
    for (int y = -3; y < 450; y += 7) {
      for (int x = -3; x < 610; x += 7) {
        ASSERT_EQ(WindowFromPoint({x, y}, HitTestFilter::kAll), WalkedHit(ws().TopLevel(), {x, y}))
            << "at (" << x << ", " << y << ")";
      }
    }
    for (const Rect& r : {Rect::FromXYWH(30, 40, 8, 8), Rect::FromXYWH(100, 100, 200, 90),
                          Rect::FromXYWH(0, 0, 640, 480), Rect::FromXYWH(590, 430, 50, 50)}) {
      // The index answers the windows far out whatever the area (the
      // compositor tests those itself); all the others it answers meet it.
      std::vector<HWND> met;
      for (HWND h : ws().ChildrenMeeting(*ws().Find(form_), r)) {
        const Window& w = *ws().Find(h);
        if (!ws().WindowScreenRect(w).Intersect(r).IsEmpty()) {
          met.push_back(h);
        } else {
          EXPECT_FALSE(WindowIndex::IsNear(w.rect)) << "answered but away from the area: " << h;
        }
      }
      EXPECT_EQ(met, WalkedMeeting(r))
          << "area " << r.left << "," << r.top << " " << r.Width() << "x" << r.Height();
    }
  }

  HWND form_ = 0;
  std::vector<HWND> children_;
};

struct Change {
  std::string name;
  void (*apply)(const std::vector<HWND>& children);
};

const Change kChanges[] = {
    {"moved", [](const std::vector<HWND>& c) { MoveWindow(c[13], 300, 200, 60, 50, TRUE); }},
    {"resized larger than many cells",
     [](const std::vector<HWND>& c) { MoveWindow(c[40], 20, 20, 560, 400, TRUE); }},
    {"resized to nothing",
     [](const std::vector<HWND>& c) { MoveWindow(c[50], 96, 160, 0, 50, TRUE); }},
    {"moved far out and back near",
     [](const std::vector<HWND>& c) {
       MoveWindow(c[5], 1 << 29, 10, 60, 50, TRUE);
       MoveWindow(c[6], -(1 << 30), -(1 << 30), 1 << 30, (1 << 30) + 100, TRUE);
     }},
    {"hidden", [](const std::vector<HWND>& c) { ShowWindow(c[26], SW_HIDE); }},
    {"hidden, then shown under its upper siblings",
     [](const std::vector<HWND>& c) {
       ShowWindow(c[27], SW_HIDE);
       ShowWindow(c[27], SW_SHOW);
     }},
    {"brought to top", [](const std::vector<HWND>& c) { BringWindowToTop(c[30]); }},
    {"brought to top while hidden, then shown",
     [](const std::vector<HWND>& c) {
       ShowWindow(c[31], SW_HIDE);
       BringWindowToTop(c[31]);
       ShowWindow(c[31], SW_SHOW);
     }},
    {"destroyed, with its grandchild", [](const std::vector<HWND>& c) { DestroyWindow(c[14]); }},
    {"created over the others",
     [](const std::vector<HWND>& c) {
       MakeWindow({.parent = GetParent(c[0]), .rect = Rect::FromXYWH(100, 100, 30, 30)});
     }},
};

class WindowIndexChangeTest : public WindowIndexTest,
                              public ::testing::WithParamInterface<Change> {};

TEST_P(WindowIndexChangeTest, FindsWhatAWalkOfEveryChildFinds) {
  ExpectIndexAgreesWithWalk();
  GetParam().apply(children_);
  ExpectIndexAgreesWithWalk();
}

INSTANTIATE_TEST_SUITE_P(Changes, WindowIndexChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) {
                           std::string n;
                           for (char ch : info.param.name) n += std::isalnum(ch) ? ch : '_';
                           return n;
                         });

TEST_F(WindowIndexTest, ThePaintAfterAChangeShowsWhatAWholeRepaintShows) {
  BringWindowToTop(children_[30]);
  MoveWindow(children_[13], 300, 200, 60, 50, TRUE);
  ShowWindow(children_[26], SW_HIDE);
  DestroyWindow(children_[14]);
  const auto screen = [this] {
    const Screen& s = desktop().screen();
    return std::vector<std::uint32_t>(s.Pixels(), s.Pixels() + s.StrideBytes() / 4 * 480);
  };
  desktop().Pump();
  const std::vector<std::uint32_t> after_pump = screen();
  desktop().compositor().Repaint(Region(Rect{0, 0, 640, 480}));
  EXPECT_EQ(after_pump, screen());
}

// The index on its own: each window once, by key, whatever cells it spans.
TEST(WindowIndexAlone, AnswersEachWindowOnceByKey) {
  WindowIndex index;
  index.Set(1, Rect{0, 0, 200, 200}, 30);                // several cells
  index.Set(2, Rect{10, 10, 20, 20}, 10);                // one cell
  index.Set(3, Rect{0, 0, 5000, 5000}, 20);              // the long list
  index.Set(4, Rect{1 << 29, 0, (1 << 29) + 5, 5}, 40);  // far: always answered
  index.Set(5, Rect{15, 15, 15, 40}, 50);                // empty: never met
  EXPECT_EQ(index.Meeting(Rect{0, 0, 300, 300}), (std::vector<HWND>{2, 3, 1, 4}));
  EXPECT_EQ(index.Meeting(Rect{150, 150, 160, 160}), (std::vector<HWND>{3, 1, 4}));
  EXPECT_EQ(index.Containing({12, 12}), (std::vector<HWND>{4, 1, 3, 2}));
  index.Set(2, Rect{300, 300, 310, 310}, 60);
  EXPECT_EQ(index.Containing({12, 12}), (std::vector<HWND>{4, 1, 3}));
  index.Remove(1);
  index.Remove(99);  // not listed: nothing
  EXPECT_EQ(index.Meeting(Rect{0, 0, 300, 300}), (std::vector<HWND>{3, 4}));
  EXPECT_EQ(index.Size(), 4);
}

// A level listing one window (a desktop's one form) answers it as a level
// listing it among others does, for every kind of rectangle and question.
TEST(WindowIndexAlone, OneWindowListedIsAnsweredAsAmongOthers) {
  constexpr int kFar = 1 << 29;
  const struct {
    const char* name;
    Rect rect;
  } windows[] = {
      {"OneCell", {10, 10, 20, 20}},       {"SeveralCells", {0, 0, 200, 200}},
      {"TheLongList", {0, 0, 5000, 5000}}, {"Far", {kFar, 0, kFar + 5, 5}},
      {"Empty", {15, 15, 15, 40}},
  };
  const Rect questions[] = {
      {0, 0, 300, 300}, {12, 12, 13, 13},       {150, 150, 160, 160},   {400, 400, 500, 500},
      {30, 30, 30, 60}, {kFar, 0, kFar + 1, 1}, {-kFar, -kFar, 10, 10},
  };
  // Another window, away from every near question.
  const Rect other{7000, 7000, 7010, 7010};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    WindowIndex alone, among;
    alone.Set(1, w.rect, 10);
    among.Set(1, w.rect, 10);
    among.Set(2, other, 20);
    for (const Rect& q : questions) {
      SCOPED_TRACE(::testing::Message()
                   << q.left << "," << q.top << "," << q.right << "," << q.bottom);
      std::vector<HWND> expected = among.Meeting(q);
      std::erase(expected, HWND{2});
      EXPECT_EQ(alone.Meeting(q), expected);
    }
  }
}

// A window unlisted and listed again (hidden and shown, as a capture does),
// alone or among other changes: the answers follow what is listed now, its
// old place and key count for nothing.
struct IndexStep {
  enum Kind { kSet, kRemove } kind;
  HWND hwnd;
  Rect rect{};
  std::uint64_t key = 0;
};

struct RelistCase {
  const char* name;
  std::vector<IndexStep> steps;
  std::vector<HWND> listed;            // Size and Contains
  std::vector<HWND> meeting_all;       // Meeting the whole area, by key
  std::vector<HWND> containing_60_60;  // Containing (60, 60), top first
};

TEST(WindowIndexAlone, AnswersWhatIsListedAfterAWindowIsUnlistedAndListedAgain) {
  using S = IndexStep;
  const Rect a{0, 0, 100, 100}, b{50, 50, 150, 150}, c{40, 40, 70, 70};
  const Rect away{300, 300, 340, 340}, nothing{5, 5, 5, 90};
  const RelistCase cases[] = {
      {"unlisted", {{S::kRemove, 1}}, {2, 3}, {2, 3}, {3, 2}},
      {"unlisted twice", {{S::kRemove, 1}, {S::kRemove, 1}}, {2, 3}, {2, 3}, {3, 2}},
      {"listed again in place",
       {{S::kRemove, 1}, {S::kSet, 1, a, 10}},
       {1, 2, 3},
       {1, 2, 3},
       {3, 2, 1}},
      {"listed again elsewhere",
       {{S::kRemove, 1}, {S::kSet, 1, away, 10}},
       {1, 2, 3},
       {1, 2, 3},
       {3, 2}},
      {"listed again under a new key",
       {{S::kRemove, 1}, {S::kSet, 1, a, 40}},
       {1, 2, 3},
       {2, 3, 1},
       {1, 3, 2}},
      {"listed again as nothing",
       {{S::kRemove, 1}, {S::kSet, 1, nothing, 10}},
       {1, 2, 3},
       {2, 3},
       {3, 2}},
      {"another unlisted meanwhile",
       {{S::kRemove, 1}, {S::kRemove, 2}, {S::kSet, 1, a, 10}},
       {1, 3},
       {1, 3},
       {3, 1}},
      {"another moved meanwhile",
       {{S::kRemove, 1}, {S::kSet, 3, away, 30}, {S::kSet, 1, a, 10}},
       {1, 2, 3},
       {1, 2, 3},
       {2, 1}},
      {"both unlisted", {{S::kRemove, 1}, {S::kRemove, 3}}, {2}, {2}, {2}},
      {"both unlisted, the first listed again",
       {{S::kRemove, 1}, {S::kRemove, 3}, {S::kSet, 1, a, 10}},
       {1, 2},
       {1, 2},
       {2, 1}},
      {"both unlisted, the other listed again",
       {{S::kRemove, 1}, {S::kRemove, 3}, {S::kSet, 3, c, 30}},
       {2, 3},
       {2, 3},
       {3, 2}},
  };
  for (const RelistCase& t : cases) {
    SCOPED_TRACE(t.name);
    WindowIndex index;
    index.Set(1, a, 10);
    index.Set(2, b, 20);
    index.Set(3, c, 30);
    for (const IndexStep& step : t.steps) {
      if (step.kind == IndexStep::kSet) {
        index.Set(step.hwnd, step.rect, step.key);
      } else {
        index.Remove(step.hwnd);
      }
    }
    std::vector<HWND> listed;
    for (HWND h : {1u, 2u, 3u}) {
      if (index.Contains(h)) listed.push_back(h);
    }
    EXPECT_EQ(listed, t.listed);
    EXPECT_EQ(index.Size(), static_cast<int>(t.listed.size()));
    EXPECT_EQ(index.Meeting(Rect{-10, -10, 400, 400}), t.meeting_all);
    // Into a list that a question before left filled: the same answer.
    std::vector<HWND> kept{7, 8, 9, 10};
    index.Meeting(Rect{-10, -10, 400, 400}, &kept);
    EXPECT_EQ(kept, t.meeting_all);
    EXPECT_EQ(index.Containing({60, 60}), t.containing_60_60);
    // A far question is answered with every listed window.
    std::vector<HWND> far = index.Meeting(Rect{0, 0, 1 << 29, 10});
    std::sort(far.begin(), far.end());
    EXPECT_EQ(far, t.listed);
  }
}

}  // namespace
}  // namespace vitrelle::testing
