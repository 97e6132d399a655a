// The form's listed controls by name and index, for lookups that cost the
// same on a form of ten controls as on one of ten thousand.
//
// A name is looked up without regard to case, folded as NameEquals folds it
// ('A' to 'Z' only). Each name holds the controls without an Index and, for
// the elements of a control array, the controls of each Index; each list is
// in the order of the form's Controls, so that a lookup answers the first
// listed control, as a walk of the list would. A list holds more than one
// control only when a program lists two controls alike (a form file refuses
// that).
//
// The form keeps it: Add when a control is listed (at the end of the list),
// Remove when it is unlisted, Rename when a listed control changes its name
// or index.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/runtime/MemberTable.h"

namespace vitrelle::host {

class Control;

class ControlNames {
 public:
  // Where a control stands in the form's list (smaller: listed earlier).
  using Position = std::function<std::size_t(const Control&)>;
  explicit ControlNames(Position position) : position_(std::move(position)) {}

  // The control listed last, under its name and index.
  void Add(Control& control);
  void Remove(const Control& control);
  // The control, listed under an old name and index, now has its own.
  void Rename(Control& control, std::string_view old_name, std::optional<int> old_index);
  void Clear() { names_.clear(); }

  // The first listed control with that name and index, or null.
  Control* Find(std::string_view name, std::optional<int> index) const;
  // Whether any listed control has that name, with or without an index.
  bool Has(std::string_view name) const;

 private:
  using List = std::vector<Control*>;
  struct Named {
    List plain;                              // without an Index
    std::unordered_map<int, List> elements;  // by Index
  };
  List& ListOf(Named& named, std::optional<int> index);
  void Take(std::string_view name, std::optional<int> index, const Control& control);

  Position position_;
  NameMap<Named> names_;
};

}  // namespace vitrelle::host
