// LayoutFrame on the real constituents: where the caption label goes for
// each alignment and resolution, the top line through the middle of the
// caption, the gap the caption leaves, a frame narrower than its caption,
// and resizes that lay the frame out again and capture nothing.
#include <gtest/gtest.h>

#include <string>

#include "FrameFixture.h"
#include "host/controls/Label.h"
#include "host/controls/Line.h"

namespace vitrelle::frame::testing {
namespace {

struct Placing {
  int dpi;
  std::int32_t alignment;
  int width;  // twips
};

void PrintTo(const Placing& c, std::ostream* os) {
  *os << c.dpi << " dpi, alignment " << c.alignment << ", width " << c.width;
}

class PlacingTest : public ::testing::TestWithParam<Placing>, public FrameFixture {
 protected:
  PlacingTest() : FrameFixture(Options()) {}
  static host::testing::HostOptions Options() {
    host::testing::HostOptions o = Hidden();
    o.desktop.dpi = GetParam().dpi;
    return o;
  }
};

TEST_P(PlacingTest, TheCaptionGoesWhereItsAlignmentSaysAndTheTopLineBreaksForIt) {
  const Placing& c = GetParam();
  CleraFrame& frame =
      LoadFrame("Frame1", SavedFrame("Options", {{"CaptionAlignment", Variant::Long(c.alignment)}}),
                {240, 240, c.width, 2400});
  const host::Label& label = *frame.lblCaption();
  const int t = 1440 / c.dpi;
  const int w = c.width;
  int expected_left = 9 * t;
  if (c.alignment == 2)
    expected_left = static_cast<int>(host::RoundHalfEven((w - label.Width()) / 2.0));
  if (c.alignment == 4) expected_left = w - label.Width() - 10 * t;
  EXPECT_EQ(label.Left(), expected_left);
  EXPECT_EQ(label.Top(), 0);

  // The top edge runs through the middle of the caption, up to the label
  // and on from its right edge; nothing is clamped to the frame.
  const float y = static_cast<float>(label.Height() / 2);
  const host::Line& left_part = *frame.BorderLineOf(kTopL0);
  const host::Line& right_part = *frame.BorderLineOf(kTopR0);
  EXPECT_EQ(left_part.Y1(), y);
  EXPECT_EQ(left_part.X2(), static_cast<float>(label.Left()));
  EXPECT_EQ(right_part.X1(), static_cast<float>(label.Left() + label.Width()));
  EXPECT_EQ(right_part.X2(), static_cast<float>(w - t));
  EXPECT_EQ(frame.BorderLineOf(kTopL1)->Y1(), y + t);
}

INSTANTIATE_TEST_SUITE_P(Alignments, PlacingTest,
                         ::testing::Values(Placing{96, 0, 3600}, Placing{96, 1, 3600},
                                           Placing{96, 3, 3600}, Placing{96, 2, 3600},
                                           Placing{96, 4, 3600}, Placing{96, -7, 3600},
                                           Placing{120, 0, 3600}, Placing{120, 4, 3600},
                                           Placing{144, 2, 3601},
                                           // Narrower than the caption: a negative left edge.
                                           Placing{96, 2, 300}, Placing{96, 4, 300}),
                         [](const auto& info) {
                           const Placing& c = info.param;
                           return std::to_string(c.dpi) + "dpi_alignment" +
                                  (c.alignment < 0 ? "Minus" + std::to_string(-c.alignment)
                                                   : std::to_string(c.alignment)) +
                                  "_width" + std::to_string(c.width);
                         });

TEST_F(FrameTest, AtFifteenTwipsAPixelTheFiguresAreTheOnesOfTheBook) {
  // MS Sans Serif 8.25 makes a caption label 195 twips high.
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  ASSERT_EQ(frame.lblCaption()->Height(), 195);
  EXPECT_EQ(frame.BorderLineOf(kTopL0)->Y1(), 97);
  EXPECT_EQ(frame.lblCaption()->Left(), 135);
  frame.SetCaptionAlignment(4);
  EXPECT_EQ(frame.lblCaption()->Left() + frame.lblCaption()->Width(), 3600 - 150);
  frame.SetCaptionAlignment(1);
  EXPECT_EQ(frame.lblCaption()->Left(), 135);
}

TEST_F(FrameTest, ANarrowFrameLetsItsCaptionAndLinesRunPastItsEdges) {
  CleraFrame& frame =
      LoadFrame("Frame1", SavedFrame("A long caption", {{"CaptionAlignment", Variant::Long(4)}}),
                {240, 240, 600, 900});
  const host::Label& label = *frame.lblCaption();
  ASSERT_GT(label.Width(), 600);
  EXPECT_EQ(label.Left(), 600 - label.Width() - 150);
  EXPECT_LT(label.Left(), 0);
  // The left part of the top edge runs from 0 to the negative left edge.
  EXPECT_EQ(frame.BorderLineOf(kTopL1)->X1(), 0);
  EXPECT_EQ(frame.BorderLineOf(kTopL1)->X2(), static_cast<float>(label.Left()));
}

TEST_F(FrameTest, AResizeLaysTheFrameOutAgainAndCapturesNothing) {
  CleraFrame& frame =
      LoadFrame("Frame1", SavedFrame("Options", {{"CaptionAlignment", Variant::Long(4)}}));
  ShowForm();
  const host::StdPicture* captured = frame.Picture().get();
  ASSERT_NE(captured, nullptr);
  frame.Move(240, 240, 4200, 3000);
  DoEvents();
  EXPECT_EQ(frame.lblCaption()->Left() + frame.lblCaption()->Width(), 4200 - 150);
  EXPECT_EQ(frame.BorderLineOf(kBottom0)->Y1(), 3000 - 15);
  EXPECT_EQ(frame.BorderLineOf(kRight0)->X1(), 4200 - 15);
  EXPECT_EQ(frame.Picture().get(), captured) << "the resize captured again";
}

}  // namespace
}  // namespace vitrelle::frame::testing
