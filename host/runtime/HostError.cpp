/*
 * Turns an error number into a thrown HostError that carries the number and a text. Raise builds
 * the exception, and its constructors take the text from the switch in ErrorDescription unless the
 * caller supplies one. Code that catches a HostError can therefore rely on both Number and a
 * non-empty Description.
 */
#include "host/runtime/HostError.h"

#include <utility>

namespace vitrelle::host {

std::string ErrorDescription(int number) {
  switch (number) {
    case 3:
      return "Return without GoSub";
    // Also the text for kErrCantMoveFocus, which has the same value 5.
    case 5:
      return "Invalid procedure call or argument";
    case 6:
      return "Overflow";
    case 7:
      return "Out of memory";
    case 9:
      return "Subscript out of range";
    case 11:
      return "Division by zero";
    case 13:
      return "Type mismatch";
    case 53:
      return "File not found";
    case 70:
      return "Permission denied";
    case 91:
      return "Object variable or With block variable not set";
    case 94:
      return "Invalid use of Null";
    case 340:
      return "Control array element doesn't exist";
    case 343:
      return "Object not an array";
    case 380:
      return "Invalid property value";
    case 381:
      return "Invalid property array index";
    case 383:
      return "Property is read-only";
    case 394:
      return "Property is write-only";
    case 400:
      return "Form already displayed; can't show modally";
    case 424:
      return "Object required";
    case 438:
      return "Object doesn't support this property or method";
    case 450:
      return "Wrong number of arguments or invalid property assignment";
    default:
      return "Application-defined or object-defined error";
  }
}

HostError::HostError(int number) : HostError(number, ErrorDescription(number)) {}

// An empty description is replaced by the standard one, so (6, "") reads "Overflow". The base
// class is initialized first and copies the text for what(); moving description any earlier would
// leave the base without it.
HostError::HostError(int number, std::string description)
    : std::runtime_error(description.empty() ? ErrorDescription(number) : description),
      number_(number),
      description_(description.empty() ? ErrorDescription(number) : std::move(description)) {}

void Raise(int number) { throw HostError(number); }

void Raise(int number, const std::string& description) { throw HostError(number, description); }

}  // namespace vitrelle::host
