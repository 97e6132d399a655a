// The promise every fuzz target that ends with a live form checks: the form
// saves, what it saved loads again, and the form loaded from it saves to the
// same bytes. The second load happens on a desktop of its own, in the mode
// of the first form's application, and must leave no window, DC, bitmap,
// region, picture or font behind once it has gone.
#pragma once

#include <string>

namespace vitrelle::host {
class ControlRegistry;
class Form;
}  // namespace vitrelle::host

namespace vitrelle::fuzz {

class SaveRoundTrip {
 public:
  // Throws FuzzFault naming what broke, with the first line that differs
  // when the two saves differ.
  static void Check(host::Form& form, const host::ControlRegistry& registry);

  // The form as form-file text; FormFileError when it cannot be saved.
  static std::string Save(host::Form& form, const host::ControlRegistry& registry);
};

}  // namespace vitrelle::fuzz
