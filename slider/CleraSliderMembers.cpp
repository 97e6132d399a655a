// CleraSlider's own property rows, its published interface (_CleraSlider and
// its events __CleraSlider) in published order, its saved order, and its
// loading, which is not that order read back.
#include "about/DisplayAboutBox.h"
#include "core/ClassIds.h"
#include "core/HelpStrings.h"
#include "core/PublishedInterface.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/PropertyBag.h"
#include "slider/CleraSlider.h"

namespace vitrelle::slider {

using core::Saved;
using core::SharedEvent;
using core::SharedProperty;
using host::Variant;
using S = CleraSlider;

namespace {

constexpr platform::OLE_COLOR kOrange = 0x000080FFu;

struct OwnRows {
  core::PropertyRow value = core::Property<S>("Value", host::LongType(), &S::Value, &S::SetValue,
                                              Saved("Value", Variant::Long(0)), host::kFlagNone,
                                              core::help::kSliderValue);
  core::PropertyRow max =
      core::Property<S>("Max", host::LongType(), &S::Max, &S::SetMax,
                        Saved("Max", Variant::Long(100)), host::kFlagNone, core::help::kMax);
  core::PropertyRow min =
      core::Property<S>("Min", host::LongType(), &S::Min, &S::SetMin,
                        Saved("Min", Variant::Long(0)), host::kFlagNone, core::help::kMin);
  core::PropertyRow small_change = core::Property<S>(
      "SmallChange", host::LongType(), &S::SmallChange, &S::SetSmallChange,
      Saved("SmallChange", Variant::Long(1)), host::kFlagNone, core::help::kSmallChange);
  core::PropertyRow large_change = core::Property<S>(
      "LargeChange", host::LongType(), &S::LargeChange, &S::SetLargeChange,
      Saved("LargeChange", Variant::Long(5)), host::kFlagNone, core::help::kLargeChange);
  // Published as SliderShape, saved under "Shape".
  core::PropertyRow slider_shape = core::Property<S>(
      "SliderShape", host::EnumType("SliderShape"), &S::SliderShape, &S::SetSliderShape,
      Saved("Shape", Variant::Long(0)), host::kFlagNone, core::help::kSliderShape);
  core::PropertyRow border_style = core::Property<S>(
      "BorderStyle", host::EnumType("BorderStyles"), &S::BorderStyle, &S::SetBorderStyle,
      Saved("BorderStyle", Variant::Long(0)), host::kFlagNone, core::help::kBorderStyle);
  core::PropertyRow slider_color =
      core::Property<S>("SliderColor", host::OleColorType(), &S::SliderColor, &S::SetSliderColor,
                        Saved("SliderColor", host::OleColorToVariant(kOrange)), host::kFlagNone,
                        core::help::kSliderColor);
  core::PropertyRow scrolling = core::ReadOnlyProperty<S>("Scrolling", host::BooleanType(),
                                                          &S::Scrolling, host::kFlagNonBrowsable);
};

const OwnRows& Rows() {
  static const OwnRows rows;
  return rows;
}

host::EventMember ValueEvent(const char* name) {
  return {name, host::DISPID_UNKNOWN, {{"SliderValue", host::LongType(), false}}};
}

// The saved value of a row, or its default, as the row's 32-bit type,
// without going through the property's write.
std::int32_t StoredLong(S& slider, const host::PropertyBag& bag, const core::PropertyRow& row) {
  const core::Saved& saved = row.SavedForm();
  return host::FromVariant<std::int32_t>(
      bag.ReadProperty(saved.ReadKey(), saved.DefaultFor(slider)));
}

}  // namespace

const host::MemberTable& CleraSlider::PublishedMembers() {
  using core::MethodAt;
  using core::PropertyAt;
  static const host::MemberTable members = core::PublishedInterface(
      "CleraSlider", core::kIidCleraSlider, core::kDiidCleraSliderEvents,
      {ValueEvent("Scroll"), ValueEvent("Changed"), ValueEvent("Click"), SharedEvent::kDblClick,
       SharedEvent::kKeyDown, SharedEvent::kKeyPress, SharedEvent::kKeyUp, SharedEvent::kMouseDown,
       SharedEvent::kMouseMove, SharedEvent::kMouseUp},
      PropertyAt<13>(Rows().value), PropertyAt<12>(Rows().max), PropertyAt<11>(Rows().min),
      PropertyAt<10>(Rows().small_change), PropertyAt<9>(Rows().large_change),
      PropertyAt<8>(Rows().slider_shape), PropertyAt<15>(SharedProperty::kHwnd),
      PropertyAt<14>(SharedProperty::kEnabled).WithoutHelp(),
      PropertyAt<7>(SharedProperty::kBackStyle), PropertyAt<6>(Rows().border_style),
      PropertyAt<5>(SharedProperty::kBackColor), PropertyAt<4>(Rows().slider_color),
      PropertyAt<3>(Rows().scrolling), PropertyAt<2>(SharedProperty::kMouseIcon),
      PropertyAt<1>(SharedProperty::kMousePointer), MethodAt<41>(core::SharedMethod::kRefresh),
      core::StandardAt<host::DISPID_ABOUTBOX>(about::DisplayAboutBoxMethod()));
  return members;
}

// Stored forms rely on this order: it is the order the properties are
// written in.
const core::SavedOrder& CleraSlider::SavedProperties() const {
  static const core::SavedOrder order{
      SharedProperty::kBackStyle,
      SharedProperty::kEnabled,
      SharedProperty::kBackColor,
      Rows().slider_color,
      Rows().border_style,
      Rows().value,
      Rows().max,
      Rows().min,
      Rows().small_change,
      Rows().large_change,
      Rows().slider_shape,
      SharedProperty::kMouseIcon,
      SharedProperty::kMousePointer,
  };
  return order;
}

// Loading, in its order: the look through the writes; the range and the
// value stored as they are, with no check, clamp, event or notification, so
// that a saved Max below Min, or a Value outside the range, comes back as it
// was saved; then the scale and the thumb; then the rest through the writes.
// A thumb that cannot be placed (Value - Min beyond 32 bits, a range wider
// than the slider's limits) stays where it was, and the form still loads.
void CleraSlider::ReadProperties(host::PropertyBag& bag) {
  static const core::SavedOrder look{SharedProperty::kBackStyle, SharedProperty::kEnabled,
                                     SharedProperty::kBackColor, Rows().slider_color};
  static const core::SavedOrder border{Rows().border_style};
  static const core::SavedOrder rest{Rows().small_change, Rows().large_change, Rows().slider_shape,
                                     SharedProperty::kMouseIcon, SharedProperty::kMousePointer};
  ReadSaved(bag, look);
  host::UserControl::SetBackColor(Look().BackColor());
  ReadSaved(bag, border);
  const std::int32_t max = StoredLong(*this, bag, Rows().max);
  const std::int32_t min = StoredLong(*this, bag, Rows().min);
  const std::int32_t value = StoredLong(*this, bag, Rows().value);
  max_ = max;
  min_ = min;
  value_ = value;
  RecalcScale();
  try {
    PositionThumb();
  } catch (const host::HostError&) {
  }
  ReadSaved(bag, rest);
  AttachParentAtRunTime();
}

}  // namespace vitrelle::slider
