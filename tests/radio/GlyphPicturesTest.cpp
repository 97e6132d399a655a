// The glyph pictures against their description, pixel by pixel: the well,
// the dot, the bevel split along the diagonal, the ring and the True3D ring's
// thickening, the flat and disabled colours; the pictures made from them;
// and the greige corners of the picture Option1 starts with.
#include <gtest/gtest.h>

#include <string>

#include "GlyphFixture.h"
#include "host/runtime/HostError.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "radio/GlyphPictures.h"
#include "radio/RadioButton.h"

namespace vitrelle::radio::testing {
namespace {

constexpr char kWhite = 'W', kDarkGrey = 'D', kBlack = 'K', kLightGrey = 'L';

// --- the description's zones (row r, column c) -------------------------------

bool InWell(int r, int c) {
  return ((r == 3 || r == 9) && c >= 4 && c <= 8) || (r >= 4 && r <= 8 && c >= 3 && c <= 9);
}
bool InDot(int r, int c) { return r >= 5 && r <= 7 && c >= 5 && c <= 7; }
// Beside (above, below, left or right of) a well pixel, outside the well.
bool InRing(int r, int c) {
  return !InWell(r, c) &&
         (InWell(r - 1, c) || InWell(r + 1, c) || InWell(r, c - 1) || InWell(r, c + 1));
}
// The middle of each side, one pixel outside the ring.
bool InThickening(int r, int c) {
  return ((r == 1 || r == 11) && c >= 5 && c <= 7) || ((c == 1 || c == 11) && r >= 5 && r <= 7);
}
// Below and right of the diagonal from the bottom left to the top right.
bool OnLitSide(int r, int c) { return r + c >= 12; }

struct LookCase {
  GlyphLook look;
  bool enabled;
  bool selected;
  bool three_d;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << GlyphLookName(c.look); }

// The colour the description gives the pixel, and the zone that decides it.
char Expected(const LookCase& look, int r, int c, std::string* zone) {
  if (look.selected && InDot(r, c)) {
    *zone = "dot";
    return look.enabled ? kBlack : kDarkGrey;
  }
  if (InWell(r, c)) {
    *zone = "well";
    return look.enabled ? kWhite : kLightGrey;
  }
  if (!look.three_d) {
    *zone = "flat square";
    return look.enabled ? kBlack : kDarkGrey;
  }
  const bool lit = OnLitSide(r, c);
  if (look.enabled && (InRing(r, c) || (look.selected && InThickening(r, c)))) {
    *zone = InRing(r, c) ? "ring" : "ring thickening";
    return lit ? kLightGrey : kBlack;
  }
  *zone = lit ? "bevel, lit side" : "bevel, dark side";
  return lit ? kWhite : kDarkGrey;
}

class GlyphLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(GlyphLookTest, EveryPixelIsTheColourTheDescriptionGivesIt) {
  const LookCase& look = GetParam();
  const GlyphRows& rows = GlyphPictures::Rows(look.look);
  for (int r = 0; r < kGlyphPixels; ++r) {
    ASSERT_EQ(rows[r].size(), static_cast<size_t>(kGlyphPixels)) << "row " << r;
    for (int c = 0; c < kGlyphPixels; ++c) {
      std::string zone;
      const char expected = Expected(look, r, c, &zone);
      EXPECT_EQ(rows[r][c], expected) << "row " << r << ", column " << c << " (" << zone << ")";
    }
  }
}

TEST_P(GlyphLookTest, ThePictureMadeShowsTheRowsAndIsMadeOnce) {
  platform::Desktop desktop;
  GlyphPictures store;
  const host::StdPictureRef first = store.Picture(GetParam().look);
  ASSERT_TRUE(first);
  EXPECT_TRUE(PictureShows(*first, GlyphPictures::Rows(GetParam().look)));
  EXPECT_EQ(store.Picture(GetParam().look), first);
}

INSTANTIATE_TEST_SUITE_P(
    EightLooks, GlyphLookTest,
    ::testing::Values(LookCase{GlyphLook::kFalseFlat, true, false, false},
                      LookCase{GlyphLook::kTrueFlat, true, true, false},
                      LookCase{GlyphLook::kFalse3D, true, false, true},
                      LookCase{GlyphLook::kTrue3D, true, true, true},
                      LookCase{GlyphLook::kFalseFlatDisabled, false, false, false},
                      LookCase{GlyphLook::kTrueFlatDisabled, false, true, false},
                      LookCase{GlyphLook::kFalse3DDisabled, false, false, true},
                      LookCase{GlyphLook::kTrue3DDisabled, false, true, true}),
    [](const ::testing::TestParamInfo<LookCase>& info) {
      return std::string(GlyphLookName(info.param.look));
    });

// Greige fills exactly what the window's clip cuts from a 13-pixel glyph at
// 15 twips per pixel; the rest is the unselected 3-D look.
TEST(InitialGlyphPictureTest, GreigeCornersAroundTheUnselected3DLook) {
  platform::Desktop desktop;
  const platform::Rect box = RadioButton::ClipBox(0, 0, 195, 195, 15, 15);
  const platform::HRGN clip = platform::CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
  const GlyphRows& initial = GlyphPictures::InitialRows();
  const GlyphRows& look = GlyphPictures::Rows(GlyphLook::kFalse3D);
  int greige = 0;
  for (int r = 0; r < kGlyphPixels; ++r) {
    for (int c = 0; c < kGlyphPixels; ++c) {
      const bool cut = !platform::PtInRegion(clip, c, r);
      greige += cut ? 1 : 0;
      EXPECT_EQ(initial[r][c], cut ? 'G' : look[r][c]) << "row " << r << ", column " << c;
    }
  }
  platform::DeleteObject(clip);
  EXPECT_GT(greige, 0);
  EXPECT_EQ(GlyphPictures::Color('G'), platform::RGB(211, 211, 198));
}

TEST(GlyphColorTest, TheFourColoursAndNoOther) {
  EXPECT_EQ(GlyphPictures::Color('W'), platform::RGB(255, 255, 255));
  EXPECT_EQ(GlyphPictures::Color('D'), platform::RGB(128, 128, 128));
  EXPECT_EQ(GlyphPictures::Color('K'), platform::RGB(0, 0, 0));
  EXPECT_EQ(GlyphPictures::Color('L'), platform::RGB(192, 192, 192));
  try {
    GlyphPictures::Color('x');
    FAIL() << "an unknown letter was given a colour";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrInvalidProcedureCall);
  }
}

}  // namespace
}  // namespace vitrelle::radio::testing
