// Option groups seen from the form: which controls one selection clears,
// where the tab stops end up, and how many Click events the form receives,
// for option buttons on the form, in frames, in control arrays and beside
// the host's own option buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RadioFixture.h"
#include "frame/CleraFrame.h"
#include "host/controls/Frame.h"
#include "host/controls/OptionButton.h"
#include "host/controls/TextBox.h"

namespace vitrelle::radio::testing {
namespace {

// An opaque option button: no activation timer, so a focus arrival selects.
host::PropertyBag Opaque(const std::string& caption, bool value = false) {
  return Saved(caption, {{"BackStyle", Variant::Integer(1)}, {"Value", Variant::Boolean(value)}});
}

Where At(int top, host::Container* in = nullptr, std::optional<int> index = std::nullopt) {
  return Where{.at = {120, top, 1680, 255}, .in = in, .index = index, .tab_index = {}};
}

class GroupTest : public RadioTest {
 protected:
  host::Frame& AddFrame(const std::string& name, int left, std::optional<int> index = {}) {
    return Intrinsic<host::Frame>(
        name,
        Where{.at = {left, 1200, 2000, 1400}, .in = nullptr, .index = index, .tab_index = {}});
  }
  static bool TabStopOf(host::Object& c) { return c.Get("TabStop").ToBool(); }
  static bool ValueOf(host::Object& c) { return c.Get("Value").ToBool(); }
};

TEST_F(GroupTest, ClickingTheThirdInAFrameClearsTheSecondWithOneClick) {
  host::Frame& frame = AddFrame("Frame1", 120);
  CleraRadio& r1 = Load("Radio1", Opaque("One"), At(150, &frame));
  CleraRadio& r2 = Load("Radio2", Opaque("Two", true), At(450, &frame));
  CleraRadio& r3 = Load("Radio3", Opaque("Three"), At(750, &frame));
  // A selected option outside the frame is another group's.
  CleraRadio& outside = Load("Radio4", Opaque("Four", true), At(150));
  ShowForm();
  ASSERT_TRUE(r2.Value());
  log().Clear();

  ClickOn(*r3.lblCaption());

  EXPECT_FALSE(r1.Value());
  EXPECT_FALSE(r2.Value());
  EXPECT_TRUE(r3.Value());
  EXPECT_FALSE(TabStopOf(Ext(r1)));
  EXPECT_FALSE(TabStopOf(Ext(r2)));
  EXPECT_TRUE(TabStopOf(Ext(r3)));
  EXPECT_TRUE(outside.Value());
  EXPECT_EQ(Clicks(), std::vector<std::string>{"Radio3.Click"});
  // The glyph shows the state it was written.
  EXPECT_TRUE(r3.RadioButton1()->Value());
  EXPECT_FALSE(r2.RadioButton1()->Value());
}

// The same in the library's own frame, beside a group on the form.
TEST_F(GroupTest, OptionButtonsInACleraFrameAreAGroupApartFromTheForms) {
  frame::CleraFrameRef frame = frame::CleraFrame::Create();
  frame->SetName("CleraFrame1");
  form().AddControl(frame);
  frame->InitProperties();
  frame->Move(120, 1200, 2400, 1500);
  CleraRadio& r1 = Load("Radio1", Opaque("One"), At(300, frame.get()));
  CleraRadio& r2 = Load("Radio2", Opaque("Two", true), At(600, frame.get()));
  CleraRadio& r3 = Load("Radio3", Opaque("Three"), At(900, frame.get()));
  CleraRadio& outside = Load("Radio4", Opaque("Four", true), At(150));
  auto& text = Intrinsic<host::TextBox>("Text1", At(2900));
  ShowForm();
  text.SetFocus();
  ASSERT_TRUE(r2.Value());
  ASSERT_TRUE(outside.Value());
  log().Clear();

  ClickOn(*r3.lblCaption());

  EXPECT_FALSE(r1.Value());
  EXPECT_FALSE(r2.Value());
  EXPECT_TRUE(r3.Value());
  EXPECT_EQ(TabStopOf(Ext(r3)), true);
  EXPECT_EQ(TabStopOf(Ext(r2)), false);
  EXPECT_TRUE(outside.Value());
  EXPECT_EQ(Clicks(), std::vector<std::string>{"Radio3.Click"});
}

TEST_F(GroupTest, SelectingAnOptionButtonClearsTheHostsOwnInTheSameFrame) {
  host::Frame& frame = AddFrame("Frame1", 120);
  auto& o1 = Intrinsic<host::OptionButton>("Option1", At(150, &frame));
  auto& o2 = Intrinsic<host::OptionButton>("Option2", At(450, &frame));
  CleraRadio& radio = Load("Radio1", Opaque("Mine"), At(750, &frame));
  ShowForm();
  o2.SetValue(true);
  log().Clear();

  ClickOn(*radio.lblCaption());

  EXPECT_TRUE(radio.Value());
  for (host::Object* o : {static_cast<host::Object*>(&o1), static_cast<host::Object*>(&o2)}) {
    EXPECT_FALSE(ValueOf(*o));
    EXPECT_FALSE(TabStopOf(*o));
  }
  EXPECT_EQ(Clicks(), std::vector<std::string>{"Radio1.Click"});
}

// Which containers hold one group: the form and a frame are two; two frames
// of one control array are one (the group goes by the container's Name).
struct ContainerCase {
  const char* name;
  bool frames_are_an_array;
  bool first_on_form;
  bool first_cleared;
};

void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.name; }

class ContainerTest : public GroupTest, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(ContainerTest, OneSelectionClearsOnlyItsOwnGroup) {
  const ContainerCase& c = GetParam();
  host::Frame& left =
      AddFrame("Frame1", 120, c.frames_are_an_array ? std::optional(0) : std::nullopt);
  host::Frame& right = AddFrame(c.frames_are_an_array ? "Frame1" : "Frame2", 2400,
                                c.frames_are_an_array ? std::optional(1) : std::nullopt);
  CleraRadio& first =
      Load("Radio1", Opaque("First", true), c.first_on_form ? At(150) : At(150, &left));
  CleraRadio& second = Load("Radio2", Opaque("Second"), At(150, &right));
  auto& text = Intrinsic<host::TextBox>("Text1", At(2800));
  ShowForm();
  text.SetFocus();  // the form's first focus may have gone to either option
  Ext(second).Set("Value", Variant::Boolean(false));
  Ext(first).Set("Value", Variant::Boolean(true));
  log().Clear();

