// What the screen shows of a frame: the etched border as a one-pixel shadow
// line with a one-pixel highlight line inside it on the top and left (and
// the other way round on the bottom and right), broken by the caption; the
// single black or grey line; at 120 dots per inch still one pixel; and,
// transparent on a picture, the picture's exact pixels everywhere inside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "host/controls/Label.h"

namespace vitrelle::frame::testing {
namespace {

enum class Shows { kShadow, kHighlight, kBlack, kPicture };

struct Point {
  const char* where;
  int x, y;  // pixels of the frame; negative counts from the right or bottom edge
  Shows shows;
};

struct Look {
  const char* name;
  int dpi;
  Entries properties;
  std::vector<Point> points;
};

void PrintTo(const Look& c, std::ostream* os) { *os << c.name; }

class BorderPixelsTest : public ::testing::TestWithParam<Look>, public FrameFixture {
 protected:
  BorderPixelsTest() : FrameFixture(Options()) {}
  static host::testing::HostOptions Options() {
    host::testing::HostOptions o = Hidden();
    o.desktop.dpi = GetParam().dpi;
    return o;
  }
};

// 3600 x 2400 twips: 240 x 160 pixels at 96 dpi (the top line in row 6),
// 300 x 200 at 120 dpi (row 8). The caption starts nine pixels in.
TEST_P(BorderPixelsTest, TheBorderIsOnePixelLinesBrokenByTheCaption) {
  const Look& look = GetParam();
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options", look.properties));
  ShowForm();
  const platform::Rect r = RectOnForm(frame);
  const platform::COLORREF shadow = SysColor(platform::COLOR_BTNSHADOW);
  const platform::COLORREF highlight = SysColor(platform::COLOR_BTNHIGHLIGHT);
  for (const Point& p : look.points) {
    SCOPED_TRACE(p.where);
    const int x = p.x < 0 ? r.Width() + p.x : p.x;
    const int y = p.y < 0 ? r.Height() + p.y : p.y;
    platform::COLORREF expected = background().ColorAt(r.left + x, r.top + y);
    switch (p.shows) {
      case Shows::kShadow:
        expected = shadow;
        break;
      case Shows::kHighlight:
        expected = highlight;
        break;
      case Shows::kBlack:
        expected = platform::RGB(0, 0, 0);
        break;
      case Shows::kPicture:
        break;
    }
    EXPECT_EQ(PixelIn(frame, x, y), expected) << "at " << x << "," << y;
  }
}

const Look kLooks[] = {
    {"Etched96",
     96,
     {},
     {
         {"left edge, outside", 0, 80, Shows::kShadow},
         {"left edge, inside", 1, 80, Shows::kHighlight},
         {"left edge, beyond", 2, 80, Shows::kPicture},
         {"top edge, left of the caption", 4, 6, Shows::kShadow},
         {"top edge under it", 4, 7, Shows::kHighlight},
         {"above the top edge", 4, 5, Shows::kPicture},
         {"below the top edge", 4, 8, Shows::kPicture},
         {"the caption's leading space", 10, 6, Shows::kPicture},
         {"top edge, right of the caption", 200, 6, Shows::kShadow},
         {"top edge under it, right", 200, 7, Shows::kHighlight},
         {"right edge, inside", -2, 80, Shows::kShadow},
         {"right edge, outside", -1, 80, Shows::kHighlight},
         {"bottom edge, inside", 120, -2, Shows::kShadow},
         {"bottom edge, outside", 120, -1, Shows::kHighlight},
         {"above the bottom edge", 120, -3, Shows::kPicture},
         {"top-left corner", 0, 6, Shows::kShadow},
         {"the left edge below the top highlight", 0, 7, Shows::kShadow},
         {"bottom-right corner", -1, -1, Shows::kHighlight},
     }},
    {"Flat96",
     96,
     {{"Appearance", Variant::Long(0)}},
     {
         {"left edge", 0, 80, Shows::kBlack},
         {"inside the left edge", 1, 80, Shows::kPicture},
         {"top edge", 4, 6, Shows::kBlack},
         {"under the top edge", 4, 7, Shows::kPicture},
         {"the caption's leading space", 10, 6, Shows::kPicture},
         {"right edge", -1, 80, Shows::kBlack},
         {"inside the right edge", -2, 80, Shows::kPicture},
         {"bottom edge", 120, -1, Shows::kBlack},
     }},
    {"Disabled96",
     96,
     {{"Enabled", Variant::Boolean(false)}},
     {
         // The grey of a disabled frame is the shadow's grey; no highlight.
         {"left edge", 0, 80, Shows::kShadow},
         {"inside the left edge", 1, 80, Shows::kPicture},
         {"top edge", 4, 6, Shows::kShadow},
         {"under the top edge", 4, 7, Shows::kPicture},
         {"bottom edge", 120, -1, Shows::kShadow},
     }},
    {"Etched120",
     120,
     {},
     {
         {"left edge, outside", 0, 100, Shows::kShadow},
         {"left edge, inside", 1, 100, Shows::kHighlight},
         {"left edge, beyond", 2, 100, Shows::kPicture},
         {"right edge, outside", -1, 100, Shows::kHighlight},
         {"right edge, inside", -2, 100, Shows::kShadow},
         {"right edge, beyond", -3, 100, Shows::kPicture},
     }},
    {"NoBorder96",
     96,
     {{"BorderStyle", Variant::Long(0)}},
     {
         {"left edge", 0, 80, Shows::kPicture},
         {"top edge", 4, 6, Shows::kPicture},
         {"bottom edge", 120, -1, Shows::kPicture},
     }},
};

INSTANTIATE_TEST_SUITE_P(Looks, BorderPixelsTest, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, OnAPictureTheInsideShowsThePicturesExactPixels) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  ShowForm();
  const platform::Rect r = RectOnForm(frame);
  // Everything but the border and the caption's text.
  const platform::Rect caption = RectOnForm(*frame.lblCaption());
  const platform::Rect inside = platform::Rect::FromXYWH(r.left + 2, caption.bottom, r.Width() - 4,
                                                         r.bottom - caption.bottom - 2);
  EXPECT_EQ(Mismatches(inside, {}).size(), 0u);
  EXPECT_EQ(Mismatches(platform::Rect::FromXYWH(r.left, r.top, r.Width(), 6), {caption}).size(), 0u)
      << "above the top edge";
}

}  // namespace
}  // namespace vitrelle::frame::testing
