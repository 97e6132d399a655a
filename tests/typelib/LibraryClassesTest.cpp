// The one list of the library's classes: every entry is registered under its
// programmatic name, and the control the registry makes of it publishes the
// members the entry names and answers to their default interface.
#include <gtest/gtest.h>

#include <string>

#include "host/files/ControlRegistry.h"
#include "host/forms/Control.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::typelib {
namespace {

TEST(LibraryClassesTest, EachClassIsRegisteredAndMakesWhatTheListNames) {
  const host::ControlRegistry registry = MakeControlRegistry();
  ASSERT_FALSE(LibraryClasses().empty());
  for (const LibraryClass& c : LibraryClasses()) {
    const std::string prog_id(c.prog_id);
    SCOPED_TRACE(prog_id);
    EXPECT_EQ(registry.CanonicalName(prog_id), prog_id);
    const host::ControlRef control = registry.Create(prog_id);
    ASSERT_TRUE(control);
    EXPECT_EQ(&control->Members(), &c.members());
    EXPECT_EQ(prog_id, "Vitrelle." + c.members().ClassName());
    EXPECT_TRUE(control->Answers(c.members().DefaultInterface()));
    EXPECT_EQ(registry.ClassNameOf(*control), prog_id);
  }
}

}  // namespace
}  // namespace vitrelle::typelib
