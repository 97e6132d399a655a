// What a check box shows on the form: a transparent one the form's picture,
// pixel for pixel, everywhere but its box, its caption and its focus
// rectangle; an opaque one its BackColor there.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CheckFixture.h"
#include "core/FocusRectangle.h"
#include "host/controls/CheckBox.h"
#include "host/controls/Label.h"
#include "platform/Screen.h"

namespace vitrelle::check::testing {
namespace {

using host::Variant;

struct PixelCase {
  const char* name;
  platform::ColorDepth depth;
  Placement at;
  Entries saved;
  // The focus rectangle in twips of the control; none when the control
  // does not get the focus.
  std::optional<core::TwipRect> focus;
  // The colour shown outside the parts; none for the form's picture.
  std::optional<platform::OLE_COLOR> back_color = std::nullopt;
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

HostOptions WithDepth(platform::ColorDepth depth) {
  HostOptions options = Hidden();
  options.desktop.depth = depth;
  return options;
}

class PixelTest : public ::testing::TestWithParam<PixelCase>, public CheckFixture {
 protected:
  PixelTest() : CheckFixture(WithDepth(GetParam().depth)) {}

  // The background as the screen shows it (on a palette display, each
  // colour mapped to the palette).
  platform::COLORREF Shown(int x, int y) {
    if (GetParam().depth == platform::ColorDepth::k32) return background().ColorAt(x, y);
    return platform::PixelToColorref(
        desktop().screen().NearestPaletteColor(background().At(x, y) & 0x00FFFFFFu));
  }
};

TEST_P(PixelTest, OutsideItsPartsTheControlShowsThePictureOrItsColour) {
  const PixelCase& c = GetParam();
  CleraCheck& check = Load("Check1", Saved("Label1", c.saved), c.at);
  ShowForm();
  Advance(500);  // both captures done, the focus given

  const platform::Rect area = RectOnForm(check);
  std::vector<platform::Rect> parts{RectOnForm(*check.Check1()), RectOnForm(*check.lblCaption())};
  if (c.focus) {
    // One-pixel rows and columns the dots are drawn on.
    const int x1 = area.left + c.focus->x1 / 15, x2 = area.left + c.focus->x2 / 15;
    const int y1 = area.top + c.focus->y1 / 15, y2 = area.top + c.focus->y2 / 15;
    parts.push_back({x1, y1, x2 + 1, y1 + 1});
    parts.push_back({x1, y2, x2 + 1, y2 + 1});
    parts.push_back({x1, y1, x1 + 1, y2 + 1});
    parts.push_back({x2, y1, x2 + 1, y2 + 1});
  }
  const platform::COLORREF colour =
      c.back_color ? form().ResolveColor(*c.back_color) : platform::RGB(0, 0, 0);
  int compared = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      bool in_part = false;
      for (const platform::Rect& p : parts) in_part = in_part || p.Contains({x, y});
      if (in_part) continue;
      ++compared;
      ASSERT_EQ(Pixel(x, y), c.back_color ? colour : Shown(x, y)) << "at " << x << "," << y;
    }
  }
  // Most of the control is background: a layout that covered it with parts
  // would leave nothing to compare.
  EXPECT_GT(compared, area.Width() * area.Height() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PixelTest,
    ::testing::Values(
        PixelCase{
            "LeftAligned", platform::ColorDepth::k32, {}, {}, core::TwipRect{240, 15, 855, 225}},
        PixelCase{"RightAligned",
                  platform::ColorDepth::k32,
                  {},
                  {{"Alignment", Variant::Integer(1)}},
                  core::TwipRect{0, 15, 615, 225}},
        PixelCase{"Tall",
                  platform::ColorDepth::k32,
                  {240, 240, 1680, 915},
                  {},
                  core::TwipRect{240, 330, 855, 540}},
        PixelCase{"ElsewhereOnTheForm",
                  platform::ColorDepth::k32,
                  {2415, 1935, 2100, 375},
                  {},
                  core::TwipRect{240, 60, 855, 270}},
        PixelCase{"DisabledAndChecked",
                  platform::ColorDepth::k32,
                  {},
                  {{"Enabled", Variant::Boolean(false)}, {"value", Variant::Integer(1)}},
                  std::nullopt},
        PixelCase{"OnAPaletteDisplay",
                  platform::ColorDepth::k8,
                  {},
                  {},
                  core::TwipRect{240, 15, 855, 225}},
        PixelCase{"OpaqueButtonFace",
                  platform::ColorDepth::k32,
                  {},
                  {{"BackStyle", Variant::Integer(1)}},
                  core::TwipRect{240, 15, 855, 225},
                  0x8000000Fu},
        PixelCase{"OpaqueOwnColour",
                  platform::ColorDepth::k32,
                  {},
                  {{"BackStyle", Variant::Integer(1)}, {"BackColor", Variant::Long(0x0030C810)}},
                  core::TwipRect{240, 15, 855, 225},
                  0x0030C810u}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrelle::check::testing
