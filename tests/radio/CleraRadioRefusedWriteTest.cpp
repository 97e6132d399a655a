// A refused write changes nothing, for every writable property of
// CleraRadio as the form's code sees it: the extender's own properties and
// the control's, the shared appearance properties among them.
#include "host/controls/RefusedWrites.h"
#include "host/files/ControlRegistry.h"
#include "radio/Registration.h"

namespace vitrelle::radio::testing {
namespace {

host::ControlRegistry RadioClasses() {
  host::ControlRegistry registry;
  RegisterCleraRadio(registry);
  return registry;
}

using host::testing::RefusedWriteTest;

TEST_P(RefusedWriteTest, ARefusedWriteChangesNothing) { WalkEveryProperty(); }

INSTANTIATE_TEST_SUITE_P(RadioClasses, RefusedWriteTest,
                         ::testing::ValuesIn(host::testing::ControlSubjects(RadioClasses)),
                         host::testing::SubjectTestName);

}  // namespace
}  // namespace vitrelle::radio::testing
