/*
 * Builds a form from a stream of pseudo-random draws, all taken from one generator seeded in the
 * constructor, so adding, removing or reordering a draw changes the rest of the form for a given
 * seed. Build sets up the form itself, then hands one class name after another to AddControl,
 * which picks a parent, names, initialises and places the control before Randomise writes its
 * properties. Sites and names gathered for earlier controls decide where later ones may go and
 * which arrays they may join. Nothing clears these lists, so an object is good for one Build.
 */
#include "RandomForm.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "host/files/ControlRegistry.h"
#include "host/forms/Application.h"
#include "host/forms/Container.h"
#include "host/forms/Control.h"
#include "host/forms/Form.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"
#include "host/runtime/Variant.h"
#include "platform/Picture.h"

namespace vitrelle::stress {
namespace {

using host::Variant;
using host::VarType;

// What the form file's entry carries, and what only a run has.
constexpr std::string_view kNotRandomised[] = {
    "Name",    "Index",    "Left",      "Top",     "Width", "Height", "TabIndex", "TabStop",
    "Visible", "SelStart", "SelLength", "SelText", "hWnd",  "Parent", "Container"};

constexpr std::array<const char*, 5> kFontNames = {"MS Sans Serif", "DejaVu Sans", "Arial",
                                                   "Courier New", "Tahoma"};
constexpr std::array<double, 7> kFontSizes = {6, 8.25, 9.75, 12, 14.25, 18, 24};

// Characters for strings: letters, digits, spaces, the access-key marker,
// quotes and a backslash (which the file escapes), and letters beyond ASCII.
constexpr std::array<std::string_view, 14> kPieces = {
    "a", "Z", "x", "7", " ", "&", "&&", "\"", "\\", "\xC3\xA9", "\xE6\x97\xA5", "-", "Ok", "\t"};

// Keeps what follows the last dot, so "A.B" gives "B"; a name without a dot comes back whole.
std::string ShortName(std::string_view class_name) {
  const std::size_t dot = class_name.rfind('.');
  return std::string(dot == std::string_view::npos ? class_name : class_name.substr(dot + 1));
}

}  // namespace

bool RandomForm::Randomised(const host::Member& m) {
  if (m.kind != host::MemberKind::kProperty || !m.get || !m.put ||
      (m.flags & host::kFlagReadOnly)) {
    return false;
  }
  for (std::string_view n : kNotRandomised) {
    if (host::NameEquals(n, m.name)) return false;
  }
  // Of the object types only these two pass, because RandomValue can make no other object.
  return m.type.var != VarType::kObject || m.type.name == "Font" || m.type.name == "Picture";
}

// The client size is drawn here and not in Build, so that the screen size can be asked for before
// there is a host to build on.
RandomForm::RandomForm(const host::ControlRegistry& registry, std::uint32_t seed)
    : registry_(registry), random_(seed) {
  client_width_px_ = Between(240, 560);
  client_height_px_ = Between(180, 420);
}

// The limit counts pieces, not bytes: a piece may take up to three bytes in UTF-8, so a limit of
// 12 allows 36 bytes. Zero pieces give an empty string.
std::string RandomForm::RandomText(int max_length) {
  std::string text;
  const int n = Between(0, max_length);
  for (int i = 0; i < n; ++i) text += kPieces[Between(0, int(kPieces.size()) - 1)];
  return text;
}

// Goes by the type's name first and by its variant type only afterwards, since a font, a picture
// and a colour need more than their variant type tells. On false, out is left untouched and the
// caller must skip the member.
bool RandomForm::RandomValue(const std::string& name, const host::TypeRef& of, Variant& out) {
  const std::string& type = of.name;
  // Small numbers often (enumerations and flags live there), the edges of the
  // type sometimes, anything of the type now and then.
  auto integer = [&](std::int64_t low, std::int64_t high) -> std::int64_t {
    // Ten equal picks: 0 to 5 give -1 to 8, 6 and 7 give 0 to 2000, 8 gives one of the two limits,
    // and 9 gives anything between them.
    const int pick = Between(0, 9);
    if (pick < 6) return Between(-1, 8);
    if (pick < 8) return Between(0, 2000);
    if (pick < 9) return Chance(0.5) ? low : high;
    return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
  };
  if (type == "Font") {
    platform::FontDesc desc;
    desc.name = kFontNames[Between(0, int(kFontNames.size()) - 1)];
    desc.size = kFontSizes[Between(0, int(kFontSizes.size()) - 1)];
    desc.bold = Chance(0.3);
    desc.italic = Chance(0.3);
    desc.underline = Chance(0.2);
    desc.strikethrough = Chance(0.2);
    desc.weight = desc.bold ? 700 : 400;
    out = Variant::Object(host::StdFont::Create(desc));
    return true;
  }
  if (type == "Picture") {
    if (Chance(0.2)) {
      out = Variant::Nothing();
      return true;
    }
    const int w = Between(1, 48), h = Between(1, 32);
    // A gradient from a random base colour, adding 9 a column and 5 a row: the pixel at x 2, y 1
    // is base + 23. The mask is applied after the sum, so a carry out of the low 24 bits cannot
    // reach the alpha byte, which stays 0xFF.
    const std::uint32_t base = static_cast<std::uint32_t>(random_());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        pixels[static_cast<std::size_t>(y) * w + x] =
            0xFF000000u | ((base + static_cast<std::uint32_t>(x * 9 + y * 5)) & 0xFFFFFFu);
      }
    }
    out = Variant::Object(
        host::StdPicture::Wrap(platform::Picture::FromPixels(w, h, pixels.data(), w * 4)));
    return true;
  }
  if (type == "OLE_COLOR") {
    // Half the colours have the high bit set, which marks an index into the system colours; the
    // rest are plain 24-bit values. As a Long the first kind is negative: 0x80000005 becomes
    // -2147483643.
    const std::uint32_t colour = Chance(0.5)
                                     ? 0x80000000u | static_cast<std::uint32_t>(Between(0, 24))
                                     : static_cast<std::uint32_t>(random_()) & 0xFFFFFFu;
    out = Variant::Long(static_cast<std::int32_t>(colour));
    return true;
  }
  switch (of.var) {
    case VarType::kBoolean:
      out = Variant::Boolean(Chance(0.5));
      return true;
    case VarType::kInteger:
      out = Variant::Integer(static_cast<std::int16_t>(integer(-32768, 32767)));
      return true;
    case VarType::kLong:
      out = Variant::Long(static_cast<std::int32_t>(integer(INT32_MIN, INT32_MAX)));
      return true;
    case VarType::kSingle:
      // Quarter steps from -10 to 100, which binary floating point holds exactly.
      out = Variant::Single(static_cast<float>(Between(-40, 400)) / 4);
      return true;
    case VarType::kDouble:
      out = Variant::Double(static_cast<double>(Between(-40, 400)) / 4);
      return true;
    case VarType::kString:
      // A font name is a string too: mostly one that exists.
      if (name == "FontName" && Chance(0.8)) {
        out = Variant::String(kFontNames[Between(0, int(kFontNames.size()) - 1)]);
      } else {
        out = Variant::String(RandomText(12));
      }
      return true;
    default:
      return false;  // objects other than fonts and pictures
  }
}

