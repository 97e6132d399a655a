#include "host/files/FormSaver.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <utility>

#include "host/files/ControlRegistry.h"
#include "host/files/FormFileError.h"
#include "host/forms/Form.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"

namespace vitrelle::host {
namespace {

// Members an intrinsic control's bag leaves out (see the header).
constexpr std::string_view kNotInBag[] = {
    "Name",     "Index",     "Left",     "Top",        "Width",         "Height",
    "TabIndex", "TabStop",   "Visible",  "SelStart",   "SelLength",     "SelText",
    "FontName", "FontSize",  "FontBold", "FontItalic", "FontUnderline", "FontStrikethru",
    "hWnd",     "Container", "Parent",
};

bool Saved(const Member& m) {
  if (m.kind != MemberKind::kProperty || !m.get || !m.put || (m.flags & kFlagReadOnly))
    return false;
  for (std::string_view n : kNotInBag) {
    if (NameEquals(n, m.name)) return false;
  }
  return true;
}

bool Persistable(const Variant& v) {
  if (!v.IsObject() || v.IsNothing()) return true;
  ObjectRef o = v.ToObject();
  return dynamic_cast<StdFont*>(o.get()) || dynamic_cast<StdPicture*>(o.get());
}

std::string HostErrorText(const HostError& e) {
  return fmt::format("{} (error {})", e.Description(), e.Number());
}

}  // namespace

FormDocument FormSaver::Capture(Form& form) const {
  FormDocument doc;
  FormEntry& f = doc.form;
  f.name = form.Name();
  f.caption = form.Caption();
  f.client_width = form.ClientWidth();
  f.client_height = form.ClientHeight();
  f.back_color = form.BackColor();
  if (platform::Ref<StdPicture> picture = form.Picture(); picture && !picture->IsEmpty()) {
    f.picture = Variant::Object(picture);
  }
  if (platform::Ref<StdFont> font = form.Font()) f.font = Variant::Object(font);

  // Form-level controls in load order, each under the control containing it.
  std::vector<Control*> top;
  std::map<Control*, std::vector<Control*>> children;
  for (const ObjectRef& listed : form.Controls()) {
    Control* c = Form::ControlOf(listed.get());
    if (!c) continue;
    Container* in = c->ContainerOf();
    auto* parent = dynamic_cast<Control*>(in);
    if (in == static_cast<Container*>(&form) || !parent || !form.IsFormControl(*parent)) {
      top.push_back(c);
    } else {
      children[parent].push_back(c);
    }
  }
  std::function<void(const std::vector<Control*>&, const std::string&, std::vector<ControlEntry>&)>
      add = [&](const std::vector<Control*>& list, const std::string& path,
                std::vector<ControlEntry>& out) {
        for (Control* c : list) {
          std::string entry_path = fmt::format("{}[{}]", path, out.size());
          out.push_back(Entry(form, *c, entry_path));
          auto kids = children.find(c);
          if (kids != children.end())
            add(kids->second, entry_path + ".Controls", out.back().controls);
        }
      };
  add(top, "form.Controls", f.controls);
  return doc;
}

ControlEntry FormSaver::Entry(Form& form, Control& control, const std::string& path) const {
  ControlEntry e;
  e.path = path;
  e.class_name = registry_.ClassNameOf(control);
  if (e.class_name.empty()) {
    throw FormFileError(file_name_, path,
                        fmt::format("cannot save \"{}\": its class {} is not registered",
                                    control.Name(), control.ClassName()));
  }
  e.name = control.Name();
  e.index = control.Index();
  e.left = control.Left();
  e.top = control.Top();
  e.width = control.Width();
  e.height = control.Height();
  e.tab_index = control.TabIndex();
  e.tab_stop = control.TabStop();
  e.visible = control.Visible();
  try {
    if (auto* user_control = dynamic_cast<UserControl*>(&control)) {
      PropertyBag bag;
      user_control->WriteProperties(bag);
      e.properties = std::move(bag);
    } else {
      e.properties = IntrinsicBag(control, e.class_name, path);
    }
  } catch (const HostError& err) {
    throw FormFileError(file_name_, path + ".Properties", HostErrorText(err));
  }
  return e;
}

FormSaver::ClassDefaults& FormSaver::DefaultsOf(Control& control,
                                                const std::string& class_name) const {
  auto [it, fresh] = defaults_.try_emplace({class_name, &control.Members()});
  ClassDefaults& d = it->second;
  if (fresh) {
    for (const Member* m : control.Members().AllMembers())
      if (Saved(*m)) d.saved.push_back(m);
    d.values.resize(d.saved.size());
    d.fresh = registry_.Create(class_name);
  }
  return d;
}

// A new control's values stay what they were when it was made (nothing
// sites or changes it), so each class's are read once.
PropertyBag FormSaver::IntrinsicBag(Control& control, const std::string& class_name,
                                    const std::string& path) const {
  ClassDefaults& defaults = DefaultsOf(control, class_name);
  PropertyBag bag;
  for (std::size_t i = 0; i < defaults.saved.size(); ++i) {
    const Member* m = defaults.saved[i];
    // The row itself rather than its name: an intrinsic control binds a
    // name to its own table's row of that name, which `saved` holds.
    Variant value = control.InvokeGet(*m);
    if (!Persistable(value)) continue;
    std::optional<std::optional<Variant>>& known = defaults.values[i];
    if (!known) {
      try {
        known.emplace(defaults.fresh->Get(m->name));
      } catch (const HostError&) {
        // A new control that cannot tell its default (it is not sited): keep the value.
        known.emplace(std::nullopt);
      }
    }
    const bool differs = !*known || !EqualsDefault(value, **known);
    // The member names are distinct: each goes in without a search of the bag.
    if (differs) bag.Append(m->name, std::move(value));
  }
  return bag;
}

}  // namespace vitrelle::host
