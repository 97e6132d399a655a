#include "host/files/FormLoader.h"

#include <fmt/format.h>

#include "host/files/ControlRegistry.h"
#include "host/files/FormFileError.h"
#include "host/files/JsonPath.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MessageText.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"

namespace vitrelle::host {
namespace {

std::string HostErrorText(const HostError& e) {
  return fmt::format("{} (error {})", e.Description(), e.Number());
}

template <typename T>
platform::Ref<T> ObjectAs(const Variant& v) {
  ObjectRef object = v.ToObject();
  return platform::Ref<T>(dynamic_cast<T*>(object.get()));
}

}  // namespace

Form& FormLoader::Load(const FormDocument& doc) {
  CheckClasses(doc.form.controls);
  Form& form = app_.AddForm(doc.form.name);
  // Unloading a form that failed half-way must not hide the first error.
  auto unload = [&form] {
    try {
      form.Unload();
    } catch (const HostError&) {
      // The form is going anyway; the load error is the one to report.
    }
  };
  try {
    ApplyFormProperties(form, doc.form);
    for (const ControlEntry& entry : doc.form.controls) LoadControl(form, nullptr, entry);
  } catch (const FormFileError&) {
    unload();
    throw;
  } catch (const HostError& e) {
    unload();
    throw FormFileError(file_name_, "form", HostErrorText(e));
  } catch (const std::exception& e) {
    unload();
    throw FormFileError(file_name_, "form", e.what());  // a failure of the platform
  }
  return form;
}

void FormLoader::CheckClasses(const std::vector<ControlEntry>& entries) const {
  for (const ControlEntry& entry : entries) {
    if (!registry_.Has(entry.class_name)) {
      std::string known;
      for (const std::string& n : registry_.Names()) known += (known.empty() ? "" : ", ") + n;
      throw FormFileError(file_name_, entry.path + ".Class",
                          fmt::format("unknown class \"{}\" (expected one of {})",
                                      Abbreviate(entry.class_name), known));
    }
    CheckClasses(entry.controls);
  }
}

void FormLoader::ApplyFormProperties(Form& form, const FormEntry& entry) const {
  // Each property's failure is reported at its own key.
  const auto at = [this](const char* key, const auto& apply) {
    try {
      apply();
    } catch (const HostError& e) {
      throw FormFileError(file_name_, JoinPath("form", key), HostErrorText(e));
    }
  };
  if (entry.caption) at("Caption", [&] { form.SetCaption(*entry.caption); });
  // One side at a time, so that a refusal names the side refused.
  if (entry.client_width) {
    at("ClientWidth", [&] { form.SetClientSize(*entry.client_width, form.ClientHeight()); });
  }
  if (entry.client_height) {
    at("ClientHeight", [&] { form.SetClientSize(form.ClientWidth(), *entry.client_height); });
  }
  if (entry.back_color) at("BackColor", [&] { form.SetBackColor(*entry.back_color); });
  if (!entry.picture.IsNothing())
    at("Picture", [&] { form.SetPicture(ObjectAs<StdPicture>(entry.picture)); });
  if (!entry.font.IsNothing()) at("Font", [&] { form.SetFont(ObjectAs<StdFont>(entry.font)); });
}

void FormLoader::LoadControl(Form& form, Container* container, const ControlEntry& entry) {
  ControlRef control = registry_.Create(entry.class_name);
  if (!control) {
    throw FormFileError(file_name_, entry.path + ".Class",
                        fmt::format("the class \"{}\" made no control", entry.class_name));
  }
  int order = load_order_++;
  // Where a failure is reported: the entry, one of its keys, or the property
  // being set (the path is made only for a failure).
  const char* key = nullptr;
  const std::string* property = nullptr;
  const auto at = [&] {
    if (property) return JoinPath(JoinPath(entry.path, "Properties"), *property);
    return key ? JoinPath(entry.path, key) : entry.path;
  };
  try {
    control->SetName(entry.name);
    control->SetIndex(entry.index);
    Object& listed = form.AddControl(control, container);
    auto* user_control = dynamic_cast<UserControl*>(control.get());
    const auto place = [&] {
      control->Move(entry.left.value_or(control->Left()), entry.top.value_or(control->Top()),
                    entry.width.value_or(control->Width()),
                    entry.height.value_or(control->Height()));
    };
    // A user control has its place and size before it reads its properties,
    // so that what it does while reading (aligning its parts to its width,
    // capturing its background) sees the rectangle it will have.
    if (user_control) place();
    if (user_control && entry.properties) {
      PropertyBag bag = *entry.properties;
      user_control->ReadProperties(bag);
    } else if (user_control) {
      user_control->InitProperties();
    } else if (entry.properties) {
      for (const auto& [name, value] : entry.properties->entries()) {
        property = &name;
        listed.Set(name, value);
      }
      property = nullptr;
    } else {
      control->InitNew();
    }
    place();
    key = "TabIndex";
    control->SetTabIndex(entry.tab_index.value_or(order));
    key = nullptr;
    control->SetTabStop(entry.tab_stop);
    control->SetVisible(entry.visible);
  } catch (const HostError& e) {
    throw FormFileError(file_name_, at(), HostErrorText(e));
  } catch (const std::exception& e) {
    throw FormFileError(file_name_, at(), e.what());
  }
  if (entry.controls.empty()) return;
  auto* inner = dynamic_cast<Container*>(control.get());
  if (!inner || !control->HoldsControls()) {
    throw FormFileError(
        file_name_, entry.path + ".Controls",
        fmt::format("a {} cannot hold controls", registry_.CanonicalName(entry.class_name)));
  }
  for (const ControlEntry& child : entry.controls) LoadControl(form, inner, child);
}

}  // namespace vitrelle::host
