// Which handlers a raise reaches, after every connection and disconnection
// of a sequence: the object's answer (HasHandlers, and the handlers a
// RaiseEvent runs, in order) against one worked out afresh from the
// connections left, for names that differ in length, in their first letter,
// only later on, or only in case.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/runtime/MemberTable.h"
#include "host/runtime/Object.h"

namespace vitrelle::host {
namespace {

class Source : public Object {
 public:
  static platform::Ref<Source> Make() { return platform::Ref<Source>::Adopt(new Source); }
  const MemberTable& Members() const override {
    static const MemberTable table("Source");
    return table;
  }
};

// One step: connect a handler to `event`, connect a sink (event null), or
// disconnect the connection made at step `disconnect`.
struct Step {
  std::optional<std::string> event;
  std::optional<std::size_t> disconnect;
};

Step On(std::string event) { return {std::move(event), std::nullopt}; }
Step Sink() { return {std::nullopt, std::nullopt}; }
Step Off(std::size_t step) { return {std::nullopt, step}; }

struct RoutingCase {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }

// Names raised after every step. "Click" and "KeepAliveTick" differ in
// length and first letter yet fall on one bit of the object's summary.
const std::vector<std::string> kRaised = {
    "Click",     "click",     "CLICK", "KeyUp",         "Clack",
    "MouseDown", "MouseMove", "mouse", "KeepAliveTick", "",
};

class EventRoutingTest : public ::testing::TestWithParam<RoutingCase> {};

TEST_P(EventRoutingTest, ARaiseReachesTheHandlersOfTheConnectionsLeft) {
  const platform::Ref<Source> source = Source::Make();
  struct Made {
    int id;
    std::optional<std::string> event;  // none for a sink
    bool live;
  };
  std::vector<Made> made;
  std::vector<std::size_t> ran;  // the steps whose handlers ran, in order
  const std::vector<Step>& steps = GetParam().steps;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const Step& step = steps[s];
    if (step.disconnect) {
      source->Disconnect(made[*step.disconnect].id);
      made[*step.disconnect].live = false;
      made.push_back({0, std::nullopt, false});
    } else if (step.event) {
      made.push_back({source->Connect(*step.event, [&ran, s](EventArgs&) { ran.push_back(s); }),
                      step.event, true});
    } else {
      made.push_back(
          {source->ConnectSink([&ran, s](std::string_view, EventArgs&) { ran.push_back(s); }),
           std::nullopt, true});
    }
    for (const std::string& raised : kRaised) {
      std::vector<std::size_t> expected;
      for (std::size_t m = 0; m < made.size(); ++m) {
        if (made[m].live && (!made[m].event || NameEquals(*made[m].event, raised))) {
          expected.push_back(m);
        }
      }
      EXPECT_EQ(source->HasHandlers(raised), !expected.empty())
          << "after step " << s << ", raising \"" << raised << "\"";
      ran.clear();
      source->RaiseEvent(raised);
      EXPECT_EQ(ran, expected) << "after step " << s << ", raising \"" << raised << "\"";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, EventRoutingTest,
    ::testing::Values(
        RoutingCase{"OneName", {On("Click"), Off(0)}},
        RoutingCase{"SameLengthOtherLetter", {On("Click"), On("KeyUp"), Off(0), Off(1)}},
        RoutingCase{"SameLengthSameLetter", {On("Clack"), On("MouseMove"), Off(1), On("Click")}},
        RoutingCase{"Case", {On("CLICK"), On("mousedown"), Off(0), On("click")}},
        RoutingCase{"ANameSharingABitStaysAfterTheOtherGoes",
                    {On("Click"), On("KeepAliveTick"), Off(0), On("Click"), Off(3), Off(1)}},
        RoutingCase{"TheSameNameTwice", {On("Click"), On("click"), Off(0), Off(1)}},
        RoutingCase{"ASinkHearsAllUntilItGoes",
                    {On("Click"), Sink(), On("MouseDown"), Off(1), Off(0)}},
        RoutingCase{"AnEmptyName", {On(""), On("Click"), Off(0)}}),
    [](const ::testing::TestParamInfo<RoutingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vitrelle::host