void RandomForm::Randomise(host::Control& control) {
  for (const host::Member* m : control.Members().AllMembers()) {
    if (!Randomised(*m) || !Chance(0.6)) continue;
    Variant value;
    if (!RandomValue(m->name, m->type, value)) continue;
    try {
      // Counted before the attempt, so Writes() includes the refused ones.
      ++writes_;
      control.Set(m->name, value);
    } catch (const host::HostError&) {
      ++refused_;
      // Refused, as the designer refuses an entry: the control is as it was.
    }
  }
}

void RandomForm::AddControl(host::Form& form, const std::string& class_name) {
  host::ControlRef control = registry_.Create(class_name);
  // The site: the form, or a container made earlier that is not too deep.
  std::vector<const Site*> open;
  // The form has depth 0 and is therefore open at every call. A container inside two others has
  // depth 3 and stays empty.
  for (const Site& s : sites_) {
    if (s.depth < kMaxDepth) open.push_back(&s);
  }
  // A copy, because adding this control's own site at the end may move the elements of sites_.
  const Site site = *open[Between(0, int(open.size()) - 1)];
  // A name of its own, or the next element of an array of its class.
  std::vector<Named*> arrays;
  for (Named& n : names_) {
    if (n.class_name == class_name && n.next_index >= 0) arrays.push_back(&n);
  }
  if (!arrays.empty() && Chance(0.4)) {
    Named& array = *arrays[Between(0, int(arrays.size()) - 1)];
    control->SetName(array.name);
    control->SetIndex(array.next_index);
    // After element 1, a step of 4 makes the next element 5, leaving 2 to 4 unused.
    array.next_index += Chance(0.8) ? 1 : Between(2, 5);  // gaps too
  } else {
    // The number grows with each new name but not with further array elements, which share theirs:
    // a third name might be "Frame3".
    const std::string name = ShortName(class_name) + std::to_string(names_.size() + 1);
    const bool array = Chance(0.25);
    control->SetName(name);
    if (array) control->SetIndex(0);
    // Element 0 has just been taken, so an array goes on at 1.
    names_.push_back({name, class_name, array ? 1 : -1});
  }
  form.AddControl(control, site.container);
  // Initialisation comes before the move and the random values, so it cannot overwrite them.
  if (auto* user = dynamic_cast<host::UserControl*>(control.get())) {
    user->InitProperties();
  } else {
    control->InitNew();
  }
  const bool container = control->HoldsControls();
  const int width = container ? Between(1500, 4500) : Between(300, 3000);
  const int height = container ? Between(900, 3000) : Between(200, 900);
  // Up to half the control may hang over the right or bottom edge: 3000 wide in a site of 8400, it
  // starts at 6900 at most. The max keeps the range valid in a small site, where 1500 - 2250 would
  // put the upper bound below the lower.
  control->Move(Between(0, std::max(0, site.width_twips - width / 2)),
                Between(0, std::max(0, site.height_twips - height / 2)), width, height);
  Randomise(*control);
  // Randomise leaves out visibility and tab order, so they are varied here.
  if (Chance(0.2)) control->SetVisible(false);
  if (Chance(0.2)) control->SetTabStop(false);
  if (Chance(0.3)) {
    try {
      control->SetTabIndex(Between(0, int(form.Controls().size())));
    } catch (const host::HostError&) {
      // Refused: the load order stands.
    }
  }
  made_.push_back(class_name + " " + control->Name() +
                  (control->Index() ? "(" + std::to_string(*control->Index()) + ")" : "") + " in " +
                  (site.depth == 0 ? std::string("the form") : "a container") + " at depth " +
                  std::to_string(site.depth));
  if (container) {
    if (auto* inner = dynamic_cast<host::Container*>(control.get())) {
      sites_.push_back({inner, width, height, site.depth + 1});
    }
  }
}

