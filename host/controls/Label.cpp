/*
 * Keeps a caption, sizes the label to it when asked, and paints it into the container's device
 * context. Setters that can alter the text's extent go through Relayout(), which measures and may
 * move the label; the others only invalidate. Measuring and painting both read the caption through
 * ParsedCaption(), a lazily filled cache that caption and mnemonic changes must empty first.
 */
#include "host/controls/Label.h"

#include <optional>

#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "platform/Gdi.h"

namespace vitrelle::host {

namespace {

// The members every control shares, but TabStop: a label never takes the
// focus, so it has no tab stop to publish, and whatever walks the controls
// by name looking for tab stops passes it by.
const MemberTable& LabelCommonMembers() {
  static const MemberTable table = [] {
    MemberTable t("Control");
    for (const Member& m : Control::CommonMembers().members()) {
      if (!NameEquals(m.name, "TabStop")) t.Add(m);
    }
    return t;
  }();
  return table;
}

const MemberTable& LabelMembers() {
  static const MemberTable table = [] {
    using C = Label;
    MemberTable t("Label");
    // The lambda returns the string by value, where &C::Caption would give a const reference.
    t.Add(Prop<C>(
        "Caption", DISPID_VALUE, StringType(), [](C& c) { return c.Caption(); }, &C::SetCaption,
        kFlagDefault));
    t.Add(Prop<C>("Alignment", DISPID_UNKNOWN, EnumType("AlignmentConstants", VarType::kInteger),
                  &C::Alignment, &C::SetAlignment));
    t.Add(Prop<C>("AutoSize", DISPID_UNKNOWN, BooleanType(), &C::AutoSize, &C::SetAutoSize));
    t.Add(Prop<C>("BackStyle", DISPID_UNKNOWN, EnumType("BackStyleConstants", VarType::kInteger),
                  &C::BackStyle, &C::SetBackStyle));
    t.Add(Prop<C>("WordWrap", DISPID_UNKNOWN, BooleanType(), &C::WordWrap, &C::SetWordWrap));
    t.Add(
        Prop<C>("UseMnemonic", DISPID_UNKNOWN, BooleanType(), &C::UseMnemonic, &C::SetUseMnemonic));
    C::AddLookMembers(t);
    t.AddEvent({"Change", DISPID_UNKNOWN, {}});
    C::AddClickEvents(t);
    C::AddMouseEvents(t);
    t.Inherit(LabelCommonMembers());
    return t;
  }();
  return table;
}

}  // namespace

Label::Label() : IntrinsicControl(0x8000000Fu, 0x80000012u) {}

const MemberTable& Label::Members() const { return LabelMembers(); }

void Label::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  // Dropped before Relayout(), which would otherwise measure the old text.
  parsed_caption_.reset();
  Relayout();
  // Raised last, so a handler sees the new caption and the size AutoSize gave it. Setting an equal
  // caption returned above and raises nothing.
  RaiseEvent("Change");
}

void Label::SetAutoSize(bool v) {
  if (v == auto_size_) return;
  auto_size_ = v;
  Relayout();
}

void Label::SetWordWrap(bool v) {
  if (v == word_wrap_) return;
  word_wrap_ = v;
  Relayout();
}

void Label::SetAlignment(std::int16_t alignment) {
  // This range is what lets PaintWindowless() cast the value straight to TextAlign.
  if (alignment < 0 || alignment > 2) Raise(kErrInvalidPropertyValue);
  alignment_ = alignment;
  Invalidate();
}

void Label::SetBackStyle(std::int16_t style) {
  if (style != 0 && style != 1) Raise(kErrInvalidPropertyValue);
  back_style_ = style;
  Invalidate();
}

void Label::SetUseMnemonic(bool v) {
  if (v == use_mnemonic_) return;
  use_mnemonic_ = v;
  parsed_caption_.reset();
  Relayout();
}

void Label::Site(Container* container) {
  // The base goes first: once sited, the label converts with the container's twips per pixel, so a
  // size worked out earlier may no longer fit.
  IntrinsicControl::Site(container);
  Relayout();
}

void Label::OnFontChanged() { Relayout(); }

const AccessKey& Label::ParsedCaption() const {
  if (!parsed_caption_) {
    parsed_caption_ = AccessKey::Parse(caption_, use_mnemonic_ ? Mnemonics::kOn : Mnemonics::kOff);
  }
  return *parsed_caption_;
}

void Label::Relayout() {
  if (auto_size_) {
    int tpp = TwipsPerPixel();
    if (word_wrap_) {
      CaptionLayout layout =
          ControlLook::Layout(ParsedCaption(), DrawingFont(), WrapMode::kWords, ToPixels(width_));
      // Pixels back to twips: a wrapped caption 26 pixels high at 15 twips per pixel gives a
      // height of 390.
      Move(left_, top_, width_, layout.height * tpp);
    } else {
      CaptionLayout layout = ControlLook::Layout(ParsedCaption(), DrawingFont());
      Move(left_, top_, layout.width * tpp, layout.height * tpp);
    }
  }
  // Needed even after a Move(), since new text can have the same size as the old.
  Invalidate();
}

void Label::PaintWindowless(platform::HDC hdc) {
  platform::Rect r = PixelRect();
  if (r.IsEmpty()) return;
  const AccessKey& caption = ParsedCaption();
  // WordWrap is not consulted here: the caption breaks at the label's width either way, and the
  // property only decides how AutoSize measures.
  const CaptionLayout& layout =
      caption_layout_.Get(caption, DrawingFont(), WrapMode::kWords, r.Width());
  const auto align = static_cast<TextAlign>(alignment_);
  // The label draws within its rectangle: a caption whose ink lies inside it
  // needs no clip (the container hands each child the paint's own clip).
  const std::optional<platform::Rect> ink =
      caption_layout_.Ink(r, caption, DrawingFont(), align, DrawState());
  // Unknown ink clips and empty ink does not. In a label spanning x 0..100, ink at 10..90 equals
  // its intersection and goes unclipped; ink at 10..120 is cut to 10..100, differs, and clips.
  const bool clips = !ink || (!ink->IsEmpty() && ink->Intersect(r) != *ink);
  if (clips) platform::IntersectClipRect(hdc, r.left, r.top, r.right, r.bottom);
  if (back_style_ == 1) platform::FillSolidRect(hdc, r, Color(BackColor()));
  ControlLook::DrawCaption(hdc, r, caption, layout, DrawingFont(), Color(ForeColor()), align,
                           DrawState());
  // Back to the paint's own clip for the container's next child.
  if (clips) platform::SelectClipRgn(hdc, 0);
}

}  // namespace vitrelle::host
