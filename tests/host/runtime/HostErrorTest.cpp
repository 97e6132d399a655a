/*
 * Checks that an error number and its text stay paired, from the plain lookup through HostError to
 * the exception Raise throws. One table of numbers and texts drives both the lookup and the
 * exception's accessors. The later tests cover a caller's own text and catching the error by its
 * standard base class.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/runtime/HostError.h"

namespace vitrelle::host {
namespace {

struct Described {
  int number;
  const char* description;
};

// The last three rows hold zero, a positive number and a negative one that share the general text,
// so a number without its own entry still gets a description.
constexpr Described kDescriptions[] = {
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {53, "File not found"},
    {91, "Object variable or With block variable not set"},
    {94, "Invalid use of Null"},
    {340, "Control array element doesn't exist"},
    {343, "Object not an array"},
    {380, "Invalid property value"},
    {381, "Invalid property array index"},
    {383, "Property is read-only"},
    {394, "Property is write-only"},
    {400, "Form already displayed; can't show modally"},
    {424, "Object required"},
    {438, "Object doesn't support this property or method"},
    {450, "Wrong number of arguments or invalid property assignment"},
    {0, "Application-defined or object-defined error"},
    {1234, "Application-defined or object-defined error"},
    {-1, "Application-defined or object-defined error"},
};

TEST(HostErrorTest, StandardDescriptions) {
  for (const Described& d : kDescriptions) {
    EXPECT_EQ(ErrorDescription(d.number), d.description) << d.number;
    HostError e(d.number);
    EXPECT_EQ(e.Number(), d.number);
    EXPECT_EQ(e.Description(), d.description);
    EXPECT_STREQ(e.what(), d.description);
  }
}

TEST(HostErrorTest, OwnDescriptionReplacesTheStandardOne) {
  HostError e(5, "modal loop would never end");
  EXPECT_EQ(e.Number(), 5);
  EXPECT_EQ(e.Description(), "modal loop would never end");
  EXPECT_STREQ(e.what(), "modal loop would never end");
  // An empty description falls back to the standard one.
  EXPECT_EQ(HostError(380, "").Description(), "Invalid property value");
}

TEST(HostErrorTest, RaiseThrowsTheNumber) {
  struct Case {
    int number;
    const char* description;  // null: the standard one
    const char* want;
  };
  const Case cases[] = {
      {kErrOverflow, nullptr, "Overflow"},
      {kErrObjectDoesntSupport, nullptr, "Object doesn't support this property or method"},
      {kErrInvalidPropertyValue, "Value must be 0, 1 or 2", "Value must be 0, 1 or 2"},
  };
  for (const Case& c : cases) {
    try {
      // Raise must not come back. If this call returned, the next would throw the standard text
      // and the comparison with `want` would fail.
      if (c.description) Raise(c.number, c.description);
      Raise(c.number);
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), c.number);
      EXPECT_EQ(e.Description(), c.want);
      // Skips the failure below the try block, which is reached only when nothing was thrown.
      continue;
    }
    ADD_FAILURE() << "Raise returned for " << c.number;
  }
}

TEST(HostErrorTest, IsARuntimeError) {
  try {
    Raise(kErrTypeMismatch);
  } catch (const std::runtime_error& e) {
    // Caught by base reference, so what() still has to give the text of the derived error.
    EXPECT_STREQ(e.what(), "Type mismatch");
    return;
  }
  ADD_FAILURE() << "not caught as std::runtime_error";
}

}  // namespace
}  // namespace vitrelle::host
