// The slider's figures on their own: the scale and track end for a width and
// a range, the thumb's left edge for a value and back, where a press puts the
// thumb, and the keyboard step at the ends of the 32-bit range.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "host/runtime/HostError.h"
#include "slider/SliderGeometry.h"

namespace vitrelle::slider {
namespace {

constexpr std::int32_t kMaxLong = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinLong = std::numeric_limits<std::int32_t>::min();

// Runs f and returns the number of the host's error it raised, or 0.
template <typename F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const host::HostError& e) {
    return e.Number();
  }
  return 0;
}

struct ScaleCase {
  const char* name;
  std::int32_t width, min, max;
  std::optional<SliderScale> expected;  // none: the routine stops
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class ScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTest, ScaleAndTrackEnd) {
  const ScaleCase& c = GetParam();
  const std::optional<SliderScale> got = ScaleFor(c.width, c.min, c.max);
  ASSERT_EQ(got.has_value(), c.expected.has_value());
  if (!got) return;
  // Exactly, as single-precision numbers.
  EXPECT_EQ(got->twips_per_unit, c.expected->twips_per_unit);
  EXPECT_EQ(got->track_end, c.expected->track_end);
}

INSTANTIATE_TEST_SUITE_P(Figures, ScaleTest,
                         ::testing::Values(
                             // The designed width: one pixel a unit, the track from 90 to 1590.
                             ScaleCase{"Designed", 1680, 0, 100, SliderScale{15.0f, 1590}},
                             // 120 / 7 stored in single precision; its product with 7 falls just
                             // below 120, so the track ends one twip short of W - 90.
                             ScaleCase{"SevenSteps", 300, 0, 7, SliderScale{17.142857f, 209}},
                             ScaleCase{"OffsetRange", 1680, -50, 50, SliderScale{15.0f, 1590}},
                             // Too narrow for a track: the scale falls back to 1 and the track
                             // end lies left of its start.
                             ScaleCase{"Narrow", 150, 0, 100, SliderScale{1.0f, 60}},
                             ScaleCase{"ExactlyTheMargins", 180, 0, 100, SliderScale{1.0f, 90}},
                             // A loaded Max below Min: a negative scale falls back the same way.
                             ScaleCase{"ReversedRange", 1680, 20, 10, SliderScale{1.0f, 1590}},
                             // The routine stops: Max - Min is 0, or does not fit in 32 bits.
                             ScaleCase{"EmptyRange", 1680, 5, 5, std::nullopt},
                             ScaleCase{"RangeBeyond32Bits", 1680, kMinLong, kMaxLong, std::nullopt},
                             ScaleCase{"ReversedBeyond32Bits", 1680, kMaxLong, -2, std::nullopt},
                             // The widest range that fits: a tiny scale whose product falls just
                             // below 1500 again.
                             ScaleCase{"WidestRange", 1680, -1, kMaxLong - 1,
                                       SliderScale{6.9849193e-7f, 1589}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SliderGeometryTest, TheSevenStepScaleIsSinglePrecision) {
  const SliderScale s = *ScaleFor(300, 0, 7);
  EXPECT_NE(static_cast<double>(s.twips_per_unit), 120.0 / 7);
  // In single precision the product would round up to 120 (a tie, to even).
  EXPECT_EQ(s.twips_per_unit * 7.0f, 120.0f);
  EXPECT_LT(static_cast<double>(s.twips_per_unit) * 7, 120.0);
}

struct ThumbCase {
  const char* name;
  std::int32_t value, min;
  float scale;
  float left;
};

void PrintTo(const ThumbCase& c, std::ostream* os) { *os << c.name; }

class ThumbTest : public ::testing::TestWithParam<ThumbCase> {};

TEST_P(ThumbTest, LeftEdgeForAValue) {
  const ThumbCase& c = GetParam();
  EXPECT_EQ(ThumbLeftFor(c.value, c.min, c.scale), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ThumbTest,
    ::testing::Values(ThumbCase{"AtMin", 0, 0, 15.0f, 45.0f},
                      ThumbCase{"Middle", 50, 0, 15.0f, 795.0f},
                      ThumbCase{"AtMax", 100, 0, 15.0f, 1545.0f},
                      // No upper limit: a Value above Max goes past the track end.
                      ThumbCase{"AboveMax", 130, 0, 15.0f, 1995.0f},
                      ThumbCase{"BelowMin", -7, 0, 15.0f, 45.0f},
                      ThumbCase{"OffsetRange", 0, -50, 15.0f, 795.0f},
                      ThumbCase{"NoScaleYet", 80, 0, 0.0f, 45.0f},
                      // 17.142857 x 3 + 45, kept in single precision.
                      ThumbCase{"SevenSteps", 3, 0, 17.142857f, 96.428574f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SliderGeometryTest, AnOffsetBeyond32BitsOverflows) {
  EXPECT_EQ(ErrorOf([] { ThumbLeftFor(kMaxLong, -1, 1.0f); }), host::kErrOverflow);
  EXPECT_EQ(ErrorOf([] { ThumbLeftFor(0, kMinLong, 1.0f); }), host::kErrOverflow);
}

struct ValueCase {
  const char* name;
  float left, scale;
  std::int32_t min, max;
  std::int32_t value;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueTest, ValueForAThumbEdge) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(ValueForThumb(c.left, c.scale, c.min, c.max), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ValueTest,
    ::testing::Values(ValueCase{"AtTheEnd", 1545, 15.0f, 0, 100, 100},
                      ValueCase{"Middle", 795, 15.0f, 0, 100, 50},
                      // Between two values: to the nearest, halves to even.
                      ValueCase{"JustPastAValue", 802, 15.0f, 0, 100, 50},
                      ValueCase{"HalfRoundsDown", 50, 2.0f, 0, 100, 2},
                      ValueCase{"HalfRoundsUp", 52, 2.0f, 0, 100, 4},
                      ValueCase{"OffsetRange", 45, 15.0f, -50, 50, -50},
                      // Clamped: Min first, then Max (so a reversed range gives Max).
                      ValueCase{"LeftOfTheTrack", 0, 15.0f, 0, 100, 0},
                      ValueCase{"RightOfTheTrack", 3000, 15.0f, 0, 100, 100},
                      ValueCase{"ReversedRange", 500, 1.0f, 20, 10, 10},
                      ValueCase{"SevenSteps", 96, 17.142857f, 0, 7, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SliderGeometryTest, NoScaleOrASumBeyond32BitsFails) {
  EXPECT_EQ(ErrorOf([] { ValueForThumb(795, 0.0f, 0, 100); }), host::kErrDivisionByZero);
  EXPECT_EQ(ErrorOf([] { ValueForThumb(1045, 1.0f, kMaxLong - 10, kMaxLong); }),
            host::kErrOverflow);
  EXPECT_EQ(ErrorOf([] { ValueForThumb(1e12f, 1.0f, 0, 100); }), host::kErrOverflow);
}

struct ForXCase {
  const char* name;
  float x;
  std::int32_t start, end;
  float scale;
  std::int32_t left;
};

void PrintTo(const ForXCase& c, std::ostream* os) { *os << c.name; }

class ThumbForXTest : public ::testing::TestWithParam<ForXCase> {};

TEST_P(ThumbForXTest, WhereAPressPutsTheThumb) {
  const ForXCase& c = GetParam();
  EXPECT_EQ(ThumbLeftForX(c.x, c.start, c.end, c.scale), c.left);
}

INSTANTIATE_TEST_SUITE_P(Figures, ThumbForXTest,
                         ::testing::Values(
                             // Within one step of the end (1590 - 15 <= x): centred on the end.
                             ForXCase{"NearTheEnd", 1580, 90, 1590, 15.0f, 1545},
                             ForXCase{"OnTheEndZonesEdge", 1575, 90, 1590, 15.0f, 1545},
                             ForXCase{"PastTheEnd", 1670, 90, 1590, 15.0f, 1545},
                             ForXCase{"JustBeforeTheEndZone", 1574, 90, 1590, 15.0f, 1529},
                             // Within one step of the start (x <= 90 + 15): centred on the start.
                             ForXCase{"OnTheStartZonesEdge", 105, 90, 1590, 15.0f, 45},
                             ForXCase{"LeftOfTheTrack", 10, 90, 1590, 15.0f, 45},
                             ForXCase{"JustPastTheStartZone", 106, 90, 1590, 15.0f, 61},
                             // Elsewhere centred under the mouse, halves to even.
                             ForXCase{"Middle", 840, 90, 1590, 15.0f, 795},
                             ForXCase{"HalfRoundsUpToEven", 800.5f, 90, 1590, 15.0f, 756},
                             ForXCase{"HalfRoundsDownToEven", 801.5f, 90, 1590, 15.0f, 756},
                             // A track reversed by a narrow control: the end zone takes every x
                             // from 59 on, the start zone the rest.
                             ForXCase{"NarrowPastEnd", 100, 90, 60, 1.0f, 15},
                             ForXCase{"NarrowBeforeEnd", 58, 90, 60, 1.0f, 45}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
  const char* name;
  std::int32_t value;
  std::int64_t delta;
  std::int32_t result;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTest, KeyboardStepsStopAtTheEndsOf32Bits) {
  const StepCase& c = GetParam();
  EXPECT_EQ(SaturatingStep(c.value, c.delta), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, StepTest,
    ::testing::Values(StepCase{"Inside", 98, 5, 103}, StepCase{"Down", 3, -5, -2},
                      StepCase{"PastTheTop", kMaxLong - 7, 10, kMaxLong},
                      StepCase{"PastTheBottom", kMinLong + 8, -10, kMinLong},
                      // A step of -2^31 taken backwards is +2^31.
                      StepCase{"NegatedLowest", 0, -static_cast<std::int64_t>(kMinLong), kMaxLong}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrelle::slider
