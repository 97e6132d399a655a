// A refused write changes nothing, for every writable property of
// CleraFrame as the form's code sees it: the extender's own properties and
// the frame's, the shared appearance properties among them.
#include "frame/Registration.h"
#include "host/controls/RefusedWrites.h"
#include "host/files/ControlRegistry.h"

namespace vitrelle::frame::testing {
namespace {

host::ControlRegistry FrameClasses() {
  host::ControlRegistry registry;
  RegisterCleraFrame(registry);
  return registry;
}

using host::testing::RefusedWriteTest;

TEST_P(RefusedWriteTest, ARefusedWriteChangesNothing) { WalkEveryProperty(); }

INSTANTIATE_TEST_SUITE_P(FrameClasses, RefusedWriteTest,
                         ::testing::ValuesIn(host::testing::ControlSubjects(FrameClasses)),
                         host::testing::SubjectTestName);

}  // namespace
}  // namespace vitrelle::frame::testing
