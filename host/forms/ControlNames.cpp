/*
 * Maps a name, then an optional index, to the controls listed under them. Add and Rename put
 * controls in, and Take is the shared removal behind Remove and Rename. Lists and names left empty
 * are dropped at once, and Find and Has rely on that.
 */
#include "host/forms/ControlNames.h"

#include <algorithm>

#include "host/forms/Control.h"

namespace vitrelle::host {

ControlNames::List& ControlNames::ListOf(Named& named, std::optional<int> index) {
  // An index not seen before gets an empty list here, so the caller must put a control in it
  // straight away.
  return index ? named.elements[*index] : named.plain;
}

void ControlNames::Add(Control& control) {
  ListOf(names_[control.Name()], control.Index()).push_back(&control);
}

void ControlNames::Take(std::string_view name, std::optional<int> index, const Control& control) {
  auto named = names_.find(name);
  if (named == names_.end()) return;
  Named& n = named->second;
  if (index) {
    auto element = n.elements.find(*index);
    if (element == n.elements.end()) return;
    std::erase(element->second, &control);
    // Find calls front() on an element's list without testing it, so an empty one must not stay.
    if (element->second.empty()) n.elements.erase(element);
  } else {
    std::erase(n.plain, &control);
  }
  // Has tests only that the name is present, so the entry goes with its last control.
  if (n.plain.empty() && n.elements.empty()) names_.erase(named);
}

void ControlNames::Remove(const Control& control) {
  Take(control.Name(), control.Index(), control);
}

void ControlNames::Rename(Control& control, std::string_view old_name,
                          std::optional<int> old_index) {
  // The old entry goes first: if only the case of the name changed, both names lead to the same
  // list and the control would stand in it twice.
  Take(old_name, old_index, control);
  List& list = ListOf(names_[control.Name()], control.Index());
  const std::size_t at = position_(control);
  // Keeps the list in form order: a control at position 5 joining ones at 2 and 8 goes between
  // them. The control must still be listed, as its position is asked for here.
  list.insert(
      std::upper_bound(list.begin(), list.end(), at,
                       [this](std::size_t p, const Control* c) { return p < position_(*c); }),
      &control);
}

Control* ControlNames::Find(std::string_view name, std::optional<int> index) const {
  auto named = names_.find(name);
  if (named == names_.end()) return nullptr;
  const Named& n = named->second;
  if (!index) return n.plain.empty() ? nullptr : n.plain.front();
  auto element = n.elements.find(*index);
  return element == n.elements.end() ? nullptr : element->second.front();
}

bool ControlNames::Has(std::string_view name) const { return names_.find(name) != names_.end(); }

}  // namespace vitrelle::host
