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

namespace {

// Keeps what a capture hands on as a document.
class DocumentSink : public FormEntrySink {
 public:
  explicit DocumentSink(FormDocument& doc) : doc_(doc) {}
  void Begin(FormEntry& form, std::size_t own, std::size_t) override {
    doc_.form = std::move(form);
    doc_.form.controls.reserve(own);
    open_.push_back(&doc_.form.controls);
  }
  void Enter(ControlEntry& entry, std::size_t contained) override {
    ControlEntry& kept = open_.back()->emplace_back(std::move(entry));
    if (contained == 0) return;
    kept.controls.reserve(contained);
    open_.push_back(&kept.controls);
  }
  void Leave(std::size_t contained) override {
    if (contained != 0) open_.pop_back();
  }
  void End() override {}

 private:
  FormDocument& doc_;
  std::vector<std::vector<ControlEntry>*> open_;  // the entries being filled, innermost last
};

}  // namespace

FormDocument FormSaver::Capture(Form& form) const {
  FormDocument doc;
  DocumentSink sink(doc);
  Capture(form, sink);
  return doc;
}

void FormSaver::Capture(Form& form, FormEntrySink& sink) const {
  FormEntry f;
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
  const std::vector<ObjectRef>& listed = form.Controls();
  std::vector<Control*> top;
  top.reserve(listed.size());
  std::map<Control*, std::vector<Control*>> children;
  std::size_t count = 0;
  for (const ObjectRef& o : listed) {
    Control* c = Form::ControlOf(o.get());
    if (!c) continue;
    ++count;
    Container* in = c->ContainerOf();
    // Most controls sit on the form itself: the cast is for the others.
    auto* parent = in == static_cast<Container*>(&form) ? nullptr : dynamic_cast<Control*>(in);
    if (!parent || !form.IsFormControl(*parent)) {
      top.push_back(c);
    } else {
      children[parent].push_back(c);
    }
  }
  sink.Begin(f, top.size(), count);
  // One entry, filled for each control in turn: its path is done with
  // before the entries it contains are filled.
  ControlEntry e;
  std::function<void(const std::vector<Control*>&, const std::string&)> add =
      [&](const std::vector<Control*>& list, const std::string& path) {
        for (std::size_t i = 0; i < list.size(); ++i) {
          Control* c = list[i];
          e.path.assign(path).append(1, '[').append(std::to_string(i)).append(1, ']');
          Fill(e, *c);
          const auto kids = children.find(c);
          const std::size_t contained = kids == children.end() ? 0 : kids->second.size();
          const std::string inner = contained ? e.path + ".Controls" : std::string();
          sink.Enter(e, contained);
          if (contained) add(kids->second, inner);
          sink.Leave(contained);
        }
      };
  add(top, "form.Controls");
  sink.End();
}

FormSaver::TypeSeen& FormSaver::TypeOf(Control& control) const {
  const std::type_info& type = typeid(control);
  const MemberTable* members = &control.Members();
  // By the type's own record: the same type met through another record
  // only costs one more entry.
  for (TypeSeen& t : types_)
    if (t.type == &type && t.members == members) return t;
  return types_.emplace_back(TypeSeen{&type, members, registry_.ClassNameOf(control),
                                      dynamic_cast<UserControl*>(&control) != nullptr, nullptr});
}

void FormSaver::Fill(ControlEntry& e, Control& control) const {
  TypeSeen& type = TypeOf(control);
  if (type.class_name.empty()) {
    throw FormFileError(file_name_, e.path,
                        fmt::format("cannot save \"{}\": its class {} is not registered",
                                    control.Name(), control.ClassName()));
  }
  e.class_name = type.class_name;
  e.name = control.Name();
  e.index = control.Index();
  e.left = control.Left();
  e.top = control.Top();
  e.width = control.Width();
  e.height = control.Height();
  e.tab_index = control.TabIndex();
  e.tab_stop = control.TabStop();
  e.visible = control.Visible();
  // The bag is emptied, not made again: what it had room for stays.
  PropertyBag& bag = e.properties ? *e.properties : e.properties.emplace();
  bag.Clear();
  try {
    if (type.user_control) {
      dynamic_cast<UserControl&>(control).WriteProperties(bag);
    } else {
      if (!type.defaults) type.defaults = &DefaultsOf(control, type.class_name);
      IntrinsicBag(control, *type.defaults, bag);
    }
  } catch (const HostError& err) {
    throw FormFileError(file_name_, e.path + ".Properties", HostErrorText(err));
  }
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
void FormSaver::IntrinsicBag(Control& control, ClassDefaults& defaults, PropertyBag& bag) const {
  differing_.clear();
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
    if (!*known || !EqualsDefault(value, **known)) differing_.emplace_back(m, std::move(value));
  }
  bag.Reserve(differing_.size());
  // The member names are distinct: each goes in without a search of the bag.
  for (auto& [m, value] : differing_) bag.Append(m->name, std::move(value));
}

}  // namespace vitrelle::host
