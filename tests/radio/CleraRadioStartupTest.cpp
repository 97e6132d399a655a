// The start-up focus rule on the virtual clock: the first Timer1 tick after
// the form's activation gives a transparent option button the focus when it
// is first in the form's tab order (with TabIndex 0, only while its group
// has no selection), and never again for that instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RadioFixture.h"
#include "host/controls/Frame.h"
#include "host/controls/TextBox.h"
#include "host/forms/Application.h"
#include "host/forms/Timer.h"
#include "host/runtime/MessageLoop.h"

namespace vitrelle::radio::testing {
namespace {

struct StartupCase {
  const char* name;
  int tab_index;             // the transparent option button's
  bool other_selected;       // another option button of its group is selected
  bool text_before_has_tab;  // a text box before it in tab order has a tab stop
  bool gets_focus;
};

void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

class StartupTest : public RadioTest, public ::testing::WithParamInterface<StartupCase> {
 protected:
  Where At(int top, int tab_index) {
    return Where{.at = {120, top, 1680, 255}, .in = nullptr, .index = {}, .tab_index = tab_index};
  }
};

TEST_P(StartupTest, TheFirstTimer1TickGivesTheFocusToTheFirstInTabOrder) {
  const StartupCase& c = GetParam();
  // Text boxes fill the tab order below the option button; none has a tab
  // stop unless the case says so. The opaque option takes no part in timing.
  std::vector<host::TextBox*> texts;
  for (int i = 0; i < 3; ++i) {
    const int tab = i < c.tab_index ? i : 5 + i;
    host::TextBox& t =
        Intrinsic<host::TextBox>("Text" + std::to_string(i + 1), At(1200 + 300 * i, tab));
    t.SetTabStop(c.text_before_has_tab && tab < c.tab_index);
    texts.push_back(&t);
  }
  CleraRadio& other = Load("Radio2",
                           Saved("Other", {{"BackStyle", Variant::Integer(1)},
                                           {"Value", Variant::Boolean(c.other_selected)}}),
                           At(600, 4));
  CleraRadio& radio = Load("Radio1", Saved("Startup"), At(150, c.tab_index));
  ShowForm();
  ASSERT_TRUE(radio.Timer1()->Enabled());
  texts[2]->SetFocus();
  log().Clear();
  const std::int64_t start = app().loop().NowMs();

  Advance(49);
  EXPECT_EQ(Focused(), texts[2]) << "the rule ran before Timer1's tick";
  EXPECT_FALSE(radio.StartupFocusDone());
  Advance(start + 50 - app().loop().NowMs());

  EXPECT_TRUE(radio.StartupFocusDone());
  EXPECT_FALSE(radio.Timer1()->Enabled());
  if (c.gets_focus) {
    EXPECT_EQ(Focused(), radio.RadioButton1());
    EXPECT_TRUE(radio.Value());
    EXPECT_FALSE(other.Value());
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Radio1.Click"});
  } else {
    EXPECT_EQ(Focused(), texts[2]);
    EXPECT_FALSE(radio.Value());
    EXPECT_EQ(other.Value(), c.other_selected);
    EXPECT_TRUE(Clicks().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, StartupTest,
    ::testing::Values(StartupCase{"TabIndex3FirstFocusable", 3, false, false, true},
                      StartupCase{"TabIndex3AfterATabStop", 3, false, true, false},
                      StartupCase{"TabIndex0GroupUnselected", 0, false, false, true},
                      StartupCase{"TabIndex0OtherSelected", 0, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

class StartupOnceTest : public RadioTest {};

TEST_F(StartupOnceTest, ASecondActivationAppliesNoRuleAndAnOpaqueOneNone) {
  auto& text = Intrinsic<host::TextBox>(
      "Text1", Where{.at = {120, 1200, 1200, 300}, .in = nullptr, .index = {}, .tab_index = 5});
  CleraRadio& radio =
      Load("Radio1", Saved("Startup"),
           Where{.at = {120, 150, 1680, 255}, .in = nullptr, .index = {}, .tab_index = 0});
  // In a frame of its own, first there too: its Timer1 is never armed.
  auto& frame = Intrinsic<host::Frame>(
      "Frame1", Where{.at = {2400, 120, 2000, 1000}, .in = nullptr, .index = {}, .tab_index = 6});
  CleraRadio& opaque =
      Load("Radio2", Saved("Opaque", {{"BackStyle", Variant::Integer(1)}}),
           Where{.at = {120, 240, 1680, 255}, .in = &frame, .index = {}, .tab_index = 1});
  ShowForm();
  EXPECT_FALSE(opaque.Timer1()->Enabled());
  text.SetFocus();
  Advance(1000);
  ASSERT_EQ(Focused(), radio.RadioButton1());

  text.SetFocus();
  radio.SetValue(false);
  app().Deactivate(form());
  app().Activate(form());
  EXPECT_TRUE(radio.Timer1()->Enabled()) << "the activation armed no Timer1";
  log().Clear();
  Advance(1000);
  EXPECT_EQ(Focused(), &text);
  EXPECT_FALSE(radio.Value());
  EXPECT_TRUE(Clicks().empty());
  EXPECT_FALSE(opaque.StartupFocusDone());
  EXPECT_FALSE(opaque.Value());
}

}  // namespace
}  // namespace vitrelle::radio::testing
