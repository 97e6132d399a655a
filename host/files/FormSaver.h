// Captures a Form into a FormDocument (the saving half of FormFile).
//
// Controls are taken from the form's Controls list (load order) and nested
// under the form-level control that contains them. A user control's bag is
// what its WriteProperties writes. An intrinsic control's bag holds its
// stored properties that differ from those of a new control of its class:
// every member that can be read and written, except those the entry itself
// carries (Name, Index, Left, Top, Width, Height, TabIndex, TabStop,
// Visible), the state of a run (the selection of a text box), the font
// shortcuts (FontName, FontBold, ... which the Font carries) and objects
// other than fonts and pictures.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/files/FormDocument.h"
#include "host/forms/Control.h"
#include "host/runtime/MemberTable.h"

namespace vitrelle::host {

class Control;
class ControlRegistry;
class Form;
class PropertyBag;

class FormSaver {
 public:
  FormSaver(const ControlRegistry& registry, std::string file_name)
      : registry_(registry), file_name_(std::move(file_name)) {}

  // Throws FormFileError.
  FormDocument Capture(Form& form) const;

 private:
  ControlEntry Entry(Form& form, Control& control, const std::string& path) const;
  PropertyBag IntrinsicBag(Control& control, const std::string& class_name,
                           const std::string& path) const;

  // What an intrinsic class saves, found once for each class of one capture:
  // the members it saves, and, read when first needed, what a new control
  // of the class holds in each (none when the new control cannot tell).
  struct ClassDefaults {
    std::vector<const Member*> saved;
    ControlRef fresh;
    std::vector<std::optional<std::optional<Variant>>> values;  // by place in saved
  };
  ClassDefaults& DefaultsOf(Control& control, const std::string& class_name) const;

  const ControlRegistry& registry_;
  std::string file_name_;
  mutable std::map<std::pair<std::string, const MemberTable*>, ClassDefaults> defaults_;
};

}  // namespace vitrelle::host
