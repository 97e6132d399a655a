// Makes a Form and its controls from a checked FormDocument (the loading half
// of FormFile; see there for the order of the steps).
#pragma once

#include <string>

#include "host/files/FormDocument.h"

namespace vitrelle::host {

class Application;
class Container;
class ControlRegistry;
class Form;

class FormLoader {
 public:
  FormLoader(Application& app, const ControlRegistry& registry, std::string file_name)
      : app_(app), registry_(registry), file_name_(std::move(file_name)) {}

  // Throws FormFileError; on failure the form made so far is unloaded.
  Form& Load(const FormDocument& doc);

 private:
  void CheckClasses(const std::vector<ControlEntry>& entries) const;
  void ApplyFormProperties(Form& form, const FormEntry& entry) const;
  void LoadControl(Form& form, Container* container, const ControlEntry& entry);

  Application& app_;
  const ControlRegistry& registry_;
  std::string file_name_;
  int load_order_ = 0;
};

}  // namespace vitrelle::host
