/*
 * Maps slider values and mouse positions to thumb positions in twips, and thumb positions back to
 * values. ScaleFor supplies the scale and track end that the other mappings take as arguments. A
 * mouse position goes through ThumbLeftForX, whose result ValueForThumb can turn into a value.
 * Integer sums and differences are formed in 64 bits, so leaving the 32-bit range is detected
 * instead of wrapping.
 */
#include "slider/SliderGeometry.h"

#include <cmath>
#include <limits>

#include "host/runtime/HostError.h"
#include "host/runtime/Variant.h"

namespace vitrelle::slider {

namespace {

constexpr std::int64_t kLongMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kLongMax = std::numeric_limits<std::int32_t>::max();

bool FitsLong(std::int64_t v) { return v >= kLongMin && v <= kLongMax; }

// 32-bit integer arithmetic as the host does it: Overflow out of range.
std::int32_t Long(std::int64_t v) {
  if (!FitsLong(v)) host::Raise(host::kErrOverflow);
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::optional<SliderScale> ScaleFor(std::int32_t width, std::int32_t min, std::int32_t max) {
  const std::int64_t range = static_cast<std::int64_t>(max) - min;
  if (!FitsLong(range) || range == 0) return std::nullopt;
  SliderScale scale;
  scale.twips_per_unit = static_cast<float>((static_cast<double>(width) - 180) / range);
  double end = 0;
  // A width of 180 gives a scale of 0; falling back to 1 keeps ValueForThumb from dividing by
  // zero.
  if (scale.twips_per_unit <= 0) {
    scale.twips_per_unit = 1;
    end = static_cast<double>(width) - kTrackEndMargin;
  } else {
    // The product in double precision from the stored single: for 300 and
    // 0..7 it is 119.99999618..., which single precision would round up to 120.
    end = std::floor(static_cast<double>(scale.twips_per_unit) * static_cast<double>(range)) +
          kTrackStart;
  }
  // A track end a line cannot hold stops the routine like an overflow.
  if (!(end >= static_cast<double>(kLongMin) && end <= static_cast<double>(kLongMax))) {
    return std::nullopt;
  }
  // The range check must come first, because converting an out-of-range double to an integer is
  // undefined.
  scale.track_end = static_cast<std::int32_t>(end);
  return scale;
}

float ThumbLeftFor(std::int32_t value, std::int32_t min, float twips_per_unit) {
  // Overflow is checked before the clamp, so the lowest 32-bit value with a Min of 1 raises an
  // error instead of giving 45.
  std::int32_t offset = Long(static_cast<std::int64_t>(value) - min);
  if (offset < 0) offset = 0;
  return static_cast<float>(static_cast<double>(twips_per_unit) * offset + kThumbHalf);
}

std::int32_t ValueForThumb(float thumb_left, float twips_per_unit, std::int32_t min,
                           std::int32_t max) {
  if (twips_per_unit == 0) host::Raise(host::kErrDivisionByZero);
  const double steps = (static_cast<double>(thumb_left) - kThumbHalf) / twips_per_unit;
  const std::int32_t n = host::NarrowToLong(steps);
  std::int32_t value = Long(static_cast<std::int64_t>(min) + n);
  // The order matters when Min exceeds Max: with Min 10 and Max 0 the result is always 0.
  if (value < min) value = min;
  if (value > max) value = max;
  return value;
}

std::int32_t ThumbLeftForX(float x, std::int32_t start, std::int32_t end, float twips_per_unit) {
  const auto end_zone = static_cast<float>(static_cast<double>(end) - twips_per_unit);
  // The end is tested first, so it wins where the two zones overlap. With a track from 90 to 209
  // and a scale of 17.142857, x = 192 gives 164, which ValueForThumb rounds from 6.94 steps to 7.
  if (end_zone <= x) return Long(static_cast<std::int64_t>(end) - kThumbHalf);
  const auto start_zone = static_cast<float>(static_cast<double>(start) + twips_per_unit);
  if (x <= start_zone) return Long(static_cast<std::int64_t>(start) - kThumbHalf);
  return host::NarrowToLong(static_cast<double>(x) - kThumbHalf);
}

// Clamps where Long would raise: 2147483640 plus 10 gives 2147483647.
std::int32_t SaturatingStep(std::int32_t value, std::int64_t delta) {
  const std::int64_t sum = static_cast<std::int64_t>(value) + delta;
  if (sum > kLongMax) return static_cast<std::int32_t>(kLongMax);
  if (sum < kLongMin) return static_cast<std::int32_t>(kLongMin);
  return static_cast<std::int32_t>(sum);
}

}  // namespace vitrelle::slider
