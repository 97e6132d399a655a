// Run-time errors of the host: one exception type carrying the host's error
// number and description. "Errors ignored" in a routine means catching this
// type locally, never a global flag.
#pragma once

#include <stdexcept>
#include <string>

namespace vitrelle::host {

enum ErrorNumber : int {
  kErrReturnWithoutGosub = 3,
  kErrInvalidProcedureCall = 5,
  kErrOverflow = 6,
  kErrOutOfMemory = 7,
  kErrSubscriptOutOfRange = 9,
  kErrDivisionByZero = 11,
  kErrTypeMismatch = 13,
  kErrFileNotFound = 53,
  kErrPermissionDenied = 70,
  kErrObjectRequired = 424,
  kErrObjectVariableNotSet = 91,
  kErrInvalidUseOfNull = 94,
  kErrInvalidPropertyValue = 380,
  kErrPropertyIsReadOnly = 383,
  kErrPropertyIsWriteOnly = 394,
  kErrObjectNotAnArray = 343,
  kErrControlArrayElementDoesNotExist = 340,
  kErrInvalidPropertyArrayIndex = 381,
  kErrCantMoveFocus = 5,  // the host raises "Invalid procedure call" for a focus it cannot give
  kErrObjectDoesntSupport = 438,
  kErrWrongNumberOfArguments = 450,
  kErrInvalidOutsideProcedure = 400,
  kErrFormAlreadyDisplayed = 400,
};

// The standard description of a host error number ("Overflow" for 6, ...);
// "Application-defined or object-defined error" for numbers it does not know.
std::string ErrorDescription(int number);

class HostError : public std::runtime_error {
 public:
  explicit HostError(int number);
  HostError(int number, std::string description);

  int Number() const { return number_; }
  const std::string& Description() const { return description_; }

 private:
  int number_;
  std::string description_;
};

[[noreturn]] void Raise(int number);
[[noreturn]] void Raise(int number, const std::string& description);

}  // namespace vitrelle::host