host::Form& RandomForm::Build(host::Application& app) {
  host::Form& form = app.AddForm("Form1");
  // 15 twips to a pixel at 96 dpi, so 240 pixels become 3600.
  form.SetClientSize(client_width_px_ * 15, client_height_px_ * 15);
  form.SetCaption(RandomText(16));
  form.SetBackColor(Chance(0.5) ? 0x80000000u | static_cast<std::uint32_t>(Between(0, 24))
                                : static_cast<std::uint32_t>(random_()) & 0xFFFFFFu);
  Variant value;
  if (Chance(0.5) && RandomValue("Picture", host::PictureType(), value) && !value.IsNothing()) {
    form.SetPicture(
        platform::Ref<host::StdPicture>(dynamic_cast<host::StdPicture*>(value.ToObject().get())));
  }
  if (Chance(0.7) && RandomValue("Font", host::FontType(), value)) {
    form.SetFont(
        platform::Ref<host::StdFont>(dynamic_cast<host::StdFont*>(value.ToObject().get())));
  }
  // The null container stands for the form. This site must exist before the first AddControl,
  // which picks from the list.
  sites_.push_back({nullptr, form.ClientWidth(), form.ClientHeight(), 0});
  // Every class once, in a random order, then more of any class.
  std::vector<std::string> classes = registry_.Names();
  std::shuffle(classes.begin(), classes.end(), random_);
  const int more = Between(4, 20);
  // The range grows with the list, so a class already repeated is likelier to be drawn again. The
  // registry must know at least one class.
  for (int i = 0; i < more; ++i) classes.push_back(classes[Between(0, int(classes.size()) - 1)]);
  for (const std::string& c : classes) AddControl(form, c);
  return form;
}

}  // namespace vitrelle::stress
