/*
 * Draws the option glyph and passes its input on to the owner. Initialize has to run before
 * properties are written or the glyph is painted, because it makes Option1, which those steps use.
 * Property writes store the state or hand the value to Option1, and those that affect the look
 * call Paint. Paint reports whether it changed anything, which tells OnPaint whether another pass
 * is needed. Input runs the other way, from Option1 or the surface out to the owner as events.
 */
#include "radio/RadioButton.h"

#include "host/controls/Image.h"
#include "host/forms/InputEvents.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdPicture.h"
#include "host/runtime/Variant.h"
#include "platform/Gdi.h"

namespace vitrelle::radio {

using host::EventArgs;
using host::Variant;

namespace {

// The twips the box reaches past the control's right and bottom edges.
constexpr double kBoxMargin = 15;

host::TypeRef TypeOf(host::VarType type, const char* name = "") { return {type, name}; }

host::MemberTable BuildMembers() {
  using host::Prop;
  using host::VarType;
  using R = RadioButton;
  host::MemberTable t("RadioButton");
  t.Add(Prop<R>("Enabled", host::DISPID_UNKNOWN, TypeOf(VarType::kBoolean), &R::Enabled,
                &R::SetEnabled));
  t.Add(Prop<R>("Value", host::DISPID_UNKNOWN, TypeOf(VarType::kBoolean), &R::Value, &R::SetValue));
  t.Add(Prop<R>("Appearance", host::DISPID_UNKNOWN, TypeOf(VarType::kLong), &R::Appearance,
                &R::SetAppearance));
  t.Add(Prop<R>("MouseIcon", host::DISPID_UNKNOWN, TypeOf(VarType::kObject, "Picture"),
                &R::MouseIcon, &R::SetMouseIcon, host::kFlagByRefPut));
  t.Add(Prop<R>("MousePointer", host::DISPID_UNKNOWN, TypeOf(VarType::kLong), &R::MousePointer,
                &R::SetMousePointer));
  t.Add(host::Method<R>("Refresh", host::DISPID_UNKNOWN, &R::Refresh));

  const std::vector<host::Param> key{{"KeyCode", TypeOf(VarType::kInteger), true},
                                     {"Shift", TypeOf(VarType::kInteger), true}};
  const std::vector<host::Param> mouse{{"Button", TypeOf(VarType::kInteger), true},
                                       {"Shift", TypeOf(VarType::kInteger), true},
                                       {"X", TypeOf(VarType::kSingle), true},
                                       {"Y", TypeOf(VarType::kSingle), true}};
  // Initialize spells the click and mouse event names again when it passes them on, so the two
  // lists have to agree.
  t.AddEvent({"Click", host::DISPID_UNKNOWN, {}});
  t.AddEvent({"DblClick", host::DISPID_UNKNOWN, {}});
  t.AddEvent({"KeyDown", host::DISPID_UNKNOWN, key});
  t.AddEvent({"KeyPress", host::DISPID_UNKNOWN, {{"KeyAscii", TypeOf(VarType::kInteger), true}}});
  t.AddEvent({"KeyUp", host::DISPID_UNKNOWN, key});
  t.AddEvent({"MouseDown", host::DISPID_UNKNOWN, mouse});
  t.AddEvent({"MouseMove", host::DISPID_UNKNOWN, mouse});
  t.AddEvent({"MouseUp", host::DISPID_UNKNOWN, mouse});
  return t;
}

}  // namespace

// The constructor is private, so an owner gets its glyph here, already held by a Ref. Option1 is
// still null until Initialize runs.
platform::Ref<RadioButton> RadioButton::Create() {
  return platform::Ref<RadioButton>::Adopt(new RadioButton());
}

RadioButton::RadioButton() {
  // The designed size: the glyph's at 15 twips per pixel.
  width_ = kGlyphPixels * 15;
  height_ = kGlyphPixels * 15;
}

RadioButton::~RadioButton() = default;

const host::MemberTable& RadioButton::Members() const {
  // Built on the first call and shared by all glyphs from then on.
  static const host::MemberTable members = BuildMembers();
  return members;
}

void RadioButton::Initialize() {
  auto option1 = platform::Ref<host::Image>::Adopt(new host::Image());
  option1->SetName("Option1");
  option1->Site(this);
  option1->SetPicture(GlyphPictures::MakePicture(GlyphPictures::InitialRows()));  // sizes it
  // A plain pointer: the local Ref ends with this function, and from then on the image's life
  // depends on the surface it was sited on.
  option1_ = option1.get();
  // Option1 reports its input with arguments by reference; passing the same
  // arguments on hands the owner's changes back to it.
  for (const char* event : {"Click", "DblClick", "MouseDown", "MouseMove", "MouseUp"}) {
    option1_->Connect(event, [this, event](EventArgs& args) { RaiseEvent(event, args); });
  }
  // Takes over the size the picture has just given Option1. The constructor's 195 twips fit only
  // 15 twips per pixel; at 12 the glyph becomes 13 * 12 = 156.
  OnResize();
}

// --- properties --------------------------------------------------------------

void RadioButton::SetEnabled(bool enabled) {
  // Stored before the rest because Paint picks the look from state_, not from the surface's own
  // Enabled.
  state_.enabled = enabled;
  host::UserControl::SetEnabled(enabled);
  option1_->SetEnabled(enabled);
  Paint();
  PropertyChanged("Enabled");
}

void RadioButton::SetValue(bool value) {
  state_.value = value;
  Paint();
  PropertyChanged("Value");
}

void RadioButton::SetAppearance(std::int32_t appearance) {
  state_.appearance = appearance;
  Paint();
  PropertyChanged("Appearance");
}

platform::Ref<host::StdPicture> RadioButton::MouseIcon() const { return option1_->MouseIcon(); }

void RadioButton::SetMouseIcon(platform::Ref<host::StdPicture> icon) {
  option1_->SetMouseIcon(std::move(icon));
  PropertyChanged("MouseIcon");
}

std::int32_t RadioButton::MousePointer() const { return option1_->MousePointer(); }

void RadioButton::SetMousePointer(std::int32_t pointer) {
  // Narrowing comes first, so a value such as 40000 raises before Option1 is touched or a change
  // is reported.
  option1_->SetMousePointer(host::NarrowToInteger(static_cast<std::int64_t>(pointer)));
  PropertyChanged("MousePointer");
}

// --- paint and resize ----------------------------------------------------------

bool RadioButton::Paint() {
  // Each result gets its own variable so that all three steps run; joined directly with ||, a
  // change in size would skip the picture and the clip. Squaring goes first because the clip box
  // is measured from the final size.
  const bool squared = MakeSquare();
  const bool shown = ShowLook();
  const bool clipped = ClipToEllipse();
  return squared || shown || clipped;
}

void RadioButton::OnPaint() {
  // Posted only after a real change; a paint that finds everything in place posts nothing, so the
  // loop can go idle.
  if (Paint()) Loop().Post([] {});  // a pass whose pump shows the change
}

bool RadioButton::MakeSquare() {
  const int width = Width(), height = Height();
  // Both tests read the size again instead of using the locals, since a write runs OnResize, which
  // may change either side. At 300 x 195 the width drops to 195, the second test finds nothing to
  // do, and the result is true.
  if (Width() > Height()) SetWidth(Height());
  if (Height() > Width()) SetHeight(Width());
  return Width() != width || Height() != height;
}

bool RadioButton::ShowLook() {
  const host::StdPictureRef& picture = pictures_.Picture(Look());
  if (option1_->Picture() == picture) return false;
  option1_->SetPicture(picture);
  return true;
}

platform::Rect RadioButton::ClipBox(double scale_left, double scale_top, double scale_width,
                                    double scale_height, int tppx, int tppy) {
  // The division is done in doubles and rounded once at the end. At 12 twips per pixel the right
  // edge is (156 + 15) / 12 = 14.25, and at 10 it is (130 + 15) / 10 = 14.5, which goes to the
  // even 14.
  return platform::Rect{host::NarrowToLong(scale_left / tppx), host::NarrowToLong(scale_top / tppy),
                        host::NarrowToLong((scale_left + scale_width + kBoxMargin) / tppx),
                        host::NarrowToLong((scale_top + scale_height + kBoxMargin) / tppy)};
}

bool RadioButton::ClipToEllipse() {
  const platform::Rect box = ClipBox(ScaleLeft(), ScaleTop(), ScaleWidth(), ScaleHeight(),
                                     TwipsPerPixelX(), TwipsPerPixelY());
  const platform::HRGN region =
      platform::CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
  // The comparison comes first because SetWindowRgn with TRUE redraws the window: setting an equal
  // region on each paint would cause the next paint. After a successful call the region must not
  // be used or deleted here.
  if (!WindowHasRegion(region) && platform::SetWindowRgn(hWnd(), region, platform::TRUE) != 0) {
    return true;  // the window owns it now
  }
  platform::DeleteObject(region);  // the window did not take it: still ours
  return false;
}

bool RadioButton::WindowHasRegion(platform::HRGN region) const {
  // GetWindowRgn copies into a region that must already exist, hence the empty one, which stays
  // ours to delete. It returns ERROR for a window without a region, so the first clip counts as
  // different.
  const platform::HRGN current = platform::CreateRectRgn(0, 0, 0, 0);
  const bool same = platform::GetWindowRgn(hWnd(), current) != platform::ERROR &&
                    platform::EqualRgn(current, region);
  platform::DeleteObject(current);
  return same;
}

void RadioButton::OnResize() {
  // Writing only on a difference ends the recursion: each write runs OnResize again, and once both
  // sides match Option1 nothing more is written.
  if (Height() != option1_->Height()) SetHeight(option1_->Height());
  if (Width() != option1_->Width()) SetWidth(option1_->Width());
}

// --- input -------------------------------------------------------------------

void RadioButton::OnSurfaceKey(host::KeyEvent& e) { host::RaiseKeyEvent(*this, e); }

// --- persistence ---------------------------------------------------------------

void RadioButton::InitProperties() {
  // Set without SetEnabled, so the surface and Option1 are not written and no change of Enabled is
  // reported. It comes before SetValue because that call already paints.
  state_.enabled = true;
  SetValue(false);
  SetAppearance(1);
}

// The first three writes each paint, so passing looks are normal: from the defaults, a bag with
// Value True and Appearance 0 goes through False3D and True3D to TrueFlat. If a conversion raises,
// the properties before it stay set and the rest are not read.
void RadioButton::ReadProperties(host::PropertyBag& bag) {
  SetEnabled(bag.ReadProperty("Enabled", Variant::Boolean(true)).ToBool());
  SetValue(bag.ReadProperty("Value", Variant::Boolean(false)).ToBool());
  SetAppearance(bag.ReadProperty("Appearance", Variant::Long(1)).ToLong());
  SetMouseIcon(
      host::FromVariant<host::StdPictureRef>(bag.ReadProperty("MouseIcon", Variant::Nothing())));
  SetMousePointer(bag.ReadProperty("MousePointer", Variant::Long(0)).ToLong());
}

// The defaults must match those in ReadProperties, because a value left out as the default comes
// back as the reader's default. With 1 here and 0 there, a 3-D glyph would reload as flat.
void RadioButton::WriteProperties(host::PropertyBag& bag) {
  bag.WriteProperty("Enabled", Variant::Boolean(state_.enabled), Variant::Boolean(true));
  bag.WriteProperty("Value", Variant::Boolean(state_.value), Variant::Boolean(false));
  bag.WriteProperty("Appearance", Variant::Long(state_.appearance), Variant::Long(1));
  bag.WriteProperty("MouseIcon", host::ToVariant(option1_->MouseIcon()), Variant::Nothing());
  bag.WriteProperty("MousePointer", Variant::Long(option1_->MousePointer()), Variant::Long(0));
}

}  // namespace vitrelle::radio
