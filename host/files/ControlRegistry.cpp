/*
 * Keeps the control classes in a vector that is searched from the front, ignoring case, which also
 * gives the registration order. A second map leads from the C++ type back to the registered name;
 * creation adds to it, so saving can name controls whose factory does not reveal the type
 * beforehand.
 */
#include "host/files/ControlRegistry.h"

#include <algorithm>
#include <stdexcept>

#include "host/runtime/MemberTable.h"

namespace vitrelle::host {

void ControlRegistry::Register(std::string class_name, Factory factory) {
  if (class_name.empty() || !factory)
    throw std::logic_error("a control class needs a name and a factory");
  if (Find(class_name)) throw std::logic_error("control class registered twice: " + class_name);
  entries_.push_back({std::move(class_name), std::move(factory), nullptr});
}

void ControlRegistry::SetRoute(std::string_view class_name, Route route) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return NameEquals(e.name, class_name); });
  if (it == entries_.end())
    throw std::logic_error("no control class to route: " + std::string(class_name));
  // Replaces an earlier route; setting an empty one brings back the plain factory. The registered
  // factory itself is kept either way.
  it->route = std::move(route);
}

const ControlRegistry::Entry* ControlRegistry::Find(std::string_view class_name) const {
  for (const Entry& e : entries_) {
    if (NameEquals(e.name, class_name)) return &e;
  }
  return nullptr;
}

bool ControlRegistry::Has(std::string_view class_name) const { return Find(class_name) != nullptr; }

ControlRef ControlRegistry::Create(std::string_view class_name) const {
  const Entry* e = Find(class_name);
  if (!e) return nullptr;
  // A route or factory may return null, which is passed on and teaches the type map nothing.
  ControlRef control = e->route ? e->route(e->factory) : e->factory();
  if (control) {
    const Control& made = *control;
    // The first name recorded for a type stays: if two classes make the same C++ type, ClassNameOf
    // gives the name recorded first.
    by_type_.try_emplace(std::type_index(typeid(made)), e->name);
  }
  return control;
}

std::string ControlRegistry::CanonicalName(std::string_view class_name) const {
  const Entry* e = Find(class_name);
  return e ? e->name : std::string();
}

std::vector<std::string> ControlRegistry::Names() const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) names.push_back(e.name);
  return names;
}

std::string ControlRegistry::ClassNameOf(const Control& control) const {
  auto it = by_type_.find(std::type_index(typeid(control)));
  return it == by_type_.end() ? std::string() : it->second;
}

}  // namespace vitrelle::host
