// The enumerations the four controls publish. Each is a 32-bit signed
// enumeration; properties of these types take any 32-bit value, and what a
// value outside the members does is decided by each property.
//
// The published member names (some with a space or a leading digit) are in
// PublishedEnumerations(), which the type description renders.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vitrelle::core {

enum BackStyleConstants : std::int32_t { kTransparent = 0, kOpaque = 1 };
enum AppearanceConstants : std::int32_t { kFlat = 0, k3D = 1 };
enum BorderStyles : std::int32_t { kBorderNone = 0, kFixedSingle = 1 };
enum AlignConstants : std::int32_t { kLeftJustify = 0, kRightJustify = 1 };
enum SliderShape : std::int32_t { kRectangle = 0, kOval = 1 };

struct EnumMember {
  std::string_view name;  // as published
  std::int32_t value;
};

struct Enumeration {
  std::string_view name;
  std::span<const EnumMember> members;
};

// The five enumerations in published order.
std::span<const Enumeration> PublishedEnumerations();

}  // namespace vitrelle::core
