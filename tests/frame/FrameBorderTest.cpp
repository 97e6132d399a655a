// The figures of the frame's border and caption, as pure computations: the
// pixel step and margin, the caption's left edge for every alignment, the
// top line, and the ten lines in each state the border can be drawn in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/FrameBorder.h"
#include "host/runtime/HostError.h"

namespace vitrelle::frame {
namespace {

TEST(FrameBorderTest, PixelStepAndMarginFollowTheTwipsPerPixel) {
  struct Case {
    int twips_per_pixel;
    std::int16_t t;
    std::int16_t m;
  };
  // 96, 120, 144 and 72 dots per inch.
  for (const Case& c :
       {Case{15, 15, 135}, Case{12, 12, 108}, Case{10, 10, 90}, Case{20, 20, 180}}) {
    SCOPED_TRACE(c.twips_per_pixel);
    const std::int16_t t = FrameBorder::PixelStep(c.twips_per_pixel);
    EXPECT_EQ(t, c.t);
    EXPECT_EQ(FrameBorder::CaptionMargin(t), c.m);
  }
}

TEST(FrameBorderTest, StepsBeyondSixteenBitsOverflow) {
  try {
    FrameBorder::PixelStep(40000);
    FAIL() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrOverflow);
  }
  // 9 x 3641 is past 32767.
  EXPECT_EQ(FrameBorder::CaptionMargin(3640), 32760);
  EXPECT_THROW(FrameBorder::CaptionMargin(3641), host::HostError);
}

TEST(FrameBorderTest, TopLineIsHalfTheRoundedCaptionHeight) {
  struct Case {
    double height;
    std::int32_t y;
  };
  for (const Case& c : {Case{195, 97}, Case{196, 98}, Case{194.5, 97}, Case{195.5, 98}, Case{0, 0},
                        Case{1, 0}, Case{405, 202}}) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(FrameBorder::TopLine(c.height), c.y);
  }
}

