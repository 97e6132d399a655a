// What the glyph shows for each state: the look the selection rule picks
// (every Appearance but 0 is 3-D), Option1 holding that look's picture, and
// on the screen the picture inside the window's ellipse and, in the corners
// the ellipse cuts away, what lies beneath the glyph, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GlyphFixture.h"

namespace vitrelle::radio::testing {
namespace {

struct StateCase {
  const char* name;
  bool enabled;
  bool value;
  std::int32_t appearance;
  GlyphLook look;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class GlyphStateTest : public ::testing::TestWithParam<StateCase>, public GlyphFixture {};

TEST_P(GlyphStateTest, ShowsTheSelectedLookInsideTheEllipseAndWhatLiesBeneathOutside) {
  const StateCase& c = GetParam();
  RadioButton& glyph = Place();
  glyph.SetEnabled(c.enabled);
  glyph.SetValue(c.value);
  glyph.SetAppearance(c.appearance);
  DoEvents();

  ASSERT_EQ(GlyphLookName(glyph.Look()), std::string(GlyphLookName(c.look)));
  const GlyphRows& rows = GlyphPictures::Rows(c.look);
  ASSERT_TRUE(PictureShows(*glyph.Option1()->Picture(), rows));
  int kept = 0, cut = 0;
  for (int y = 0; y < kGlyphPixels; ++y) {
    for (int x = 0; x < kGlyphPixels; ++x) {
      const bool inside = Kept(x, y);
      (inside ? kept : cut) += 1;
      const platform::COLORREF expected =
          inside ? GlyphPictures::Color(rows[y][x]) : BeneathGlyph(x, y);
      ASSERT_EQ(GlyphPixel(x, y), expected)
          << "glyph pixel " << x << "," << y << (inside ? " (inside)" : " (cut away)");
    }
  }
  EXPECT_GT(kept, 100);
  EXPECT_GT(cut, 20);
}

INSTANTIATE_TEST_SUITE_P(
    SelectionTable, GlyphStateTest,
    ::testing::Values(
        StateCase{"EnabledSelected3D", true, true, 1, GlyphLook::kTrue3D},
        StateCase{"EnabledClear3D", true, false, 1, GlyphLook::kFalse3D},
        StateCase{"DisabledSelected3D", false, true, 1, GlyphLook::kTrue3DDisabled},
        StateCase{"DisabledClear3D", false, false, 1, GlyphLook::kFalse3DDisabled},
        StateCase{"EnabledSelectedFlat", true, true, 0, GlyphLook::kTrueFlat},
        StateCase{"EnabledClearFlat", true, false, 0, GlyphLook::kFalseFlat},
        StateCase{"DisabledSelectedFlat", false, true, 0, GlyphLook::kTrueFlatDisabled},
        StateCase{"DisabledClearFlat", false, false, 0, GlyphLook::kFalseFlatDisabled},
        StateCase{"Appearance2Is3D", true, true, 2, GlyphLook::kTrue3D},
        StateCase{"AppearanceMinus1Is3D", false, false, -1, GlyphLook::kFalse3DDisabled},
        // 65536 has no low 16 bits set: a Long, not an Integer, decides.
        StateCase{"Appearance65536Is3D", true, false, 65536, GlyphLook::kFalse3D}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrelle::radio::testing
