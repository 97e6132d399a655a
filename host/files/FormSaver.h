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
#include <typeinfo>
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
  // The same document, handed to the sink entry by entry as it is captured.
  void Capture(Form& form, FormEntrySink& sink) const;

 private:
  // Fills every member of e but path and controls.
  void Fill(ControlEntry& e, Control& control) const;

  // What an intrinsic class saves, found once for each class of one capture:
  // the members it saves, and, read when first needed, what a new control
  // of the class holds in each (none when the new control cannot tell).
  struct ClassDefaults {
    std::vector<const Member*> saved;
    ControlRef fresh;
    std::vector<std::optional<std::optional<Variant>>> values;  // by place in saved
  };
  ClassDefaults& DefaultsOf(Control& control, const std::string& class_name) const;
  // Appends to an empty bag.
  void IntrinsicBag(Control& control, ClassDefaults& defaults, PropertyBag& bag) const;

  // What one C++ type of control is saved as, found once for each type of
  // one capture (a form has a few types and many controls): its registered
  // name, and for an intrinsic control its table's defaults.
  struct TypeSeen {
    const std::type_info* type;
    const MemberTable* members;
    std::string class_name;
    bool user_control;
    ClassDefaults* defaults;  // found when its first control is saved
  };
  TypeSeen& TypeOf(Control& control) const;

  const ControlRegistry& registry_;
  std::string file_name_;
  mutable std::map<std::pair<std::string, const MemberTable*>, ClassDefaults> defaults_;
  mutable std::vector<TypeSeen> types_;
  // The values an intrinsic control saves, gathered before its bag is made
  // at its size (kept between controls for its room).
  mutable std::vector<std::pair<const Member*, Variant>> differing_;
};

}  // namespace vitrelle::host
