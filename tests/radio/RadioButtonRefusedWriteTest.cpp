// A refused write changes nothing, for every writable property of the
// option glyph as its owner's code reaches it (registered for the test, so
// that a form holding it saves and loads it).
#include "host/controls/RefusedWrites.h"
#include "host/files/ControlRegistry.h"
#include "radio/RadioButton.h"

namespace vitrelle::radio::testing {
namespace {

host::ControlRegistry RadioClasses() {
  host::ControlRegistry registry;
  registry.Register("RadioButton", [] { return host::ControlRef(RadioButton::Create()); });
  return registry;
}

using host::testing::RefusedWriteTest;

TEST_P(RefusedWriteTest, ARefusedWriteChangesNothing) { WalkEveryProperty(); }

INSTANTIATE_TEST_SUITE_P(RadioClasses, RefusedWriteTest,
                         ::testing::ValuesIn(host::testing::ControlSubjects(RadioClasses)),
                         host::testing::SubjectTestName);

}  // namespace
}  // namespace vitrelle::radio::testing
