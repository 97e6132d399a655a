// The glyph's paint and resize: the size it snaps to, the ellipse its
// window is clipped to (corner values rounded half to even, at 96, 120 and
// 144 dpi), which writes repaint and which do not, painting that comes to
// rest, and no region, picture or window left behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GlyphFixture.h"
#include "platform/Compositor.h"
#include "platform/Window.h"

namespace vitrelle::radio::testing {
namespace {

// --- Resize --------------------------------------------------------------------

struct SizeCase {
  const char* name;
  int width;
  int height;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class GlyphResizeTest : public ::testing::TestWithParam<SizeCase>, public GlyphFixture {};

TEST_P(GlyphResizeTest, SnapsToTheSizeOfOption1) {
  RadioButton& glyph = Place();
  glyph.Move(kGlyphLeft, kGlyphTop, GetParam().width, GetParam().height);
  DoEvents();
  EXPECT_EQ(glyph.Width(), 195);
  EXPECT_EQ(glyph.Height(), 195);
  EXPECT_EQ(glyph.Option1()->Width(), 195);
  platform::Rect client;
  platform::GetClientRect(glyph.hWnd(), &client);
  EXPECT_EQ(client, (platform::Rect{0, 0, 13, 13}));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, GlyphResizeTest,
    ::testing::Values(SizeCase{"Wide400x200", 400, 200}, SizeCase{"Tall200x400", 200, 400},
                      SizeCase{"Small90x90", 90, 90}, SizeCase{"WidthOnly300x195", 300, 195},
                      SizeCase{"Nothing0x0", 0, 0}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// --- the ellipse's box -----------------------------------------------------------

struct BoxCase {
  const char* name;
  double left, top, width, height;
  int tpp;
  platform::Rect box;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class ClipBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ClipBoxTest, CornersRoundHalfToEven) {
  const BoxCase& c = GetParam();
  EXPECT_EQ(RadioButton::ClipBox(c.left, c.top, c.width, c.height, c.tpp, c.tpp), c.box);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, ClipBoxTest,
    ::testing::Values(
        // (195 + 15) / 15 = 14: a pixel past the 13-pixel glyph.
        BoxCase{"Glyph15TwipsPerPixel", 0, 0, 195, 195, 15, {0, 0, 14, 14}},
        // (195 + 15) / 12 = 17.5 rounds up to the even 18.
        BoxCase{"Glyph195At12HalfUp", 0, 0, 195, 195, 12, {0, 0, 18, 18}},
        // (183 + 15) / 12 = 16.5 rounds down to the even 16.
        BoxCase{"At12HalfDown", 0, 0, 183, 183, 12, {0, 0, 16, 16}},
        // 30 / 12 = 2.5 and 18 / 12 = 1.5 both become 2; (30 + 195 + 15) / 12 = 20,
        // (18 + 195 + 15) / 12 = 19.
        BoxCase{"OffsetOrigin", 30, 18, 195, 195, 12, {2, 2, 20, 19}},
        // The 13-pixel glyph at 10 twips per pixel: (130 + 15) / 10 = 14.5 becomes 14.
        BoxCase{"Glyph130At10", 0, 0, 130, 130, 10, {0, 0, 14, 14}}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// The window's region on the screen, at each resolution. The glyph is its
// picture's 13 pixels whatever the resolution (Option1 takes the picture's
// size), so the box is (0, 0, 14, 14) each time; at 144 dpi it comes from
// rounding 14.5 to the even 14.
struct DpiCase {
  const char* name;
  int dpi;
  int glyph_twips;
};

void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.name; }

HostOptions AtDpi(int dpi) {
  HostOptions options;
  options.desktop.dpi = dpi;
  return options;
}

class GlyphRegionTest : public ::testing::TestWithParam<DpiCase>, public GlyphFixture {
 protected:
  GlyphRegionTest() : GlyphFixture(AtDpi(GetParam().dpi)) {}
};

TEST_P(GlyphRegionTest, TheWindowIsClippedToTheEllipseOfItsBox) {
  RadioButton& glyph = Place();
  glyph.Move(kGlyphLeft, kGlyphTop, 400, 200);
  DoEvents();
  EXPECT_EQ(glyph.Width(), GetParam().glyph_twips);
  EXPECT_EQ(glyph.Height(), GetParam().glyph_twips);
  EXPECT_TRUE(RegionIsEllipse({0, 0, 14, 14}));
  // The cut corners show the owner's picture; the centre the glyph.
  EXPECT_EQ(GlyphPixel(0, 0), BeneathGlyph(0, 0));
  EXPECT_EQ(GlyphPixel(12, 12), BeneathGlyph(12, 12));
  EXPECT_EQ(GlyphPixel(6, 6), GlyphPictures::Color('W'));
}

INSTANTIATE_TEST_SUITE_P(Resolutions, GlyphRegionTest,
                         ::testing::Values(DpiCase{"Dpi96", 96, 195}, DpiCase{"Dpi120", 120, 156},
                                           DpiCase{"Dpi144", 144, 130}),
                         [](const ::testing::TestParamInfo<DpiCase>& info) {
                           return std::string(info.param.name);
                         });

// --- what repaints ---------------------------------------------------------------

struct RepaintCase {
  const char* name;
  std::function<void(RadioButton&)> act;
  bool repaints;
};

void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }

class GlyphRepaintTest : public ::testing::TestWithParam<RepaintCase>, public GlyphFixture {};

// Paint puts the look's picture in Option1 and the ellipse on the window, at
// once: with both taken away, whether they are back when the call returns
// tells whether Paint ran. A write that does not repaint damages nothing.
TEST_P(GlyphRepaintTest, OnlyTheStateWritesRefreshAndThePaintEventRunPaint) {
  RadioButton& glyph = Place();
  const host::StdPictureRef foreign = PictureOf(Beneath(13, 13));
  glyph.Option1()->SetPicture(foreign);
  platform::SetWindowRgn(glyph.hWnd(), 0, platform::TRUE);
  ASSERT_FALSE(HasRegion());
  const platform::Region damage = desktop().compositor().PendingDamage();

  GetParam().act(glyph);
  if (GetParam().repaints) {
    EXPECT_TRUE(PictureShows(*glyph.Option1()->Picture(), GlyphPictures::Rows(glyph.Look())));
    EXPECT_TRUE(RegionIsEllipse({0, 0, 14, 14}));
  } else {
    EXPECT_EQ(glyph.Option1()->Picture(), foreign);
    EXPECT_FALSE(HasRegion());
    EXPECT_TRUE(desktop().compositor().PendingDamage() == damage);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, GlyphRepaintTest,
    ::testing::Values(
        RepaintCase{"MouseIcon", [](RadioButton& g) { g.SetMouseIcon(PictureOf(Beneath(8, 8))); },
                    false},
        RepaintCase{"MousePointer", [](RadioButton& g) { g.SetMousePointer(11); }, false},
        // The state writes repaint even when they write what is stored.
        RepaintCase{"Value", [](RadioButton& g) { g.SetValue(false); }, true},
        RepaintCase{"Enabled", [](RadioButton& g) { g.SetEnabled(true); }, true},
        RepaintCase{"Appearance", [](RadioButton& g) { g.SetAppearance(1); }, true},
        RepaintCase{"Refresh", [](RadioButton& g) { g.Refresh(); }, true},
        RepaintCase{"HostPaint",
                    [](RadioButton& g) {
                      platform::InvalidateRect(g.hWnd(), nullptr, platform::TRUE);
                      platform::UpdateWindow(g.hWnd());
                    },
                    true}),
    [](const ::testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

// A paint that finds its picture and region in force damages nothing, so
// the screen comes to rest instead of repainting the glyph on every pump.
TEST_F(GlyphTest, PaintingComesToRest) {
  RadioButton& glyph = Place();
  EXPECT_EQ(desktop().Pump(), 0);
  glyph.SetValue(true);
  DoEvents();
  EXPECT_EQ(desktop().Pump(), 0);
  platform::InvalidateRect(glyph.hWnd(), nullptr, platform::TRUE);
  EXPECT_GT(desktop().Pump(), 0);
  EXPECT_EQ(desktop().Pump(), 0);
}

// The window owns its one region; every paint's new region is either given
// to it (and the old one freed) or deleted. Nothing outlives the glyph.
TEST_F(GlyphTest, LeavesNoRegionPictureOrWindowBehind) {
  const platform::ObjectCounts before = desktop().Counts();
  RadioButton& glyph = Place();
  for (int i = 0; i < 40; ++i) {
    glyph.SetValue(i % 2 == 0);
    glyph.SetEnabled(i % 3 != 0);
    glyph.SetAppearance(i % 4);
    glyph.Refresh();
    glyph.Move(kGlyphLeft, kGlyphTop, 400, 200);
    platform::InvalidateRect(glyph.hWnd(), nullptr, platform::TRUE);
    DoEvents();
  }
  EXPECT_EQ(desktop().Counts().regions, before.regions + 1);
  Remove();
  EXPECT_EQ(desktop().Counts(), before);
}

}  // namespace
}  // namespace vitrelle::radio::testing
