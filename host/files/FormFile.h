// Form files: a form and its controls as one JSON document (see
// FormFileReader for what is checked, FormFileWriter for how it is written,
// ValueCodec for the saved values).
//
// Loading makes the form in the application's mode (run or design): the form
// and its properties first, then each control in file order, a container's
// controls right after it. A control is made by its Class through the
// registry, named, sited in its container, then loaded from its bag
// (ReadProperties for a user control, late-bound writes for an intrinsic
// control) or, without a "Properties" entry, initialised as a control placed
// new (InitProperties for a user control, InitNew for any other); then it is moved and sized,
// and its TabIndex, TabStop and Visible set. Loading does not raise the form's Load event: Show()
// does.
//
// A bad file never half-loads: every check that can be made on the document
// comes first (within the bounds of the InputLimits given, the defaults
// otherwise: see FormFileReader), and a failure while making the objects
// unloads the form before the error goes on. All errors are FormFileError.
//
// Saving captures the form: every control's bag (WriteProperties for user
// controls; for intrinsic controls the stored properties that differ from a
// new control's), and writes it atomically. The text is written as the
// form is captured, entry by entry, without the document kept whole; the
// bytes and the errors are those of Capture followed by FormFileWriter.
// Saving a loaded form and loading what was saved gives a form that saves
// to the same bytes.
#pragma once

#include <string>

#include "host/files/FormDocument.h"
#include "host/runtime/InputLimits.h"

namespace vitrelle::host {

class Application;
class ControlRegistry;
class Form;

class FormFile {
 public:
  static Form& Load(Application& app, const ControlRegistry& registry, const std::string& path,
                    const InputLimits& limits = {});
  // file_name is only for the messages.
  static Form& LoadDocument(Application& app, const ControlRegistry& registry,
                            const FormDocument& doc, const std::string& file_name);

  static void Save(Form& form, const ControlRegistry& registry, const std::string& path);
  static FormDocument Capture(Form& form, const ControlRegistry& registry,
                              const std::string& file_name);
};

}  // namespace vitrelle::host
