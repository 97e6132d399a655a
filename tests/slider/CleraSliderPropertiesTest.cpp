// CleraSlider's properties seen from the form's code: the defaults of a new
// slider, the Value write with its clamp and its Changed event, the range
// refused with a message box, the thumb's shape and colour, and the writes
// that are refused with an error and change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SliderFixture.h"
#include "host/controls/Line.h"
#include "host/controls/Shape.h"
#include "host/forms/Application.h"
#include "host/forms/ModalLoop.h"
#include "host/runtime/HostError.h"

namespace vitrelle::slider::testing {
namespace {

using host::Variant;

// Reads go through the extender, the way the form's code would make them, while the constituents
// below are read straight from the control. InitProperties has run and the form is not shown, so
// an entry in the log or a notification could come only from setting up the defaults.
TEST_F(SliderTest, ANewSliderHasTheDefaultsAndNotifiesNothing) {
  CleraSlider& s = PlaceNew("Slider1");
  host::Object& ext = Ext(s);
  EXPECT_EQ(ext.Get("Value").ToLong(), 0);
  EXPECT_EQ(ext.Get("Min").ToLong(), 0);
  EXPECT_EQ(ext.Get("Max").ToLong(), 100);
  EXPECT_EQ(ext.Get("SmallChange").ToLong(), 1);
  EXPECT_EQ(ext.Get("LargeChange").ToLong(), 5);
  EXPECT_EQ(ext.Get("SliderShape").ToLong(), core::kRectangle);
  EXPECT_EQ(ext.Get("BorderStyle").ToLong(), core::kBorderNone);
  EXPECT_EQ(ext.Get("BackStyle").ToLong(), core::kTransparent);
  EXPECT_TRUE(ext.Get("Enabled").ToBool());
  EXPECT_FALSE(ext.Get("Scrolling").ToBool());
  // Red sits in the low byte of a colour, so 0x000080FF is red 255, green 128, blue 0.
  EXPECT_EQ(ext.Get("SliderColor").ToLong(), 0x000080FF);
  // The cast is needed because 0x8000000F is beyond a signed 32-bit Long. The same bits read back
  // as -2147483633.
  EXPECT_EQ(ext.Get("BackColor").ToLong(), static_cast<std::int32_t>(0x8000000Fu));
  EXPECT_EQ(ext.Get("MousePointer").ToLong(), 0);
  EXPECT_TRUE(s.PropertyChanges().empty());
  EXPECT_TRUE(log().lines().empty());
  // The constituents as designed: an orange rectangle at the left end, the
  // border hidden.
  EXPECT_EQ(s.Picture1()->Left(), 45);
  EXPECT_EQ(s.Picture1()->FillColor(), 0x000080FFu);
  EXPECT_EQ(s.Picture1()->ShapeKind(), host::Shape::kRectangle);
  EXPECT_FALSE(s.LineTop()->Visible());
}

// One run of Value writes on a freshly loaded slider. The writes are made in order, stored is what
// Value reads after the last of them, and events is the whole log without focus lines, so a
// surplus event fails the case as well as a missing one.
struct ValueCase {
  const char* name;
  Entries saved;  // the range, loaded as saved
  std::vector<std::int32_t> writes;
  std::int32_t stored;
  std::vector<std::string> events;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ValueWriteTest : public SliderTest, public ::testing::WithParamInterface<ValueCase> {};

// Loads the range from the bag, writes through the extender and then compares four results: the
// value, the events, the notifications and the thumb. The expected thumb position is worked out
// from the slider's own Min and scale, so it holds for the reversed range too.
TEST_P(ValueWriteTest, StoresClampedMovesTheThumbAndRaisesChangedEveryTime) {
  const ValueCase& c = GetParam();
  CleraSlider& s = Load("Slider1", Bag(c.saved));
  // Empties the list so that the count below covers the writes alone and nothing recorded during
  // loading.
  s.ClearPropertyChanges();
  for (std::int32_t v : c.writes) Ext(s).Set("Value", Long(v));
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), c.stored);
  EXPECT_EQ(EventsSeen(), c.events);
  // One notification for each write, not for each change: writing 30 twice expects two entries,
  // just as it expects two events.
  EXPECT_EQ(s.PropertyChanges(), std::vector<std::string>(c.writes.size(), "Value"));
  // The thumb at the position of the stored value.
  EXPECT_EQ(s.ThumbLeft(), ThumbLeftFor(c.stored, s.Min(), s.TwipsPerUnit()));
}

// ReversedRange pins the order of the clamp. With Min 20 and Max 10, a write of 15 is raised to 20
// and then lowered to 10. Clamping to Max first would leave 20 instead.
INSTANTIATE_TEST_SUITE_P(
    Writes, ValueWriteTest,
    ::testing::Values(
        ValueCase{"Inside", {}, {40}, 40, {"Slider1.Changed 40"}},
        ValueCase{"AboveMax", {}, {150}, 100, {"Slider1.Changed 100"}},
        ValueCase{"BelowMin", {}, {-7}, 0, {"Slider1.Changed 0"}},
        ValueCase{"SameValueAgain", {}, {30, 30}, 30, {"Slider1.Changed 30", "Slider1.Changed 30"}},
        // A loaded Max below Min: raised to Min, then lowered to Max.
        ValueCase{"ReversedRange",
                  {{"Max", Long(10)}, {"Min", Long(20)}},
                  {15},
                  10,
                  {"Slider1.Changed 10"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Value - Min does not fit in 32 bits: the thumb stays, and the write goes
// on with its event and its notification.
TEST_F(SliderTest, AThumbThatCannotMoveStaysWhereItWas) {
  // The loaded Value is harmless here, since 20 - (-1) = 21 fits easily. The difference leaves 32
  // bits only with the write below.
  CleraSlider& s = Load("Slider1", Bag({{"Max", Long(std::numeric_limits<std::int32_t>::max())},
                                        {"Min", Long(-1)},
                                        {"Value", Long(20)}}));
  s.ClearPropertyChanges();
  const float before = s.ThumbLeft();
  // 2147483647 - (-1) = 2147483648, one more than a signed 32-bit number can hold. Set has to
  // return normally here, because an error leaving it would end the test.
  Ext(s).Set("Value", Long(std::numeric_limits<std::int32_t>::max()));
  EXPECT_EQ(s.ThumbLeft(), before);
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(EventsSeen(), std::vector<std::string>{"Slider1.Changed 2147483647"});
  EXPECT_EQ(s.PropertyChanges(), std::vector<std::string>{"Value"});
}

// One write to a limit. The refused flag picks which half of the test applies, and text is
// compared only in the refused half, so accepted cases leave it empty.
struct RangeCase {
  const char* name;
  const char* property;
  std::int32_t value;
  bool refused;
  const char* text;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RangeTest : public SliderTest, public ::testing::WithParamInterface<RangeCase> {};

// From a range of 20..60 with Value 40.
TEST_P(RangeTest, AnInconsistentRangeIsRefusedWithAMessageBox) {
  const RangeCase& c = GetParam();
  CleraSlider& s =
      Load("Slider1", Bag({{"Max", Long(60)}, {"Min", Long(20)}, {"Value", Long(40)}}));
  s.ClearPropertyChanges();
  const float scale = s.TwipsPerUnit();
  // A refused limit is reported by the message box alone and raises no error, so the form's code
  // carries on after the assignment.
  ASSERT_NO_THROW(Ext(s).Set(c.property, Long(c.value)));
  // Holds for accepted and refused limits alike: changing the range neither clamps Value nor
  // raises Changed.
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), 40);
  EXPECT_TRUE(log().lines().empty());
  if (c.refused) {
    // An assertion, not an expectation, because the next line indexes the first record and needs
    // it to exist.
    ASSERT_EQ(app().Modals().size(), 1u);
    const host::ModalRecord& box = app().Modals()[0];
    EXPECT_EQ(box.kind, host::ModalKind::kMessageBox);
    EXPECT_EQ(box.style, 16);
    // The title begins with a space, and the comparison is exact.
    EXPECT_EQ(box.title, " CleraSlider");
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(Ext(s).Get("Max").ToLong(), 60);
    EXPECT_EQ(Ext(s).Get("Min").ToLong(), 20);
    EXPECT_TRUE(s.PropertyChanges().empty());
    EXPECT_EQ(s.TwipsPerUnit(), scale);
  } else {
    EXPECT_TRUE(app().Modals().empty());
    EXPECT_EQ(Ext(s).Get(c.property).ToLong(), c.value);
    EXPECT_EQ(s.PropertyChanges(), std::vector<std::string>{c.property});
  }
}

// 19 and 61 lie one step outside 20..60, while 20 and 60 are the last values accepted. Those two
// make Max equal Min, a range of zero units, and the write still has to go through without an
// error from working out the scale.
INSTANTIATE_TEST_SUITE_P(
    Limits, RangeTest,
    ::testing::Values(RangeCase{"MaxBelowMin", "Max", 19, true,
                                "The Max property cannot be less than the Min property"},
                      RangeCase{"MinAboveMax", "Min", 61, true,
                                "The Min property cannot be greater than the Max property"},
                      RangeCase{"MaxEqualToMin", "Max", 20, false, ""},
                      RangeCase{"MinEqualToMax", "Min", 60, false, ""},
                      // Value is never touched: 40 stays outside 50..60 and 0..30.
                      RangeCase{"MinAboveValue", "Min", 50, false, ""},
                      RangeCase{"MaxBelowValue", "Max", 30, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST with its own fixture, because SliderTest builds its application in run mode. A new
// slider ranges over 0..100, so a Min of 101 is the first value to be refused.
TEST(SliderDesignTest, TheRangeIsRefusedInDesignModeToo) {
  SliderFixture design(Hidden(host::Application::Mode::kDesign));
  CleraSlider& s = design.PlaceNew("Slider1");
  Ext(s).Set("Min", Long(101));
  ASSERT_EQ(design.app().Modals().size(), 1u);
  EXPECT_EQ(design.app().Modals()[0].title, " CleraSlider");
  EXPECT_EQ(Ext(s).Get("Min").ToLong(), 0);
}

// Value stays at 80 when Max falls to 50, but the scale is worked out again: 1500 / 100 = 15 twips
// a unit becomes 1500 / 50 = 30.
TEST_F(SliderTest, LoweringMaxBelowValuePutsTheThumbPastTheTrackEnd) {
  CleraSlider& s = Load("Slider1", Bag({{"Value", Long(80)}}));
  Ext(s).Set("Max", Long(50));
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), 80);
  // 1500 / 50 = 30 a unit: the track still ends at 1590, the thumb at 2445.
  EXPECT_EQ(s.TrackEnd(), 1590);
  // The thumb starts at 45 for Min, so Value 80 gives 45 + 80 * 30 = 2445, with no limit at the
  // end of the track.
  EXPECT_EQ(s.ThumbLeft(), 2445.0f);
  EXPECT_GT(s.Picture1()->Left(), s.TrackEnd());
}

TEST_F(SliderTest, ALimitWhoseThumbOverflowsIsStoredAndTheErrorReachesTheCaller) {
  // Value - Min leaves 32 bits once Min is -1: the scale stops (the range is
  // too wide) and so does PositionThumb, after Min was stored.
  CleraSlider& s =
      Load("Slider1", Bag({{"Max", Long(std::numeric_limits<std::int32_t>::max())},
                           {"Value", Long(std::numeric_limits<std::int32_t>::max())}}));
  // Loading succeeds because Min is still 0 and Value - Min is exactly 2147483647, the largest
  // number that fits.
  s.ClearPropertyChanges();
  try {
    Ext(s).Set("Min", Long(-1));
    ADD_FAILURE() << "no error";
  } catch (const host::HostError& e) {
    // Unlike a Value write, which goes on when the thumb cannot be placed, a write to a limit
    // passes the overflow to its caller.
    EXPECT_EQ(e.Number(), host::kErrOverflow);
  }
  // The error does not undo the write: Min keeps -1, yet nobody is notified, since the error
  // leaves the property before the notification.
  EXPECT_EQ(Ext(s).Get("Min").ToLong(), -1);
  EXPECT_TRUE(s.PropertyChanges().empty());
}

// Neither step is clamped, checked against the range or compared with the other. The negated value
// gives LargeChange 0, 3 and -1000, so each property sees a negative number.
TEST_F(SliderTest, SmallAndLargeChangeTakeAnyValue) {
  CleraSlider& s = PlaceNew("Slider1");
  for (std::int32_t v : {0, -3, 1000}) {
    Ext(s).Set("SmallChange", Long(v));
    Ext(s).Set("LargeChange", Long(-v));
    EXPECT_EQ(Ext(s).Get("SmallChange").ToLong(), v);
    EXPECT_EQ(Ext(s).Get("LargeChange").ToLong(), -v);
  }
}

// Follows the thumb from rectangle to oval, through an unknown shape and back. Its pixel box has
// to stay the same size and in the same place, so only the outline may differ.
TEST_F(SliderTest, SliderShapeSetsTheOutlineAndIsNotifiedUnderItsOwnName) {
  CleraSlider& s = Load("Slider1", Bag({{"Value", Long(50)}}));
  s.ClearPropertyChanges();
  Ext(s).Set("SliderShape", Long(core::kOval));
  EXPECT_EQ(s.Picture1()->ShapeKind(), host::Shape::kOval);
  const platform::Rect box = s.Picture1()->PixelRect();
  EXPECT_EQ(box.Width(), 6);
  EXPECT_EQ(box.Height(), 13);
  // Another value is stored and leaves the thumb as it is.
  Ext(s).Set("SliderShape", Long(7));
  EXPECT_EQ(Ext(s).Get("SliderShape").ToLong(), 7);
  EXPECT_EQ(s.Picture1()->ShapeKind(), host::Shape::kOval);
  Ext(s).Set("SliderShape", Long(core::kRectangle));
  EXPECT_EQ(s.Picture1()->ShapeKind(), host::Shape::kRectangle);
  EXPECT_EQ(s.Picture1()->PixelRect(), box);
  // The unknown shape 7 is notified like the other two. The name is that of the property,
  // SliderShape, although the saved key in a bag is Shape.
  EXPECT_EQ(s.PropertyChanges(),
            (std::vector<std::string>{"SliderShape", "SliderShape", "SliderShape"}));
}

// The colour the screen shows in the middle of the thumb.
platform::COLORREF ThumbColour(SliderFixture& f, const CleraSlider& s) {
  // Picture1's own rectangle is relative to the slider, while Pixel reads the form's client area,
  // so the slider's position has to be added first.
  const platform::Rect thumb = SliderFixture::RectOnForm(*s.Picture1());
  // The middle keeps clear of the black outline. For a thumb of 6 by 13 pixels it is the point 3
  // across and 6 down.
  return f.Pixel(thumb.left + thumb.Width() / 2, thumb.top + thumb.Height() / 2);
}

// Each property write is followed by DoEvents so that the repaint has happened before the pixel is
// read.
TEST_F(SliderTest, DisablingGreysTheThumbAndANewColourShowsOnlyOnceEnabled) {
  CleraSlider& s = Load("Slider1", Bag({{"Value", Long(50)}}));
  ShowForm();
  Advance(500);
  EXPECT_EQ(ThumbColour(*this, s), platform::RGB(255, 128, 0));

  Ext(s).Set("Enabled", Variant::Boolean(false));
  DoEvents();
  EXPECT_EQ(ThumbColour(*this, s), platform::RGB(128, 128, 128));
  EXPECT_FALSE(s.Enabled());  // the surface too

  // Blue is the high byte of the three, so this is RGB(0, 0, 255). While disabled the slider
  // stores and reports the new colour but goes on showing grey.
  Ext(s).Set("SliderColor", Long(0x00FF0000));  // blue
  DoEvents();
  EXPECT_EQ(Ext(s).Get("SliderColor").ToLong(), 0x00FF0000);
  EXPECT_EQ(ThumbColour(*this, s), platform::RGB(128, 128, 128));

  Ext(s).Set("Enabled", Variant::Boolean(true));
  DoEvents();
  EXPECT_EQ(ThumbColour(*this, s), platform::RGB(0, 0, 255));
}

// One write that has to fail. The value is a Variant because the cases pass numbers, a string and
// a Boolean.
struct RefusedCase {
  const char* name;
  const char* property;
  Variant value;
  int error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedWriteTest : public SliderTest, public ::testing::WithParamInterface<RefusedCase> {};

// The property is compared with its value before the write, and so is the thumb's colour on the
// screen, which would reveal a colour applied before the error was raised.
TEST_P(RefusedWriteTest, ChangesNothingAndNotifiesNothing) {
  const RefusedCase& c = GetParam();
  CleraSlider& s = Load("Slider1", Bag({{"Value", Long(50)}}));
  ShowForm();
  s.ClearPropertyChanges();
  const Variant before = Ext(s).Get(c.property);
  const platform::COLORREF thumb = ThumbColour(*this, s);
  try {
    Ext(s).Set(c.property, c.value);
    ADD_FAILURE() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), c.error);
  }
  // Lets pending painting finish first; otherwise the pixel could still show the old colour even
  // if the write had changed it.
  DoEvents();
  EXPECT_TRUE(Ext(s).Get(c.property) == before);
  EXPECT_TRUE(s.PropertyChanges().empty());
  EXPECT_EQ(ThumbColour(*this, s), thumb);
}

// The cases fail for different reasons: a colour that cannot be resolved, 70000 being too large
// for 16 bits, text that is no number, and a property that takes no writes at all.
INSTANTIATE_TEST_SUITE_P(
    Writes, RefusedWriteTest,
    ::testing::Values(
        // A system colour index the desktop does not have.
        RefusedCase{"SliderColorNotAColour", "SliderColor",
                    Long(static_cast<std::int32_t>(0x800000FFu)), host::kErrInvalidPropertyValue},
        RefusedCase{"BackColorNotAColour", "BackColor",
                    Long(static_cast<std::int32_t>(0x800000FFu)), host::kErrInvalidPropertyValue},
        RefusedCase{"MousePointerBeyond16Bits", "MousePointer", Long(70000), host::kErrOverflow},
        RefusedCase{"ValueNotANumber", "Value", Variant::String("many"), host::kErrTypeMismatch},
        RefusedCase{"ScrollingIsReadOnly", "Scrolling", Variant::Boolean(true),
                    host::kErrPropertyIsReadOnly}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrelle::slider::testing
