// CleraCheck's own property rows, its published interface (_CleraCheck and
// its events __CleraCheck) in published order, and its saved order.
#include "about/DisplayAboutBox.h"
#include "check/CleraCheck.h"
#include "core/ClassIds.h"
#include "core/HelpStrings.h"
#include "core/PublishedInterface.h"

namespace vitrelle::check {

using core::Saved;
using core::SharedEvent;
using core::SharedProperty;
using host::Variant;

namespace {

struct OwnRows {
  // Stored forms rely on the checked state's two spellings: written as
  // "value", read as "Value" (the bag matches keys without regard to case).
  core::PropertyRow value = core::Property<CleraCheck>(
      "Value", host::IntegerType(), &CleraCheck::Value, &CleraCheck::SetValue,
      Saved("Value", Variant::Integer(0)).WrittenAs("value"));
  core::PropertyRow caption = core::Property<CleraCheck>(
      "Caption", host::StringType(), &CleraCheck::Caption, &CleraCheck::SetCaption,
      Saved("Caption", Saved::AmbientDisplayName()), host::kFlagNone, core::help::kCaption);
  core::PropertyRow alignment = core::Property<CleraCheck>(
      "Alignment", host::EnumType("AlignConstants"), &CleraCheck::Alignment,
      &CleraCheck::SetAlignment, Saved("Alignment", Variant::Long(0)), host::kFlagNone,
      core::help::kAlignment);
};

const OwnRows& Rows() {
  static const OwnRows rows;
  return rows;
}

}  // namespace

const host::MemberTable& CleraCheck::PublishedMembers() {
  using core::MethodAt;
  using core::PropertyAt;
  static const host::MemberTable members = core::PublishedInterface(
      "CleraCheck", core::kIidCleraCheck, core::kDiidCleraCheckEvents,
      {SharedEvent::kClick, SharedEvent::kKeyDown, SharedEvent::kKeyPress, SharedEvent::kKeyUp,
       SharedEvent::kMouseDown, SharedEvent::kMouseMove, SharedEvent::kMouseUp},
      PropertyAt<17>(Rows().value),
      PropertyAt<19>(SharedProperty::kHwnd).AddFlags(host::kFlagNonBrowsable),
      PropertyAt<18>(SharedProperty::kEnabled), PropertyAt<16>(Rows().caption),
      PropertyAt<15>(SharedProperty::kBackStyle), PropertyAt<14>(SharedProperty::kAppearance),
      PropertyAt<13>(Rows().alignment), PropertyAt<12>(SharedProperty::kBackColor),
      PropertyAt<11>(SharedProperty::kForeColor), PropertyAt<10>(SharedProperty::kFont),
      PropertyAt<9>(SharedProperty::kFontUnderline),
      PropertyAt<8>(SharedProperty::kFontTransparent),
      PropertyAt<7>(SharedProperty::kFontStrikethru), PropertyAt<6>(SharedProperty::kFontSize),
      PropertyAt<5>(SharedProperty::kFontName), PropertyAt<4>(SharedProperty::kFontItalic),
      PropertyAt<3>(SharedProperty::kFontBold), PropertyAt<2>(SharedProperty::kMouseIcon),
      PropertyAt<1>(SharedProperty::kMousePointer), MethodAt<54>(core::SharedMethod::kRefresh),
      core::StandardAt<host::DISPID_ABOUTBOX>(about::DisplayAboutBoxMethod()));
  return members;
}

// Stored forms rely on this order: it is the order the properties are
// written in and read back (each read through the property's write).
const core::SavedOrder& CleraCheck::SavedProperties() const {
  static const core::SavedOrder order =
      core::CaptionedGlyphSavedOrder(Rows().caption, Rows().value, Rows().alignment);
  return order;
}

}  // namespace vitrelle::check
