// Where a slider's parts sit on the control as it is sized and its range
// changes: the fixed height, the track lines and the border following the
// width, the scale and track end, and the thumb that only a Value write or
// the mouse moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SliderFixture.h"
#include "host/controls/Line.h"
#include "host/controls/Shape.h"

namespace vitrelle::slider::testing {
namespace {

struct FigureCase {
  const char* name;
  int width;
  Entries saved;
  float scale;
  std::int32_t track_end;
  int thumb_left;
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

class FigureTest : public SliderTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(FigureTest, ScaleTrackEndAndThumbOfALoadedSlider) {
  const FigureCase& c = GetParam();
  CleraSlider& s = Load("Slider1", Bag(c.saved), {240, 240, c.width, 285});
  EXPECT_EQ(s.TwipsPerUnit(), c.scale);
  EXPECT_EQ(s.TrackEnd(), c.track_end);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.LineMiddle(i)->X1(), 90.0f);
    EXPECT_EQ(s.LineMiddle(i)->X2(), static_cast<float>(c.track_end)) << i;
  }
  EXPECT_EQ(s.Picture1()->Left(), c.thumb_left);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, FigureTest,
    ::testing::Values(
        FigureCase{"DesignedAtMiddle", 1680, {{"Value", Long(50)}}, 15.0f, 1590, 795},
        FigureCase{"DesignedAtMax", 1680, {{"Value", Long(100)}}, 15.0f, 1590, 1545},
        FigureCase{"SevenSteps", 300, {{"Max", Long(7)}, {"Value", Long(7)}}, 17.142857f, 209, 165},
        FigureCase{"Narrow", 150, {{"Value", Long(10)}}, 1.0f, 60, 55},
        // An empty range: the scale is never set, every value puts the thumb
        // at 45, the track ends where the resize put it.
        FigureCase{"EmptyRange",
                   1680,
                   {{"Max", Long(5)}, {"Min", Long(5)}, {"Value", Long(5)}},
                   15.0f,
                   1590,
                   45},
        // Loaded as saved: Max below Min falls back to a scale of 1.
        FigureCase{"ReversedRange",
                   1680,
                   {{"Max", Long(10)}, {"Min", Long(20)}, {"Value", Long(50)}},
                   1.0f,
                   1590,
                   75},
        FigureCase{"AboveMax", 1680, {{"Max", Long(50)}, {"Value", Long(80)}}, 30.0f, 1590, 2445}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliderTest, AnEmptyRangeLoadedBeforeAnyScaleKeepsTheScaleAtZero) {
  // Made and loaded before the form gives it a size: no scale was ever
  // computed, so every value puts the thumb at 45.
  CleraSliderRef s = CleraSlider::Create();
  s->SetName("Slider1");
  form().AddControl(s);
  host::PropertyBag bag = Bag({{"Max", Long(5)}, {"Min", Long(5)}, {"Value", Long(5)}});
  s->ReadProperties(bag);
  s->Move(240, 240, 1680, 285);
  EXPECT_EQ(s->TwipsPerUnit(), 0.0f);
  EXPECT_EQ(s->TrackEnd(), 1590);
  Ext(*s).Set("Value", Long(5));
  EXPECT_EQ(s->Picture1()->Left(), 45);
}

TEST_F(SliderTest, TheHeightIsAlways285) {
  CleraSlider& s = Load("Slider1", Bag(), {240, 240, 1680, 900});
  EXPECT_EQ(s.Height(), 285);
  Ext(s).Set("Height", Long(30));
  EXPECT_EQ(s.Height(), 285);
  EXPECT_EQ(s.PixelRect().Height(), 19);
}

TEST_F(SliderTest, TheGrooveAndTheBorderAreWhereTheyBelong) {
  CleraSlider& s = Load("Slider1", Bag(), {240, 240, 2400, 285});
  const std::vector<std::pair<float, platform::OLE_COLOR>> groove{
      {135, 0x80000008u}, {120, 0x404040u}, {150, 0xC0C0C0u}, {105, 0x808080u}, {165, 0xE0E0E0u}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const host::Line& line = *s.LineMiddle(i);
    EXPECT_EQ(line.Name(), "LineMiddle");
    EXPECT_EQ(line.Index(), i);
    EXPECT_EQ(line.Y1(), groove[i].first);
    EXPECT_EQ(line.Y2(), groove[i].first);
    EXPECT_EQ(line.BorderColor(), groove[i].second);
    EXPECT_EQ(line.BorderWidth(), 1);
  }
  struct End {
    const host::Line* line;
    float x1, y1, x2, y2;
  };
  for (const End& e : {End{s.LineTop(), 0, 0, 2400, 0}, End{s.LineBottom(), 0, 270, 2400, 285},
                       End{s.LineLeft(), 0, 0, 0, 285}, End{s.LineRight(), 2385, 0, 2400, 285}}) {
    SCOPED_TRACE(e.line->Name());
    EXPECT_EQ(e.line->X1(), e.x1);
    EXPECT_EQ(e.line->Y1(), e.y1);
    EXPECT_EQ(e.line->X2(), e.x2);
    EXPECT_EQ(e.line->Y2(), e.y2);
    EXPECT_EQ(e.line->BorderWidth(), 2);
    EXPECT_EQ(e.line->BorderColor(), 0x80000008u);
    EXPECT_FALSE(e.line->Visible());
  }
  const host::Shape& thumb = *s.Picture1();
  EXPECT_EQ(thumb.Top(), 45);
  EXPECT_EQ(thumb.Width(), 90);
  EXPECT_EQ(thumb.Height(), 195);
  EXPECT_EQ(thumb.FillStyle(), 0);
  EXPECT_EQ(thumb.BorderStyle(), 1);
  EXPECT_EQ(thumb.BorderColor(), 0x80000008u);
}

TEST_F(SliderTest, WideningLeavesTheThumbUntilValueIsWrittenAgain) {
  CleraSlider& s = Load("Slider1", Bag({{"Value", Long(100)}}));
  ASSERT_EQ(s.Picture1()->Left(), 1545);
  Ext(s).Set("Width", Long(3000));
  EXPECT_EQ(s.TrackEnd(), 2910);
  EXPECT_EQ(s.TwipsPerUnit(), 28.2f);
  EXPECT_EQ(s.Picture1()->Left(), 1545);
  EXPECT_EQ(s.LineRight()->X1(), 2985.0f);
  Ext(s).Set("Value", Long(100));
  EXPECT_EQ(s.Picture1()->Left(), 2865);
}

TEST_F(SliderTest, AnEmptyRangeWrittenKeepsTheScaleAndTheTrackEnd) {
  CleraSlider& s = Load("Slider1", Bag({{"Max", Long(60)}, {"Value", Long(60)}}));
  ASSERT_EQ(s.TwipsPerUnit(), 25.0f);
  Ext(s).Set("Min", Long(60));
  EXPECT_EQ(s.TwipsPerUnit(), 25.0f);
  EXPECT_EQ(s.TrackEnd(), 1590);
  // Value - Min is 0 now: the thumb at the track start.
  EXPECT_EQ(s.Picture1()->Left(), 45);
  // A resize with the empty range puts the track end at W - 90 and keeps
  // the scale.
  Ext(s).Set("Width", Long(1200));
  EXPECT_EQ(s.TrackEnd(), 1110);
  EXPECT_EQ(s.TwipsPerUnit(), 25.0f);
}

TEST_F(SliderTest, ValueBelowMinPutsTheThumbAtTheStart) {
  CleraSlider& s = Load("Slider1", Bag({{"Min", Long(20)}, {"Value", Long(3)}}));
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), 3);  // loaded as saved
  EXPECT_EQ(s.Picture1()->Left(), 45);
}

}  // namespace
}  // namespace vitrelle::slider::testing
