// The window tree: hit-testing, geometry, visibility, destruction.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/GdiObjects.h"
#include "platform/Region.h"
#include "platform/WindowSystem.h"

namespace vitrelle::testing {
namespace {

// A framed form F at (10, 10) 400 x 300 (client origin 14, 32) holding:
//   S  enabled, under D           client (190, 0) 50 x 80    screen (204, 32)
//   A  enabled                    client (10, 10) 100 x 50   screen (24, 42)
//     A1 enabled                  (5, 5) 20 x 20             screen (29, 47)
//   D  disabled                   client (200, 10) 100 x 50  screen (214, 42)
//     D1 enabled                  (5, 5) 20 x 20             screen (219, 47)
//   H  hidden                     client (10, 100) 100 x 50  screen (24, 132)
//   R  elliptic region            client (200, 100) 40 x 40  screen (214, 132)
//     R1 covering R               (0, 0) 40 x 40
// and a second top-level window O at (350, 250) 100 x 100 over F's corner.
class WindowTreeTest : public PlatformTest {
 protected:
  // Creation order is stacking order: of two overlapping siblings the later one lies on top. S
  // must therefore be made before D, and O after F, or the hit cases in their overlaps change
  // their answers.
  void SetUp() override {
    f_ = MakeWindow({.rect = Rect::FromXYWH(10, 10, 400, 300), .frame = WindowFrame::kFramed});
    s_ = MakeWindow({.parent = f_, .rect = Rect::FromXYWH(190, 0, 50, 80)});
    a_ = MakeWindow({.parent = f_, .rect = Rect::FromXYWH(10, 10, 100, 50)});
    a1_ = MakeWindow({.parent = a_, .rect = Rect::FromXYWH(5, 5, 20, 20)});
    d_ = MakeWindow({.parent = f_, .rect = Rect::FromXYWH(200, 10, 100, 50)});
    d1_ = MakeWindow({.parent = d_, .rect = Rect::FromXYWH(5, 5, 20, 20)});
    // Only D's own state changes; D1 keeps its enabled flag. That lets the cases show that a
    // disabled parent takes its whole subtree out of the enabled-only search.
    EnableWindow(d_, FALSE);
    h_ = MakeWindow({.parent = f_, .rect = Rect::FromXYWH(10, 100, 100, 50), .visible = false});
    r_ = MakeWindow({.parent = f_, .rect = Rect::FromXYWH(200, 100, 40, 40)});
    r1_ = MakeWindow({.parent = r_, .rect = Rect::FromXYWH(0, 0, 40, 40)});
    // The region is given in R's own coordinates, and the window owns it from here on, so the
    // fixture keeps no handle to it and must not delete it.
    SetWindowRgn(r_, CreateEllipticRgn(0, 0, 40, 40), TRUE);
    o_ = MakeWindow({.rect = Rect::FromXYWH(350, 250, 100, 100)});
  }

  // Lower case stands for the nested windows A1, D1 and R1. The '-' of the bare desktop reaches
  // the default and becomes 0, which is what WindowFromPoint returns when no window takes the
  // point.
  HWND Named(char name) const {
    switch (name) {
      case 'F':
        return f_;
      case 'S':
        return s_;
      case 'A':
        return a_;
      case 'a':
        return a1_;
      case 'D':
        return d_;
      case 'd':
        return d1_;
      case 'H':
        return h_;
      case 'R':
        return r_;
      case 'r':
        return r1_;
      case 'O':
        return o_;
      default:
        return 0;
    }
  }