  ClickOn(*second.lblCaption());

  EXPECT_TRUE(second.Value());
  EXPECT_EQ(first.Value(), !c.first_cleared);
  EXPECT_EQ(Clicks(), std::vector<std::string>{"Radio2.Click"});
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerTest,
                         ::testing::Values(ContainerCase{"FormAndFrame", false, true, false},
                                           ContainerCase{"TwoFrames", false, false, false},
                                           ContainerCase{"OneArrayOfFrames", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupTest, AControlArrayKeepsOnlyTheSelectedElementsTabStop) {
  std::vector<CleraRadio*> elements;
  for (int i = 0; i < 3; ++i) {
    elements.push_back(&Load("Radio1", Opaque("Element", i == 0), At(150 + 300 * i, nullptr, i)));
  }
  ShowForm();
  Ext(*elements[2]).Set("TabStop", Variant::Boolean(false));
  log().Clear();

  ClickOn(*elements[2]->lblCaption());

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(elements[i]->Value(), i == 2);
    EXPECT_EQ(TabStopOf(Ext(*elements[i])), i == 2);
  }
  EXPECT_EQ(Clicks(), std::vector<std::string>{"Radio1(2).Click"});
}

// The Value write as the form's code makes it.
TEST_F(GroupTest, WritingValueRaisesClickOnlyWhenItTurnsTrue) {
  CleraRadio& a = Load("Radio1", Opaque("A", true), At(150));
  CleraRadio& b = Load("Radio2", Opaque("B"), At(450));
  log().Clear();
  b.ClearPropertyChanges();

  Ext(b).Set("Value", Variant::Boolean(false));
  EXPECT_TRUE(a.Value()) << "writing False touched another control";
  EXPECT_TRUE(Clicks().empty());

  Ext(b).Set("Value", Variant::Boolean(true));
  Ext(b).Set("Value", Variant::Boolean(true));  // already True: the group again, no Click
  EXPECT_FALSE(a.Value());
  EXPECT_EQ(Clicks(), std::vector<std::string>{"Radio2.Click"});
  EXPECT_EQ(b.PropertyChanges(), (std::vector<std::string>{"Value", "Value", "Value"}));
}

TEST_F(GroupTest, ASavedTrueRaisesClickWhileLoadingAndClearsTheGroup) {
  CleraRadio& a = Load("Radio1", Opaque("A", true), At(150));
  EXPECT_EQ(Clicks(), std::vector<std::string>{});  // the spy is connected after loading
  host::PropertyBag bag = Opaque("B", true);
  CleraRadioRef b = CleraRadio::Create();
  b->SetName("Radio2");
  host::Object& listed = form().AddControl(b);
  host::testing::LogEvents(listed, "Radio2", log());
  b->ReadProperties(bag);
  EXPECT_TRUE(b->Value());
  EXPECT_FALSE(a.Value());
  EXPECT_EQ(Clicks(), std::vector<std::string>{"Radio2.Click"});
}

}  // namespace
}  // namespace vitrelle::radio::testing