TEST(FrameBorderTest, CaptionLeftForEachAlignment) {
  struct Case {
    std::int32_t alignment;
    float width, label_width;
    std::int16_t t;
    float left;
  };
  const std::vector<Case> cases = {
      // Every value but 2 and 4 is left: m from the left edge.
      {0, 3600, 600, 15, 135},
      {1, 3600, 600, 15, 135},
      {3, 3600, 600, 15, 135},
      {-1, 3600, 600, 15, 135},
      {5, 3600, 600, 15, 135},
      {0, 3600, 600, 12, 108},
      // Centred, not rounded.
      {2, 3600, 571, 15, 1514.5f},
      // Right: the caption ends ten pixels inside the right edge.
      {4, 3600, 600, 15, 3600 - 150 - 600},
      {4, 3600, 600, 12, 3600 - 120 - 600},
      // Narrower than the caption: negative, not clamped.
      {2, 300, 600, 15, -150},
      {4, 300, 600, 15, -450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("alignment " + std::to_string(c.alignment) + " width " + std::to_string(c.width) +
                 " t " + std::to_string(c.t));
    EXPECT_FLOAT_EQ(FrameBorder::CaptionLeft(c.alignment, c.width, c.label_width, c.t), c.left);
  }
}

// The frame of the figures: 3600 x 2400 twips at 15 twips a pixel, a caption
// label 195 high (so y is 97) moved to 135 and 600 wide.
BorderBox Box() {
  return {
      .width = 3600, .height = 2400, .t = 15, .y = 97, .caption_left = 135, .caption_width = 600};
}

struct Expected {
  BorderLine line;
  platform::OLE_COLOR color;
  LineEnds ends;
};

std::string Name(BorderLine line) {
  static const char* const kNames[] = {"linTopL(0)",   "linTopL(1)",  "linTopR(0)",  "linTopR(1)",
                                       "linLeft(0)",   "linLeft(1)",  "linRight(0)", "linRight(1)",
                                       "linBottom(0)", "linBottom(1)"};
  return kNames[line];
}

void ExpectDrawn(const BorderLines& lines, const std::vector<Expected>& drawn) {
  std::vector<bool> listed(kBorderLineCount, false);
  for (const Expected& e : drawn) {
    SCOPED_TRACE(Name(e.line));
    listed[e.line] = true;
    const LineSetting& s = lines[e.line];
    EXPECT_TRUE(s.visible);
    ASSERT_TRUE(s.color.has_value());
    EXPECT_EQ(*s.color, e.color);
    ASSERT_TRUE(s.ends.has_value());
    EXPECT_EQ(*s.ends, e.ends) << s.ends->x1 << "," << s.ends->y1 << " - " << s.ends->x2 << ","
                               << s.ends->y2;
  }
  // The lines not drawn are hidden and keep what they had.
  for (int i = 0; i < kBorderLineCount; ++i) {
    if (listed[i]) continue;
    SCOPED_TRACE(Name(static_cast<BorderLine>(i)));
    EXPECT_FALSE(lines[i].visible);
    EXPECT_FALSE(lines[i].color.has_value());
    EXPECT_FALSE(lines[i].ends.has_value());
  }
}

TEST(FrameBorderTest, EtchedBorderIsTheShadowRectangleWithTheHighlightOnePixelInside) {
  ExpectDrawn(FrameBorder::Lines({.appearance = 1}, Box()),
              {
                  {kTopL0, kShadow, {0, 97, 135, 97}},
                  {kTopL1, kHighlight, {0, 112, 135, 112}},
                  {kTopR0, kShadow, {735, 97, 3585, 97}},
                  {kTopR1, kHighlight, {735, 112, 3570, 112}},
                  {kLeft0, kShadow, {0, 97, 0, 2385}},
                  {kLeft1, kHighlight, {15, 112, 15, 2400}},
                  {kBottom0, kHighlight, {0, 2385, 3600, 2385}},
                  {kBottom1, kShadow, {0, 2370, 3585, 2370}},
                  {kRight0, kHighlight, {3585, 112, 3585, 2385}},
                  {kRight1, kShadow, {3570, 97, 3570, 2400}},
              });
}

// The single-line border, in the colour given.
std::vector<Expected> Single(platform::OLE_COLOR color, float gap_end = 735) {
  return {
      {kTopL1, color, {0, 97, 135, 97}},        {kTopR1, color, {gap_end, 97, 3600, 97}},
      {kLeft0, color, {0, 97, 0, 2400}},        {kBottom1, color, {0, 2385, 3600, 2385}},
      {kRight0, color, {3585, 97, 3585, 2400}},
  };
}

TEST(FrameBorderTest, FlatBorderIsOneBlackLineSet) {
  for (std::int32_t appearance : {0, 2, -1}) {
    SCOPED_TRACE(appearance);
    ExpectDrawn(FrameBorder::Lines({.appearance = appearance}, Box()), Single(kBlack));
  }
}

TEST(FrameBorderTest, DisabledBorderIsOneGreyLineSetWhateverTheAppearance) {
  for (std::int32_t appearance : {0, 1}) {
    SCOPED_TRACE(appearance);
    ExpectDrawn(FrameBorder::Lines({.enabled = false, .appearance = appearance}, Box()),
                Single(kGrey));
  }
}

TEST(FrameBorderTest, NoBorderHidesEveryLineAndSetsNothing) {
  for (std::int32_t style : {0, 2, -1}) {
    for (bool enabled : {true, false}) {
      SCOPED_TRACE("style " + std::to_string(style) + (enabled ? " enabled" : " disabled"));
      ExpectDrawn(FrameBorder::Lines({.border_style = style, .enabled = enabled}, Box()), {});
    }
  }
}

TEST(FrameBorderTest, AnEmptyCaptionClosesTheGapInTheTopEdge) {
  const BorderLines etched = FrameBorder::Lines({.caption_empty = true}, Box());
  EXPECT_EQ(*etched[kTopL0].ends, (LineEnds{0, 97, 735, 97}));
  EXPECT_EQ(*etched[kTopL1].ends, (LineEnds{0, 112, 735, 112}));
  EXPECT_EQ(etched[kTopR0].ends->x1, 735);

  // Flat and disabled close the one line they draw; the etched set is left
  // as it was.
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "flat" : "disabled");
    const BorderLines single =
        FrameBorder::Lines({.enabled = enabled, .appearance = 0, .caption_empty = true}, Box());
    std::vector<Expected> drawn = Single(enabled ? kBlack : kGrey);
    drawn[0].ends.x2 = 735;
    ExpectDrawn(single, drawn);
  }
}

TEST(FrameBorderTest, AFrameNarrowerThanItsCaptionIsNotClamped) {
  // A right-aligned caption 600 wide on a frame 300 wide: the caption
  // starts at -450 and the left part of the top edge runs right to left.
  BorderBox box = Box();
  box.width = 300;
  box.caption_left = FrameBorder::CaptionLeft(4, 300, 600, 15);
  const BorderLines lines = FrameBorder::Lines({}, box);
  EXPECT_EQ(*lines[kTopL0].ends, (LineEnds{0, 97, -450, 97}));
  EXPECT_EQ(*lines[kTopR0].ends, (LineEnds{150, 97, 285, 97}));
  EXPECT_EQ(*lines[kTopR1].ends, (LineEnds{150, 112, 270, 112}));

  box.caption_left = FrameBorder::CaptionLeft(2, 300, 600, 15);
  const BorderLines centred = FrameBorder::Lines({.appearance = 0}, box);
  EXPECT_EQ(*centred[kTopL1].ends, (LineEnds{0, 97, -150, 97}));
  EXPECT_EQ(*centred[kTopR1].ends, (LineEnds{450, 97, 300, 97}));
}

}  // namespace
}  // namespace vitrelle::frame
