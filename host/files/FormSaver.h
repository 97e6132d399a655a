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

#include <string>

#include "host/files/FormDocument.h"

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

  const ControlRegistry& registry_;
  std::string file_name_;
};

}  // namespace vitrelle::host
