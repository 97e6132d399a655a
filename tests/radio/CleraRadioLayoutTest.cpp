// What the form shows of an option button: the vertical layout figures, the
// focus frame stopping short of a right-hand glyph, and the glyph's pixels
// inside its ellipse on a transparent option button over a picture, with
// the captured background in the cut-away corners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RadioFixture.h"
#include "host/controls/TextBox.h"
#include "host/forms/Timer.h"
#include "platform/Gdi.h"
#include "platform/Region.h"
#include "radio/GlyphPictures.h"

namespace vitrelle::radio::testing {
namespace {

Where At(const Placement& at) {
  return Where{.at = at, .in = nullptr, .index = {}, .tab_index = {}};
}

struct HeightCase {
  const char* name;
  int height;
  float font_size;
  int height_after;
  int glyph_top;
  int caption_top;
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class HeightTest : public RadioTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(HeightTest, PlacesTheGlyphAndCaptionVertically) {
  const HeightCase& c = GetParam();
  CleraRadio& radio = Load("Radio1", Saved("Caption", {{"FontSize", Variant::Single(c.font_size)}}),
                           At({240, 240, 1680, 600}));
  Ext(radio).Set("Height", Variant::Long(c.height));
  EXPECT_EQ(radio.Height(), c.height_after);
  EXPECT_EQ(radio.RadioButton1()->Top(), c.glyph_top);
  EXPECT_EQ(radio.lblCaption()->Top(), c.caption_top);
}

INSTANTIATE_TEST_SUITE_P(Layout, HeightTest,
                         ::testing::Values(
                             // (255 - 195) / 2 - 15 = 15 is raised to 30.
                             HeightCase{"TooLowGrowsTo255", 200, 8.25f, 255, 30, 30},
                             // 187.5 rounds to 188; the glyph's 202.5 to the host's whole 202.
                             HeightCase{"Height600", 600, 8.25f, 600, 202, 188},
                             // A caption taller than the control goes to the top.
                             HeightCase{"TallCaptionAtTop", 300, 24.0f, 300, 52, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pixels of one row of the form's screen, from left up to right.
std::vector<platform::COLORREF> Row(RadioTest& t, int y, int left, int right) {
  std::vector<platform::COLORREF> out;
  for (int x = left; x < right; ++x) out.push_back(t.Pixel(x, y));
  return out;
}

TEST_F(RadioTest, TheFocusFrameStopsThirtyTwipsShortOfARightHandGlyph) {
  CleraRadio& radio =
      Load("Radio1",
           Saved("A caption far wider than the space left of the glyph",
                 {{"BackStyle", Variant::Integer(1)}, {"Alignment", Variant::Long(1)}}),
           At({240, 240, 1680, 600}));
  auto& text = Intrinsic<host::TextBox>("Text1", At({240, 1200, 1200, 300}));
  ShowForm();
  text.SetFocus();
  DoEvents();
  // The frame's right edge is 30 twips (2 pixels) left of the glyph. The
  // caption label covers the frame between its top and bottom lines, so the
  // row of the top line shows where the frame stops: its last dash and the
  // start of the right edge, then nothing up to the glyph and beyond it.
  const platform::Rect area = RectOnForm(radio);
  const platform::Rect glyph = RectOnForm(*radio.RadioButton1());
  const platform::Rect caption = RectOnForm(*radio.lblCaption());
  ASSERT_EQ(glyph.left - area.left, (1680 - 195) / 15);
  ASSERT_LT(glyph.left, caption.right) << "the caption must reach past the glyph";
  const int edge = glyph.left - 2;
  const int y1 = caption.top - 1;
  const auto before = Row(*this, y1, edge - 1, area.right - 1);
  radio.RadioButton1()->SetFocus();
  DoEvents();
  const auto after = Row(*this, y1, edge - 1, area.right - 1);
  EXPECT_EQ(after[0], platform::COLORREF{0}) << "the top line's last dash";
  EXPECT_EQ(after[1], platform::COLORREF{0}) << "the right edge";
  for (size_t i = 2; i < after.size(); ++i) {
    EXPECT_EQ(after[i], before[i]) << "drawn at " << edge - 1 + static_cast<int>(i) - area.left;
  }
  // Losing the focus erases it.
  text.SetFocus();
  DoEvents();
  EXPECT_EQ(Row(*this, y1, edge - 1, area.right - 1), before);
}

struct LookCase {
  const char* name;
  std::int32_t appearance;
  bool enabled;
  GlyphLook look;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class LookTest : public RadioTest, public ::testing::WithParamInterface<LookCase> {};

// Transparent, alone on the form and first in tab order: the first Timer1
// tick focuses and selects it.
TEST_P(LookTest, TheGlyphShowsItsLookInsideTheEllipseOverTheCapturedPicture) {
  const LookCase& c = GetParam();
  CleraRadio& radio = Load("Radio1", Saved("Transparent"), At({240, 240, 1680, 600}));
  ShowForm();
  Advance(1000);
  ASSERT_TRUE(radio.Value());
  Ext(radio).Set("Appearance", Variant::Long(c.appearance));
  Ext(radio).Set("Enabled", Variant::Boolean(c.enabled));
  DoEvents();

  const GlyphRows& rows = GlyphPictures::Rows(c.look);
  const platform::Rect g = RectOnForm(*radio.RadioButton1());
  ASSERT_EQ(g.Width(), kGlyphPixels);
  const platform::HRGN region = platform::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(platform::GetWindowRgn(radio.RadioButton1()->hWnd(), region), platform::ERROR);
  int kept = 0, cut = 0;
  for (int y = 0; y < kGlyphPixels; ++y) {
    for (int x = 0; x < kGlyphPixels; ++x) {
      const bool inside = platform::PtInRegion(region, x, y);
      (inside ? kept : cut) += 1;
      const platform::COLORREF expected =
          inside ? GlyphPictures::Color(rows[y][x]) : background().ColorAt(g.left + x, g.top + y);
      EXPECT_EQ(Pixel(g.left + x, g.top + y), expected)
          << "glyph pixel " << x << "," << y << (inside ? " (inside)" : " (cut away)");
    }
  }
  platform::DeleteObject(region);
  EXPECT_GT(kept, 100);
  EXPECT_GT(cut, 20);
}

INSTANTIATE_TEST_SUITE_P(Looks, LookTest,
                         ::testing::Values(LookCase{"Selected3D", 1, true, GlyphLook::kTrue3D},
                                           LookCase{"SelectedFlat", 0, true, GlyphLook::kTrueFlat},
                                           LookCase{"Selected3DDisabled", 1, false,
                                                    GlyphLook::kTrue3DDisabled}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrelle::radio::testing
