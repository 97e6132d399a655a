/*
 * Holds the published enumerations as constant arrays and hands them out as a span. Each entry
 * views one of the member arrays above it, so nothing is copied and the returned span stays valid
 * for the whole run.
 */
#include "core/Enumerations.h"

#include <array>

namespace vitrelle::core {

namespace {

constexpr std::array<EnumMember, 2> kBackStyle{
    {{"Transparent", kTransparent}, {"Opaque", kOpaque}}};
constexpr std::array<EnumMember, 2> kAppearance{{{"Flat", kFlat}, {"3D", k3D}}};
constexpr std::array<EnumMember, 2> kBorderStyles{
    {{"None", kBorderNone}, {"Fixed Single", kFixedSingle}}};
constexpr std::array<EnumMember, 2> kAlign{
    {{"Left Justify", kLeftJustify}, {"Right Justify", kRightJustify}}};
constexpr std::array<EnumMember, 2> kSliderShape{{{"Rectangle", kRectangle}, {"Oval", kOval}}};

// Callers get the entries in this order, so a new enumeration's place here matters.
constexpr std::array<Enumeration, 5> kEnumerations{{
    {"BackStyleConstants", kBackStyle},
    {"AppearanceConstants", kAppearance},
    {"BorderStyles", kBorderStyles},
    {"AlignConstants", kAlign},
    {"SliderShape", kSliderShape},
}};

}  // namespace

std::span<const Enumeration> PublishedEnumerations() { return kEnumerations; }

}  // namespace vitrelle::core
