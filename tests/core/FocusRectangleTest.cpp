// The dotted rectangle's counters are 32-bit, as the host's are: near the top
// of the range the next step is an Overflow, not a wrap-around that would
// draw for ever.
#include <gtest/gtest.h>

#include <limits>

#include "core/FocusRectangle.h"
#include "host/forms/HostFixture.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberTable.h"

namespace vitrelle::core {
namespace {

using host::testing::HostTest;

// A user control with nothing but its surface.
class Plain : public host::UserControl {
 public:
  static platform::Ref<Plain> Make() { return platform::Ref<Plain>::Adopt(new Plain()); }
  const host::MemberTable& Members() const override {
    static const host::MemberTable table("Plain");
    return table;
  }
};

struct EdgeCase {
  const char* name;
  TwipRect rect;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class FocusRectangleEdgeTest : public HostTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(FocusRectangleEdgeTest, AStepBeyondTheRangeIsAnOverflow) {
  platform::Ref<Plain> control = Plain::Make();
  control->SetName("U");
  form().AddControl(control);
  control->Move(0, 0, 1500, 600);
  try {
    DrawDottedRectangle(*control, GetParam().rect);
    ADD_FAILURE() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrOverflow);
  }
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Edges, FocusRectangleEdgeTest,
    ::testing::Values(EdgeCase{"StepPastTheRight", {kMax - 20, 0, kMax - 16, 30}},
                      EdgeCase{"DashPastTheRight", {kMax - 10, 0, kMax, 30}},
                      EdgeCase{"StepPastTheBottom", {0, kMax - 20, 30, kMax - 16}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrelle::core
