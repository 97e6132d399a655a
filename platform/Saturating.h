// Saturating integer arithmetic: sums, differences and conversions that stop
// at the limits of their type instead of overflowing.
//
// Coordinates and times come from outside (scripts, form files, programs) and
// may be anything an int or an int64 holds. Geometry and clock code does its
// arithmetic through these, so that an extreme value ends up at the edge of
// the range (far beyond any screen, bitmap or deadline) rather than wrapping
// round to a value that means something else.
#pragma once

#include <concepts>
#include <limits>
#include <utility>

namespace vitrelle::platform {

template <std::integral T>
constexpr T SaturatingAdd(T a, T b) {
  T sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::integral T>
constexpr T SaturatingSub(T a, T b) {
  T difference;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// The value clamped to the range of To.
template <std::integral To, std::integral From>
constexpr To SaturatingCast(From v) {
  if (std::cmp_less(v, std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
  if (std::cmp_greater(v, std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
  return static_cast<To>(v);
}

}  // namespace vitrelle::platform
