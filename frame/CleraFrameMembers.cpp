// CleraFrame's own property rows, its published interface (_CleraFrame and
// its events __CleraFrame) in published order, and the orders its
// properties are saved and read in.
#include "about/DisplayAboutBox.h"
#include "core/ClassIds.h"
#include "core/HelpStrings.h"
#include "core/PublishedInterface.h"
#include "frame/CleraFrame.h"

namespace vitrelle::frame {

using core::Saved;
using core::SharedEvent;
using core::SharedProperty;
using host::Variant;

namespace {

// The published table and both saved orders take their rows from this one struct, so a change to a
// stored name or to the value paired with it reaches publishing, writing and reading together.
struct OwnRows {
  // Has a getter but no setter and no stored name, so it appears in neither SavedProperties nor
  // ReadOrder. kHwnd is published and left out of both orders as well.
  core::PropertyRow controls = core::ReadOnlyProperty<CleraFrame>("Controls", host::ObjectType(),
                                                                  &CleraFrame::ControlsProperty);
  // The stored name is paired with 0, which FrameBorder::CaptionLeft treats as left-aligned: it
  // centres for 2, right-aligns for 4 and uses the left margin for other values.
  core::PropertyRow caption_alignment = core::Property<CleraFrame>(
      "CaptionAlignment", host::EnumType("AlignmentConstants"), &CleraFrame::CaptionAlignment,
      &CleraFrame::SetCaptionAlignment, Saved("CaptionAlignment", Variant::Long(0)),
      host::kFlagNone, core::help::kCaptionAlignment);
  // 1 is the one value for which FrameBorder::Lines makes lines visible; with 0 all ten stay
  // hidden.
  core::PropertyRow border_style = core::Property<CleraFrame>(
      "BorderStyle", host::EnumType("BorderStyles"), &CleraFrame::BorderStyle,
      &CleraFrame::SetBorderStyle, Saved("BorderStyle", Variant::Long(1)), host::kFlagNone,
      core::help::kBorderStyle);
  // Paired with the ambient display name, which comes from the control's container, where the
  // other saved rows here have a fixed number.
  core::PropertyRow caption = core::Property<CleraFrame>(
      "Caption", host::StringType(), &CleraFrame::Caption, &CleraFrame::SetCaption,
      Saved("Caption", Saved::AmbientDisplayName()), host::kFlagNone, core::help::kCaption);
  // 1 gives the etched border, but just while the frame is enabled; a disabled frame is drawn with
  // single lines whatever is stored here.
  core::PropertyRow appearance = core::Property<CleraFrame>(
      "Appearance", host::EnumType("AppearanceConstants"), &CleraFrame::Appearance,
      &CleraFrame::SetAppearance, Saved("Appearance", Variant::Long(1)), host::kFlagNone,
      core::help::kAppearance);
};

const OwnRows& Rows() {
  // Built on the first call and shared by later ones, so the rows are ready whenever a table or
  // order asks for them, whatever order the globals of different source files are initialised in.
  static const OwnRows rows;
  return rows;
}

}  // namespace

// Builds the table once and returns the same object afterwards. List position gives the published
// order and the template argument gives the member's number: the properties count down from 20
// (kHwnd) to 1 (kMousePointer), Refresh has 35 and the about box its standard id. Callers that
// bound early hold these numbers, so existing members must keep theirs and a new one needs a
// number not yet used.
const host::MemberTable& CleraFrame::PublishedMembers() {
  using core::MethodAt;
  using core::PropertyAt;
  static const host::MemberTable members = core::PublishedInterface(
      "CleraFrame", core::kIidCleraFrame, core::kDiidCleraFrameEvents,
      {SharedEvent::kClick, SharedEvent::kDblClick, SharedEvent::kMouseDown,
       SharedEvent::kMouseMove, SharedEvent::kMouseUp},
      PropertyAt<20>(SharedProperty::kHwnd), PropertyAt<19>(SharedProperty::kEnabled),
      PropertyAt<18>(Rows().controls), PropertyAt<17>(SharedProperty::kBackColor),
      PropertyAt<16>(SharedProperty::kForeColor), PropertyAt<15>(SharedProperty::kBackStyle),
      PropertyAt<14>(Rows().caption_alignment), PropertyAt<13>(Rows().border_style),
      PropertyAt<12>(Rows().caption), PropertyAt<11>(Rows().appearance),
      PropertyAt<10>(SharedProperty::kFont), PropertyAt<9>(SharedProperty::kFontUnderline),
      PropertyAt<8>(SharedProperty::kFontTransparent),
      PropertyAt<7>(SharedProperty::kFontStrikethru), PropertyAt<6>(SharedProperty::kFontSize),
      PropertyAt<5>(SharedProperty::kFontName), PropertyAt<4>(SharedProperty::kFontItalic),
      PropertyAt<3>(SharedProperty::kFontBold), PropertyAt<2>(SharedProperty::kMouseIcon),
      PropertyAt<1>(SharedProperty::kMousePointer), MethodAt<35>(core::SharedMethod::kRefresh),
      core::StandardAt<host::DISPID_ABOUTBOX>(about::DisplayAboutBoxMethod()));
  return members;
}

// Stored forms rely on these two orders: the properties are written in the
// first and read back (each through the property's write) in the second.
const core::SavedOrder& CleraFrame::SavedProperties() const {
  // Lists the same eighteen properties as ReadOrder. One added here alone would be written and not
  // read back, so both lists have to change together.
  static const core::SavedOrder order{
      SharedProperty::kBackColor,
      SharedProperty::kForeColor,
      SharedProperty::kEnabled,
      SharedProperty::kFont,
      Rows().border_style,
      Rows().caption,
      Rows().appearance,
      SharedProperty::kFontUnderline,
      SharedProperty::kFontTransparent,
      SharedProperty::kFontStrikethru,
      SharedProperty::kFontSize,
      SharedProperty::kFontName,
      SharedProperty::kFontItalic,
      SharedProperty::kFontBold,
      SharedProperty::kMouseIcon,
      SharedProperty::kMousePointer,
      SharedProperty::kBackStyle,
      Rows().caption_alignment,
  };
  return order;
}

const core::SavedOrder& CleraFrame::ReadOrder() {
  // Differs from the written order in three places: the caption and its alignment move to the
  // front and the border style goes last, after everything else has been set. kFont still comes
  // before the separate font properties, so the write of the whole font cannot undo theirs.
  static const core::SavedOrder order{
      Rows().caption,
      Rows().caption_alignment,
      SharedProperty::kBackColor,
      SharedProperty::kForeColor,
      SharedProperty::kEnabled,
      SharedProperty::kFont,
      Rows().appearance,
      SharedProperty::kFontUnderline,
      SharedProperty::kFontTransparent,
      SharedProperty::kFontStrikethru,
      SharedProperty::kFontSize,
      SharedProperty::kFontName,
      SharedProperty::kFontItalic,
      SharedProperty::kFontBold,
      SharedProperty::kMouseIcon,
      SharedProperty::kMousePointer,
      SharedProperty::kBackStyle,
      Rows().border_style,
  };
  return order;
}

}  // namespace vitrelle::frame
