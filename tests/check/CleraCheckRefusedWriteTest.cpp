// A refused write changes nothing, for every writable property of
// CleraCheck as the form's code sees it: the extender's own properties and
// the control's, the shared appearance properties among them.
#include "check/Registration.h"
#include "host/controls/RefusedWrites.h"
#include "host/files/ControlRegistry.h"

namespace vitrelle::check::testing {
namespace {

host::ControlRegistry CheckClasses() {
  host::ControlRegistry registry;
  RegisterCleraCheck(registry);
  return registry;
}

using host::testing::RefusedWriteTest;

TEST_P(RefusedWriteTest, ARefusedWriteChangesNothing) { WalkEveryProperty(); }

INSTANTIATE_TEST_SUITE_P(CheckClasses, RefusedWriteTest,
                         ::testing::ValuesIn(host::testing::ControlSubjects(CheckClasses)),
                         host::testing::SubjectTestName);

}  // namespace
}  // namespace vitrelle::check::testing
