// The figures of the layout: the 255-twip minimum height, the box centred,
// the caption's top (30 at the least, 0 when it does not fit), the two
// alignments, and the focus rectangle with its clipping at the edges, as the
// screen shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "CheckFixture.h"
#include "core/FocusRectangle.h"
#include "host/controls/CheckBox.h"
#include "host/controls/Label.h"

namespace vitrelle::check::testing {
namespace {

using host::Variant;

// With the pinned face: "Label1" in 8.25 points is 555 x 195 twips, in 12
// points 795 x 285; "A much longer caption here" in 8.25 points is 2370 wide.
constexpr const char* kLong = "A much longer caption here";

struct HeightCase {
  int height;  // written through the extender
  float font_size;
  int height_after;
  int box_top;
  int caption_top;
};

void PrintTo(const HeightCase& c, std::ostream* os) {
  *os << c.height << " twips, " << c.font_size << " points";
}

class HeightTest : public CheckTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(HeightTest, BoxCentredAndCaptionTopFollowTheHeight) {
  const HeightCase& c = GetParam();
  CleraCheck& check = Load("Check1", Saved("Label1", {{"FontSize", Variant::Single(c.font_size)}}));
  Ext(check).Set("Height", Variant::Integer(static_cast<std::int16_t>(c.height)));
  EXPECT_EQ(Ext(check).Get("Height").ToLong(), c.height_after);
  EXPECT_EQ(check.Check1()->Top(), c.box_top);
  EXPECT_EQ(check.lblCaption()->Top(), c.caption_top);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, HeightTest,
    ::testing::Values(HeightCase{100, 8.25f, 255, 30, 30}, HeightCase{254, 8.25f, 255, 30, 30},
                      HeightCase{255, 8.25f, 255, 30, 30},
                      // (256 - 195) / 2 = 30.5 -> 30; 15.5 -> 16, raised to 30
                      HeightCase{256, 8.25f, 256, 30, 30},
                      // 45.5 -> 46; 30.5 -> 30
                      HeightCase{286, 8.25f, 286, 46, 30},
                      // 46.5 -> 46; 31.5 -> 32
                      HeightCase{288, 8.25f, 288, 46, 32}, HeightCase{915, 8.25f, 915, 360, 345},
                      // 12 points: 285 twips of caption do not fit below 315
                      HeightCase{255, 12.0f, 255, 30, 0}, HeightCase{314, 12.0f, 314, 60, 0},
                      HeightCase{315, 12.0f, 315, 60, 30}, HeightCase{400, 12.0f, 400, 102, 42}),
    [](const auto& info) {
      std::string points = ::testing::PrintToString(info.param.font_size);
      std::replace(points.begin(), points.end(), '.', '_');
      return std::to_string(info.param.height) + "TwipsAt" + points + "Points";
    });

TEST_F(CheckTest, ResizingNeverMovesTheBoxOrTheCaptionSideways) {
  CleraCheck& check = Load("Check1", Saved("Label1", {{"Alignment", Variant::Integer(1)}}));
  const int box_left = check.Check1()->Left();
  const int caption_left = check.lblCaption()->Left();
  Ext(check).Set("Width", Variant::Integer(3000));
  Ext(check).Set("Height", Variant::Integer(600));
  EXPECT_EQ(check.Check1()->Left(), box_left);
  EXPECT_EQ(check.lblCaption()->Left(), caption_left);
}

enum class Written { kInTheBag, kAtRunTime };

struct AlignCase {
  const char* name;
  std::int32_t alignment;
  Written written;
  int width;
  int box_left;
  int caption_left;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class AlignmentTest : public CheckTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignmentTest, BoxAndCaptionSidesFollowTheLastAlignmentWrite) {
  const AlignCase& c = GetParam();
  Entries saved;
  if (c.written == Written::kInTheBag) saved.push_back({"Alignment", Variant::Long(c.alignment)});
  CleraCheck& check = Load("Check1", Saved("Label1", saved), {240, 240, c.width, 255});
  if (c.written == Written::kAtRunTime) Ext(check).Set("Alignment", Variant::Long(c.alignment));
  EXPECT_EQ(check.Check1()->Left(), c.box_left);
  EXPECT_EQ(check.lblCaption()->Left(), c.caption_left);
  EXPECT_EQ(Ext(check).Get("Alignment").ToLong(), c.alignment);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, AlignmentTest,
    ::testing::Values(AlignCase{"LeftLoaded", 0, Written::kInTheBag, 2400, 0, 270},
                      // Loading runs before the control gets its size: the
                      // box goes flush right of the designed 1680 twips.
                      AlignCase{"RightLoaded", 1, Written::kInTheBag, 2400, 1485, 30},
                      AlignCase{"RightWritten", 1, Written::kAtRunTime, 2400, 2205, 30},
                      AlignCase{"TwoWritten", 2, Written::kAtRunTime, 2400, 2205, 30},
                      AlignCase{"MinusOneWritten", -1, Written::kAtRunTime, 2000, 1805, 30},
                      AlignCase{"LeftWritten", 0, Written::kAtRunTime, 2000, 0, 270}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the focus rectangle ---------------------------------------------------------------

struct FocusCase {
  const char* name;
  Placement at;
  std::string caption;
  float font_size;
  std::int32_t alignment;  // written at run time
  core::TwipRect rect;     // twips of the control
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class FocusRectangleTest : public CheckTest, public ::testing::WithParamInterface<FocusCase> {
 protected:
  // The pixels of the area, row by row.
  std::vector<platform::COLORREF> Shot(const platform::Rect& area) {
    std::vector<platform::COLORREF> out;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) out.push_back(Pixel(x, y));
    }
    return out;
  }
};

// The rectangle is what the focus adds to the screen: the pixels that differ
// between the control with and without the focus (outside the box, which
// draws its own focus look).
TEST_P(FocusRectangleTest, DotsOnTheFourEdgesClippedAsTheRowSays) {
  const FocusCase& c = GetParam();
  CleraCheck& check =
      Load("Check1", Saved(c.caption, {{"FontSize", Variant::Single(c.font_size)}}), c.at);
  CleraCheck& other =
      Load("Check2", Saved("Other", {{"BackStyle", Variant::Integer(1)}}), {240, 2400, 1680, 255});
  if (c.alignment != 0) Ext(check).Set("Alignment", Variant::Long(c.alignment));
  ShowForm();
  Advance(500);
  ASSERT_EQ(Focused(), check.Check1());
  const platform::Rect area = RectOnForm(check);
  const platform::Rect box = RectOnForm(*check.Check1());
  const std::vector<platform::COLORREF> focused = Shot(area);
  other.Check1()->SetFocus();
  DoEvents();
  const std::vector<platform::COLORREF> unfocused = Shot(area);

  std::set<std::pair<int, int>> dots;  // (x, y) in pixels of the control
  for (int y = 0; y < area.Height(); ++y) {
    for (int x = 0; x < area.Width(); ++x) {
      if (box.Contains({area.left + x, area.top + y})) continue;
      const size_t i = static_cast<size_t>(y) * area.Width() + x;
      if (focused[i] != unfocused[i]) {
        EXPECT_EQ(focused[i], platform::RGB(0, 0, 0)) << "at " << x << "," << y;
        dots.insert({x, y});
      }
    }
  }
  ASSERT_FALSE(dots.empty()) << "no focus rectangle";
  const int x1 = c.rect.x1 / 15, x2 = c.rect.x2 / 15, y1 = c.rect.y1 / 15, y2 = c.rect.y2 / 15;
  int min_x = area.Width(), max_x = -1, min_y = area.Height(), max_y = -1;
  for (const auto& [x, y] : dots) {
    EXPECT_TRUE(x == x1 || x == x2 || y == y1 || y == y2) << "off the edges at " << x << "," << y;
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
  }
  EXPECT_EQ(min_x, x1);
  EXPECT_EQ(max_x, x2);
  EXPECT_EQ(min_y, y1);
  EXPECT_EQ(max_y, y2);
  // Under the caption the bottom edge is plain to see: a dot every other pixel.
  const int caption_bottom = (check.lblCaption()->Top() + check.lblCaption()->Height()) / 15;
  if (y2 >= caption_bottom) {
    for (int x = x1; x < x2; ++x) {
      EXPECT_EQ(dots.count({x, y2}) == 1, (x - x1) % 2 == 0) << "bottom edge at " << x;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, FocusRectangleTest,
    ::testing::Values(
        FocusCase{"AroundTheCaption", {}, "Label1", 8.25f, 0, {240, 15, 855, 225}},
        FocusCase{"ClippedAtTheRightEdge", {}, kLong, 8.25f, 0, {240, 15, 1665, 225}},
        FocusCase{"RightAlignedShortCaption", {}, "Label1", 8.25f, 1, {0, 15, 615, 225}},
        FocusCase{"RightAlignedStopsBeforeTheBox", {}, kLong, 8.25f, 1, {0, 15, 1455, 225}},
        // Only Alignment 1 exactly stops at the box.
        FocusCase{"AlignmentTwoRunsUnderTheBox", {}, kLong, 8.25f, 2, {0, 15, 1665, 225}},
        FocusCase{
            "CaptionAtTheTopClippedTopAndBottom", {}, "Label1", 12.0f, 0, {240, 0, 1095, 240}},
        FocusCase{"TallControl", {240, 240, 1680, 915}, "Label1", 8.25f, 0, {240, 330, 855, 540}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrelle::check::testing
