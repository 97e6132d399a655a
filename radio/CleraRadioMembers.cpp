// CleraRadio's own property rows, its published interface (_CleraRadio and
// its events __CleraRadio) in published order, and its saved order.
#include "about/DisplayAboutBox.h"
#include "core/ClassIds.h"
#include "core/HelpStrings.h"
#include "core/PublishedInterface.h"
#include "host/forms/Ambient.h"
#include "radio/CleraRadio.h"

namespace vitrelle::radio {

using core::Saved;
using core::SharedEvent;
using core::SharedProperty;
using host::Variant;

namespace {

// One row for each of the control's own properties, used by both the published table and the saved
// order, so a change to an accessor or default here reaches both.
struct OwnRows {
  // The write is SetValue, so reading back a stored True also updates the option group, and raises
  // Click if the glyph was unselected.
  core::PropertyRow value =
      core::Property<CleraRadio>("Value", host::BooleanType(), &CleraRadio::Value,
                                 &CleraRadio::SetValue, Saved("Value", Variant::Boolean(false)));
  // The default is a function because it depends on the control: it gives the same display name
  // that InitProperties writes as the caption.
  core::PropertyRow caption = core::Property<CleraRadio>(
      "Caption", host::StringType(), &CleraRadio::Caption, &CleraRadio::SetCaption,
      Saved("Caption",
            [](core::CleraControl& c) { return Variant::String(c.Ambient().DisplayName()); }),
      host::kFlagNone, core::help::kCaption);
  // Writing a right alignment places the glyph from the control's current width: 1680 wide with a
  // 195 glyph gives a left of 1485.
  core::PropertyRow alignment = core::Property<CleraRadio>(
      "Alignment", host::EnumType("AlignConstants"), &CleraRadio::Alignment,
      &CleraRadio::SetAlignment, Saved("Alignment", Variant::Long(0)), host::kFlagNone,
      core::help::kAlignment);
};

// Built on the first call, not at program start, so nothing here depends on the order in which
// files initialise their statics.
const OwnRows& Rows() {
  static const OwnRows rows;
  return rows;
}

}  // namespace

const host::MemberTable& CleraRadio::PublishedMembers() {
  using core::MethodAt;
  using core::PropertyAt;
  // The bracketed numbers do not follow the listing order: Value comes first with 17, then 19 and
  // 18. Moving an entry and renumbering it are separate changes.
  static const host::MemberTable members = core::PublishedInterface(
      "CleraRadio", core::kIidCleraRadio, core::kDiidCleraRadioEvents,
      {SharedEvent::kClick, SharedEvent::kDblClick, SharedEvent::kKeyDown, SharedEvent::kKeyPress,
       SharedEvent::kKeyUp, SharedEvent::kMouseDown, SharedEvent::kMouseMove,
       SharedEvent::kMouseUp},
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
      PropertyAt<1>(SharedProperty::kMousePointer), MethodAt<60>(core::SharedMethod::kRefresh),
      core::StandardAt<host::DISPID_ABOUTBOX>(about::DisplayAboutBoxMethod()));
  return members;
}

// Stored forms rely on this order: it is the order the properties are
// written in and read back (each read through the property's write).
const core::SavedOrder& CleraRadio::SavedProperties() const {
  // Calling Rows() inside the initialiser completes the rows before this static, so they are also
  // destroyed after it.
  static const core::SavedOrder order =
      core::CaptionedGlyphSavedOrder(Rows().caption, Rows().value, Rows().alignment);
  return order;
}

}  // namespace vitrelle::radio
