// Underlined and struck text clipped to a box narrower than the text, as a
// word-wrapped label draws its caption: every alignment, every resolution.
// The strokes are filled into a mask the size of what shows, so this is where
// a stroke wider than the mask would write outside it. Such a write happens
// inside pixman, which the sanitizers do not see: CTest also runs this suite
// under valgrind (platform_clipped_text_valgrind).
#include <string>
#include <vector>

#include "PinnedFont.h"
#include "PlatformFixture.h"
#include "platform/Font.h"
#include "platform/TextRenderer.h"

namespace vitrelle::testing {
namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);
// The label: 600 twips wide; "Underlined" is wider than that at every
// resolution, "caption" at all but 144 dpi.
constexpr int kLabelTwips = 600;
const std::vector<std::string> kWords = {"Underlined", "caption"};

enum class Align { kLeft, kRight, kCenter };
enum class Decoration { kUnderline, kStrikethrough, kBoth };

struct ClipCase {
  int dpi;
  Align align;
  Decoration decoration;
};

std::string Name(const ::testing::TestParamInfo<ClipCase>& info) {
  const ClipCase& c = info.param;
  const char* align[] = {"Left", "Right", "Center"};
  const char* decoration[] = {"Underline", "Strikethrough", "Both"};
  return std::to_string(c.dpi) + "dpi" + align[static_cast<int>(c.align)] +
         decoration[static_cast<int>(c.decoration)];
}

std::vector<ClipCase> AllCases() {
  std::vector<ClipCase> cases;
  for (int dpi : {96, 120, 144})
    for (Align align : {Align::kLeft, Align::kRight, Align::kCenter})
      for (Decoration d : {Decoration::kUnderline, Decoration::kStrikethrough, Decoration::kBoth})
        cases.push_back({dpi, align, d});
  return cases;
}

class ClippedDecorationTest : public PlatformTest, public ::testing::WithParamInterface<ClipCase> {
 protected:
  ClippedDecorationTest() : PlatformTest({640, 480, ColorDepth::k32, GetParam().dpi}) {
    desktop().text().PinFace(test_support::kPinnedFont, test_support::kPinnedBoldFont);
    dc_ = CreateCompatibleDC(0);
    const int label_width = kLabelTwips / desktop().screen().TwipsPerPixel();
    // The label sits in the middle of a bitmap three times as wide, so that
    // whatever leaks past its sides lands on pixels the test reads.
    label_ = Rect::FromXYWH(label_width, 4, label_width, 60);
    width_ = 3 * label_width;
    bmp_ = CreateCompatibleBitmap(dc_, width_, kHeight);
    old_ = SelectObject(dc_, bmp_);
    FillSolidRect(dc_, {0, 0, width_, kHeight}, kPaper);
  }
  ~ClippedDecorationTest() override {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bmp_);
  }

  static FontDesc Font(Decoration d) {
    FontDesc desc;
    desc.name = "MS Sans Serif";
    desc.size = 8.25;
    desc.underline = d != Decoration::kStrikethrough;
    desc.strikethrough = d != Decoration::kUnderline;
    return desc;
  }

  int LineLeft(Align align, int text_width) const {
    switch (align) {
      case Align::kLeft:
        return label_.left;
      case Align::kRight:
        return label_.right - text_width;
      case Align::kCenter:
        break;
    }
    return label_.left + (label_.Width() - text_width) / 2;
  }

  static constexpr int kHeight = 72;
  HDC dc_ = 0;
  HBITMAP bmp_ = 0;
  HGDIOBJ old_ = 0;
  Rect label_;
  int width_ = 0;
};

TEST_P(ClippedDecorationTest, StrokesCrossTheLabelAndStopAtItsEdges) {
  const ClipCase& c = GetParam();
  const FontDesc font = Font(c.decoration);
  ASSERT_NE(IntersectClipRect(dc_, label_.left, label_.top, label_.right, label_.bottom), ERROR);
  struct Stroke {
    int top;
    int left, right;  // the stroke's pixels inside the label
  };
  std::vector<Stroke> strokes;
  int y = label_.top;
  int overflowing = 0;
  for (const std::string& word : kWords) {
    const TextMetrics m = desktop().text().Measure(font, word);
    overflowing += m.width > label_.Width();
    const int x = LineLeft(c.align, m.width);
    ASSERT_TRUE(DrawTextDesc(dc_, x, y, word, font, kInk));
    const int left = std::max(x, label_.left), right = std::min(x + m.width, label_.right);
    if (font.underline) {
      for (int row = 0; row < m.underline_thickness; ++row)
        strokes.push_back({y + m.underline_top + row, left, right});
    }
    if (font.strikethrough) {
      for (int row = 0; row < m.strike_thickness; ++row)
        strokes.push_back({y + m.strike_top + row, left, right});
    }
    y += m.line_height;
  }
  ASSERT_GT(overflowing, 0) << "a word must overflow the label";

  for (const Stroke& s : strokes) {
    ASSERT_LT(s.left, s.right);
    for (int x = s.left; x < s.right; ++x)
      ASSERT_EQ(GetPixel(dc_, x, s.top), kInk) << "stroke row " << s.top << " at x " << x;
  }
  for (int py = 0; py < kHeight; ++py) {
    for (int px = 0; px < width_; ++px) {
      if (label_.Contains({px, py})) continue;
      ASSERT_EQ(GetPixel(dc_, px, py), kPaper) << "outside the label at " << px << "," << py;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AlignmentsAndResolutions, ClippedDecorationTest,
                         ::testing::ValuesIn(AllCases()), Name);

}  // namespace
}  // namespace vitrelle::testing
