/*
 * Wraps a platform font as a late-bound object. The member table ties each name and identifier to
 * a getter and a setter, so a late-bound write passes the same checks as a direct call. The
 * wrapper keeps no font state of its own: reads, changes and listeners all go to the platform font
 * it shares. Setters with a restricted range check the value first, so a refused one raises before
 * the font is touched.
 */
#include "host/runtime/StdFont.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"

namespace vitrelle::host {
namespace {

// The font object's standard dispatch identifiers.
constexpr DispId kDispName = 0;
constexpr DispId kDispSize = 2;
constexpr DispId kDispBold = 3;
constexpr DispId kDispItalic = 4;
constexpr DispId kDispUnderline = 5;
constexpr DispId kDispStrikethrough = 6;
constexpr DispId kDispWeight = 7;
constexpr DispId kDispCharset = 8;

const MemberTable& FontMembers() {
  // Built on the first call and shared by every StdFont; the language makes this initialisation
  // safe between threads.
  static const MemberTable table = [] {
    MemberTable t("Font", platform::IID_IFontDisp);
    t.Add(Prop<StdFont>("Name", kDispName, StringType(), &StdFont::Name, &StdFont::SetName));
    t.Add(Prop<StdFont>("Size", kDispSize, DoubleType(), &StdFont::Size, &StdFont::SetSize));
    t.Add(Prop<StdFont>("Bold", kDispBold, BooleanType(), &StdFont::Bold, &StdFont::SetBold));
    t.Add(
        Prop<StdFont>("Italic", kDispItalic, BooleanType(), &StdFont::Italic, &StdFont::SetItalic));
    t.Add(Prop<StdFont>("Underline", kDispUnderline, BooleanType(), &StdFont::Underline,
                        &StdFont::SetUnderline));
    t.Add(Prop<StdFont>("Strikethrough", kDispStrikethrough, BooleanType(), &StdFont::Strikethrough,
                        &StdFont::SetStrikethrough));
    t.Add(
        Prop<StdFont>("Weight", kDispWeight, IntegerType(), &StdFont::Weight, &StdFont::SetWeight));
    t.Add(Prop<StdFont>("Charset", kDispCharset, IntegerType(), &StdFont::Charset,
                        &StdFont::SetCharset));
    return t;
  }();
  return table;
}

}  // namespace

StdFont::StdFont(platform::FontRef font) : font_(std::move(font)) {}

platform::Ref<StdFont> StdFont::Create(const platform::FontDesc& desc) {
  return Wrap(platform::Font::Create(desc));
}

platform::Ref<StdFont> StdFont::Wrap(platform::FontRef font) {
  // The other methods use font_ without a null test, so null is stopped here, where Create and
  // Clone also pass.
  if (!font) throw std::invalid_argument("StdFont::Wrap: no font");
  return platform::Ref<StdFont>::Adopt(new StdFont(std::move(font)));
}

const MemberTable& StdFont::Members() const { return FontMembers(); }

void StdFont::SetName(const std::string& name) {
  if (name.empty()) Raise(kErrInvalidPropertyValue);
  font_->SetName(name);
}

void StdFont::SetSize(double points) {
  // NaN fails every comparison, so the negated test catches it where points < 0 would not. Zero is
  // accepted.
  if (!(points >= 0) || !std::isfinite(points)) Raise(kErrInvalidPropertyValue);  // or NaN
  font_->SetSize(points);
}

void StdFont::SetBold(bool bold) { font_->SetBold(bold); }
void StdFont::SetItalic(bool italic) { font_->SetItalic(italic); }
void StdFont::SetUnderline(bool underline) { font_->SetUnderline(underline); }
void StdFont::SetStrikethrough(bool strikethrough) { font_->SetStrikethrough(strikethrough); }

void StdFont::SetWeight(int weight) {
  // Both ends are allowed: 0 and 1000 pass, -1 and 1001 raise.
  if (weight < 0 || weight > kMaxWeight) Raise(kErrInvalidPropertyValue);
  font_->SetWeight(weight);
}

void StdFont::SetCharset(int charset) {
  if (charset < 0 || charset > 255) Raise(kErrInvalidPropertyValue);
  font_->SetCharset(charset);
}

platform::Ref<StdFont> StdFont::Clone() const { return Wrap(font_->Clone()); }

// The listener belongs to the platform font and can outlive this wrapper, so it must be removed
// before anything it captures goes away.
int StdFont::AddListener(std::function<void()> listener) {
  return font_->AddListener(std::move(listener));
}

void StdFont::RemoveListener(int id) { font_->RemoveListener(id); }

}  // namespace vitrelle::host
