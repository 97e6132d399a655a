// A refused write changes nothing, for every writable property of the
// intrinsic controls a form file can name, of the host classes the library's
// controls use as constituents (walked here on a form of their own,
// registered for the test so that the form saves and loads them), of the
// form and of its font object.
#include "host/controls/Image.h"
#include "host/controls/IntrinsicControls.h"
#include "host/controls/Line.h"
#include "host/controls/RefusedWrites.h"
#include "host/controls/Shape.h"
#include "host/files/ControlRegistry.h"
#include "host/forms/Timer.h"

namespace vitrelle::host::testing {
namespace {

ControlRegistry HostClasses() {
  ControlRegistry registry;
  RegisterIntrinsicControls(registry);
  registry.Register<Image>("Image");
  registry.Register<Line>("Line");
  registry.Register<Shape>("Shape");
  registry.Register<Timer>("Timer");
  return registry;
}

std::vector<Subject> HostSubjects() {
  std::vector<Subject> subjects = ControlSubjects(HostClasses);
  for (Subject& s : FormSubjects(HostClasses)) subjects.push_back(std::move(s));
  return subjects;
}

TEST_P(RefusedWriteTest, ARefusedWriteChangesNothing) { WalkEveryProperty(); }

INSTANTIATE_TEST_SUITE_P(HostClasses, RefusedWriteTest, ::testing::ValuesIn(HostSubjects()),
                         SubjectTestName);

}  // namespace
}  // namespace vitrelle::host::testing