  HWND f_, s_, a_, a1_, d_, d1_, h_, r_, r1_, o_;
};

struct HitCase {
  const char* name;
  Point at;
  char enabled_only;  // window name, '-' for the bare desktop
  // Differs from enabled_only only where a disabled window covers the point.
  char all;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTest : public WindowTreeTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, FindsTheTopmostWindowThatTakesThePoint) {
  const HitCase& c = GetParam();
  EXPECT_EQ(WindowFromPoint(c.at, HitTestFilter::kEnabledOnly), Named(c.enabled_only));
  EXPECT_EQ(WindowFromPoint(c.at, HitTestFilter::kAll), Named(c.all));
}

// F's client area spans x 14 to 406 and y 32 to 306 on the screen, so (408, 100) is in the border
// and (30, 25) in the caption. At (220, 55) D1, D and S overlap: with all windows D1 wins, with
// enabled ones the search drops D's subtree and reaches S. At (300, 80) S has already ended at x
// 254, so F answers. (215, 133) is (1, 1) within R, outside the ellipse, and (234, 152) is its
// centre.
INSTANTIATE_TEST_SUITE_P(
    Points, HitTest,
    ::testing::Values(HitCase{"Child", {30, 45}, 'A', 'A'},
                      HitCase{"Grandchild", {35, 55}, 'a', 'a'},
                      HitCase{"FrameBorder", {12, 12}, 'F', 'F'},
                      HitCase{"RightBorder", {408, 100}, 'F', 'F'},
                      HitCase{"CaptionAboveChildRow", {30, 25}, 'F', 'F'},
                      HitCase{"EmptyClientArea", {20, 35}, 'F', 'F'},
                      HitCase{"InsideDisabledFallsToSiblingBeneath", {220, 55}, 'S', 'd'},
                      HitCase{"InsideDisabledFallsToParent", {300, 80}, 'F', 'D'},
                      HitCase{"HiddenWindow", {50, 150}, 'F', 'F'},
                      HitCase{"OutsideRegionCorner", {215, 133}, 'F', 'F'},
                      HitCase{"InsideRegion", {234, 152}, 'r', 'r'},
                      HitCase{"TopLevelAbove", {400, 300}, 'O', 'O'},
                      HitCase{"BareDesktop", {600, 450}, '-', '-'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTreeTest, ADisabledFormTakesNoInputAndNothingInsideItDoes) {
  EnableWindow(f_, FALSE);
  // Without a second argument WindowFromPoint looks at enabled windows only. A1 and A are
  // themselves still enabled, but the disabled F above them rules them out, and no other top-level
  // window lies at this point.
  EXPECT_EQ(WindowFromPoint({35, 55}), 0u);
  EXPECT_EQ(WindowFromPoint({35, 55}, HitTestFilter::kAll), a1_);
  EXPECT_EQ(WindowFromPoint({400, 300}), o_);
}

TEST_F(WindowTreeTest, GeometryFollowsTheFrameAndTheParents) {
  Rect r;
  ASSERT_TRUE(GetWindowRect(a1_, &r));
  EXPECT_EQ(r, Rect::FromXYWH(29, 47, 20, 20));
  ASSERT_TRUE(GetClientRect(f_, &r));
  // The client origin (14, 32) of a window at (10, 10) means a border of 4 and a caption of 18, so
  // the client area is 392 x 274.
  EXPECT_EQ(r, (Rect{0, 0, 400 - 2 * kFrameBorder, 300 - 2 * kFrameBorder - kCaptionHeight}));
  Point p{1, 2};
  ASSERT_TRUE(ClientToScreen(a1_, &p));
  EXPECT_EQ(p, (Point{30, 49}));
  ASSERT_TRUE(ScreenToClient(f_, &p));
  // p still holds the screen point (30, 49) from the call before; less F's client origin (14, 32)
  // that is (16, 17).
  EXPECT_EQ(p, (Point{16, 17}));

  MoveWindow(a_, 0, 0, 100, 50, TRUE);
  ASSERT_TRUE(GetWindowRect(a1_, &r));
  // F's client origin plus A's new (0, 0) plus A1's (5, 5): 14 + 5 = 19 and 32 + 5 = 37.
  EXPECT_EQ(r, Rect::FromXYWH(19, 37, 20, 20));  // children move with their parent
}

// The two return values have opposite senses: ShowWindow is true when the window was visible
// before, EnableWindow when it was disabled before. A1's own visible flag is never touched, so
// hiding and showing A is enough to change its answer both ways.
TEST_F(WindowTreeTest, VisibilityAndEnabledStateReportTheirPreviousValues) {
  EXPECT_TRUE(IsWindowVisible(a1_));
  EXPECT_TRUE(ShowWindow(a_, SW_HIDE));   // was visible
  EXPECT_FALSE(ShowWindow(a_, SW_HIDE));  // was hidden
  EXPECT_FALSE(IsWindowVisible(a1_));     // its parent is hidden
  EXPECT_FALSE(ShowWindow(a_, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(a1_));

  EXPECT_TRUE(EnableWindow(d_, TRUE));   // was disabled
  EXPECT_FALSE(EnableWindow(d_, TRUE));  // was enabled
  EXPECT_TRUE(IsWindowEnabled(d_));
}

TEST_F(WindowTreeTest, DestroyingAWindowDestroysItsChildrenAndFreesTheirRegions) {
  // Nine windows in F's tree and O; the one region is R's ellipse.
  EXPECT_EQ(desktop().Counts().windows, 10);
  EXPECT_EQ(desktop().Counts().regions, 1);
  EXPECT_TRUE(DestroyWindow(f_));
  for (HWND h : {f_, s_, a_, a1_, d_, d1_, h_, r_, r1_}) EXPECT_FALSE(IsWindow(h));
  EXPECT_TRUE(IsWindow(o_));
  EXPECT_EQ(desktop().Counts().windows, 1);
  EXPECT_EQ(desktop().Counts().regions, 0);
  EXPECT_FALSE(DestroyWindow(f_));
  // The point was over A. O does not reach it, so nothing is left there.
  EXPECT_EQ(WindowFromPoint({30, 45}), 0u);
}

// The screen rectangles a window keeps from one question to the next must
// follow every move of it or of an ancestor: after each list of moves, with
// every rectangle asked for between the moves, each window answers as the
// same tree made afresh at the final rectangles does.
struct LayoutCase {
  const char* name;
  // Applied in order; a rectangle is in the parent's client coordinates, or in screen coordinates
  // for F, which has no parent.
  std::vector<std::pair<char, Rect>> moves;  // window, its new rectangle
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class KeptScreenRectsTest : public PlatformTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  // F framed top-level; A in F, a in A; B in F, hidden; b in B.
  struct Node {
    char name, parent;
    Rect rect;
    WindowFrame frame;
    bool visible;
  };
  // A parent must be listed before its children, because Make looks up its handle with at(), which
  // throws for a name not made yet. The window b is marked visible inside the hidden B and hangs
  // 20 pixels over B's right and bottom edges (90 + 30 against 100, 50 + 30 against 60).
  static std::vector<Node> Tree() {
    return {{'F', '-', Rect::FromXYWH(10, 10, 400, 300), WindowFrame::kFramed, true},
            {'A', 'F', Rect::FromXYWH(10, 10, 100, 50), WindowFrame::kNone, true},
            {'a', 'A', Rect::FromXYWH(5, 5, 20, 20), WindowFrame::kNone, true},
            {'B', 'F', Rect::FromXYWH(200, 40, 100, 60), WindowFrame::kNone, false},
            {'b', 'B', Rect::FromXYWH(90, 50, 30, 30), WindowFrame::kNone, true}};
  }
  static std::map<char, HWND> Make(const std::vector<Node>& nodes) {
    std::map<char, HWND> made;
    for (const Node& n : nodes) {
      made[n.name] = MakeWindow({.parent = n.parent == '-' ? 0 : made.at(n.parent),
                                 .rect = n.rect,
                                 .visible = n.visible,
                                 .frame = n.frame});
    }
    return made;
  }
  // Held by value, so the answers of the fresh tree can still be compared after its Desktop is
  // gone.
  struct Seen {
    Rect window, client;
    Region visible;
  };
  // Asks for all three answers of every window in the map. The handles must be alive in d, as the
  // result of Find is dereferenced unchecked.
  static std::map<char, Seen> Look(Desktop& d, const std::map<char, HWND>& made) {
    std::map<char, Seen> seen;
    WindowSystem& ws = d.windows();
    for (const auto& [name, h] : made) {
      const Window& w = *ws.Find(h);
      seen[name] = {ws.WindowScreenRect(w), ws.ClientScreenRect(w), ws.VisibleRegion(h)};
    }
    return seen;
  }
};

TEST_P(KeptScreenRectsTest, EveryWindowAnswersAsTheTreeMadeAfreshAtTheEnd) {
  std::vector<Node> final_tree = Tree();
  const std::map<char, HWND> made = Make(final_tree);
  // The result is dropped on purpose: asking before the first move gives the window system old
  // rectangles to keep, without which a stale one could not show up later.
  Look(desktop(), made);
  for (const auto& [name, rect] : GetParam().moves) {
    ASSERT_TRUE(MoveWindow(made.at(name), rect.left, rect.top, rect.Width(), rect.Height(), TRUE));
    Look(desktop(), made);
    // A later move of the same window overwrites the earlier one, so the fresh tree is built from
    // the last rectangles only.
    for (Node& n : final_tree) {
      if (n.name == name) n.rect = rect;
    }
  }
  const std::map<char, Seen> seen = Look(desktop(), made);

  std::map<char, Seen> fresh;
  {
    // Make names no desktop, so the new one has to exist before Make runs for the handles to
    // belong to it. The block ends its life before the comparison.
    Desktop again({640, 480, ColorDepth::k32, 96});
    fresh = Look(again, Make(final_tree));
  }
  for (const auto& [name, s] : seen) {
    SCOPED_TRACE(std::string(1, name));
    EXPECT_EQ(s.window, fresh.at(name).window);
    EXPECT_EQ(s.client, fresh.at(name).client);
    EXPECT_EQ(s.visible, fresh.at(name).visible);
  }
}

// The resize to 120 x 90 leaves all origins alone and changes only F's extent. In the three-move
// case A reaches x 400 in a client area 392 wide, so its right edge is clipped. Off the screen,
// only 40 x 40 pixels of F remain on a 640 x 480 desktop.
INSTANTIATE_TEST_SUITE_P(
    Moves, KeptScreenRectsTest,
    ::testing::Values(LayoutCase{"TheTopLevelWindow", {{'F', Rect::FromXYWH(60, 30, 400, 300)}}},
                      LayoutCase{"AParent", {{'A', Rect::FromXYWH(150, 120, 100, 50)}}},
                      LayoutCase{"ALeaf", {{'a', Rect::FromXYWH(70, 30, 20, 20)}}},
                      LayoutCase{"AResizeThatKeepsTheCorner",
                                 {{'F', Rect::FromXYWH(10, 10, 120, 90)}}},
                      LayoutCase{"AHiddenParent", {{'B', Rect::FromXYWH(20, 150, 100, 60)}}},
                      LayoutCase{"AGrandparentThenAParentThenBack",
                                 {{'F', Rect::FromXYWH(100, 100, 400, 300)},
                                  {'A', Rect::FromXYWH(300, 200, 100, 50)},
                                  {'F', Rect::FromXYWH(10, 10, 400, 300)}}},
                      LayoutCase{"OffTheScreen", {{'F', Rect::FromXYWH(600, 440, 400, 300)}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// What a shaped window and a child covering it show follows every change of
// the window's size and region: after each step of the table, what the
// window system reports equals what the window's rectangle and region, read
// afresh, give.
TEST_F(WindowTreeTest, AShapedWindowShowsItsRegionWithinItsRectangleAfterEveryChange) {
  // The steps build on one another: each starts from the size and region the previous one left, so
  // their order matters.
  const struct {
    const char* step;
    std::function<void()> run;
  } steps[] = {
      {"as made", [] {}},
      {"narrower and taller", [this] { MoveWindow(r_, 200, 100, 30, 50, TRUE); }},
      {"moved, same size", [this] { MoveWindow(r_, 180, 90, 30, 50, TRUE); }},
      {"larger than its region", [this] { MoveWindow(r_, 200, 100, 60, 60, TRUE); }},
      {"a region beyond its rectangle",
       [this] { SetWindowRgn(r_, CreateEllipticRgn(10, 5, 70, 45), TRUE); }},
      {"smaller again", [this] { MoveWindow(r_, 200, 100, 25, 25, TRUE); }},
      {"a region from above its corner",
       [this] { SetWindowRgn(r_, CreateRectRgn(-5, -5, 20, 12), TRUE); }},
      {"no region", [this] { SetWindowRgn(r_, 0, TRUE); }},
  };
  WindowSystem& ws = desktop().windows();
  for (const auto& s : steps) {
    s.run();
    Rect wr, client;
    ASSERT_TRUE(GetWindowRect(r_, &wr));
    ASSERT_TRUE(GetClientRect(f_, &client));
    Point origin{0, 0};
    ASSERT_TRUE(ClientToScreen(f_, &origin));
    // The expected area is built in screen coordinates, starting from R's rectangle cut to F's
    // client area. No sibling and no other top-level window overlaps R in these steps, so nothing
    // else has to be taken away.
    Region want(wr.Intersect(client.Offset(origin.x, origin.y)));
    const HRGN copy = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn fills an existing region, hence the empty one made first. It returns ERROR when
    // the window has no region, as after the last step, and the plain rectangle then stands.
    if (GetWindowRgn(r_, copy) != ERROR) {
      Region shape = desktop().gdi().FindRegion(copy)->region;
      // A window region is relative to the window's corner. For the region from (-5, -5) to (20,
      // 12) and R at (214, 132), the shape becomes (209, 127) to (234, 144), and the 25 x 25
      // rectangle leaves (214, 132) to (234, 144).
      shape.Translate(wr.left, wr.top);
      want.Intersect(shape);
    }
    // This copy stays the test's own, unlike a region handed to SetWindowRgn, and has to be
    // deleted in each round.
    DeleteObject(copy);
    // R1 covers R, yet its area still counts: the visible region of a window is not reduced by its
    // children.
    EXPECT_TRUE(ws.VisibleRegion(r_) == want) << s.step;
    Rect child;
    ASSERT_TRUE(GetWindowRect(r1_, &child));
    Region want_child(want);
    // R1 stays 40 x 40 at R's corner throughout, so it is cut by R's size and region, and in the
    // 60 x 60 step it is smaller than R.
    want_child.Intersect(child);
    EXPECT_TRUE(ws.VisibleRegion(r1_) == want_child) << s.step << " (the child)";
  }
}

}  // namespace
}  // namespace vitrelle::testing
