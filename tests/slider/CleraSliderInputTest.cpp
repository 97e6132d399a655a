// Driving a slider as a user does: presses, drags and releases of the mouse,
// the keys, and the arrows that move the focus among the controls of its
// container, with a spy on the events the form receives.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "SliderFixture.h"
#include "host/controls/Frame.h"
#include "host/controls/Shape.h"
#include "host/controls/TextBox.h"
#include "host/forms/Input.h"

namespace vitrelle::slider::testing {
namespace {

using host::Variant;

// The mouse arguments as the trace prints them (X and Y in twips).
std::string At(const char* event, int button, int x, int y) {
  return std::string("Slider1.") + event + " " + std::to_string(button) + " 0 " +
         std::to_string(x) + " " + std::to_string(y);
}

class InputTest : public SliderTest {
 protected:
  // Shown and past both captures, the log emptied.
  CleraSlider& Ready(const Entries& saved = {}, const Placement& at = {}) {
    CleraSlider& s = Load("Slider1", Bag(saved), at);
    ShowForm();
    Advance(500);
    log().Clear();
    s.ClearPropertyChanges();
    return s;
  }
};

// The press of the worked figures, at x = 1580 twips, as the host delivers it
// to the surface: within one step of the track end.
TEST_F(InputTest, APressNearTheEndSelectsMaxAtOnceAndTheReleaseClicks) {
  CleraSlider& s = Ready();
  host::MouseEvent press{host::MouseAction::kDown, host::kLeftButton, 0, 1580, 150};
  s.HandleMouse(press);
  EXPECT_EQ(s.Picture1()->Left(), 1545);
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), 100);
  EXPECT_TRUE(Ext(s).Get("Scrolling").ToBool());
  EXPECT_EQ(EventsSeen(), std::vector<std::string>{At("MouseDown", 1, 1580, 150)});
  EXPECT_EQ(s.PropertyChanges(), std::vector<std::string>{"Value"});

  host::MouseEvent release{host::MouseAction::kUp, host::kLeftButton, 0, 1580, 150};
  s.HandleMouse(release);
  EXPECT_FALSE(Ext(s).Get("Scrolling").ToBool());
  EXPECT_EQ(EventsSeen(),
            (std::vector<std::string>{At("MouseDown", 1, 1580, 150), "Slider1.Click 100",
                                      At("MouseUp", 1, 1580, 150)}));
}

struct PressCase {
  const char* name;
  int x;  // twips of the slider, a whole pixel
  std::int32_t value;
  int thumb_left;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressTest : public InputTest, public ::testing::WithParamInterface<PressCase> {};

// Pressed with the mouse: the thumb jumps under the pointer, between two
// values if need be, and stays there.
TEST_P(PressTest, ThePressPutsTheThumbUnderThePointer) {
  const PressCase& c = GetParam();
  CleraSlider& s = Ready();
  PressOn(s, c.x);
  EXPECT_EQ(s.Picture1()->Left(), c.thumb_left);
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), c.value);
  EXPECT_EQ(EventsSeen(), std::vector<std::string>{At("MouseDown", 1, c.x, 150)});
  ReleaseOn(s, c.x);
  EXPECT_EQ(s.Picture1()->Left(), c.thumb_left);  // never snapped back
}

INSTANTIATE_TEST_SUITE_P(Presses, PressTest,
                         ::testing::Values(PressCase{"EndZonesEdge", 1575, 100, 1545},
                                           PressCase{"JustBeforeTheEndZone", 1560, 98, 1515},
                                           PressCase{"Middle", 840, 50, 795},
                                           PressCase{"NextValue", 855, 51, 810},
                                           PressCase{"StartZone", 90, 0, 45},
                                           PressCase{"LeftEdge", 0, 0, 45}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, ARightPressChangesNothingAndItsReleaseClicksNothing) {
  CleraSlider& s = Ready({{"Value", Long(20)}});
  PressOn(s, 900, 150, host::kRightButton);
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), 20);
  EXPECT_EQ(s.Picture1()->Left(), 345);
  EXPECT_FALSE(Ext(s).Get("Scrolling").ToBool());
  // A left press under way, then the right button released: Scrolling ends.
  host::MouseEvent left{host::MouseAction::kDown, host::kLeftButton, 0, 900, 150};
  s.HandleMouse(left);
  ASSERT_TRUE(s.Scrolling());
  ReleaseOn(s, 900, 150, host::kRightButton);
  EXPECT_FALSE(Ext(s).Get("Scrolling").ToBool());
  EXPECT_EQ(EventsSeen(),
            (std::vector<std::string>{At("MouseDown", 2, 900, 150), At("MouseDown", 1, 900, 150),
                                      At("MouseUp", 2, 900, 150)}));
}

TEST_F(InputTest, ADragScrollsOnEveryMoveInsideAndWaitsOutside) {
  CleraSlider& s = Ready();
  PressOn(s, 840);
  ASSERT_EQ(Ext(s).Get("Value").ToLong(), 50);
  MoveOn(s, 990);  // 63 pixels in, 945 twips: Value 60
  EXPECT_EQ(s.Picture1()->Left(), 945);
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), 60);
  MoveOn(s, 990, 30);  // the same x, another y: Scroll again, with the same value
  // Beyond the right edge: nothing moves, only MouseMove.
  MoveOn(s, 1800);
  EXPECT_EQ(s.Picture1()->Left(), 945);
  MoveOn(s, 600, 300);  // below the control
  EXPECT_EQ(s.Picture1()->Left(), 945);
  // Back inside: the drag resumes.
  MoveOn(s, 600);
  EXPECT_EQ(s.Picture1()->Left(), 555);
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), 34);
  ReleaseOn(s, 600);
  // After the release, moves move nothing.
  MoveOn(s, 1200);
  EXPECT_EQ(s.Picture1()->Left(), 555);

  EXPECT_EQ(EventsSeen(), (std::vector<std::string>{
                              At("MouseDown", 1, 840, 150),
                              "Slider1.Scroll 60",
                              At("MouseMove", 1, 990, 150),
                              "Slider1.Scroll 60",
                              At("MouseMove", 1, 990, 30),
                              At("MouseMove", 1, 1800, 150),
                              At("MouseMove", 1, 600, 300),
                              "Slider1.Scroll 34",
                              At("MouseMove", 1, 600, 150),
                              "Slider1.Click 34",
                              At("MouseUp", 1, 600, 150),
                              At("MouseMove", 0, 1200, 150),
                          }));
  // The mouse raised no Changed; Value was notified on each step.
  EXPECT_TRUE(Events("Slider1.Changed").empty());
}

TEST_F(InputTest, WithoutAScaleTheThumbMovesButValueStays) {
  // Loaded with an empty range before any size: the scale is 0.
  CleraSliderRef s = CleraSlider::Create();
  s->SetName("Slider1");
  form().AddControl(s);
  host::testing::LogEvents(*s->Extender(), "Slider1", log());
  host::PropertyBag bag = Bag({{"Max", Long(5)}, {"Min", Long(5)}, {"Value", Long(5)}});
  s->ReadProperties(bag);
  s->Move(240, 240, 1680, 285);
  ShowForm();
  Advance(500);
  log().Clear();
  PressOn(*s, 840);
  EXPECT_EQ(s->Picture1()->Left(), 795);
  EXPECT_EQ(Ext(*s).Get("Value").ToLong(), 5);
  MoveOn(*s, 990);
  EXPECT_EQ(EventsSeen(),
            (std::vector<std::string>{At("MouseDown", 1, 840, 150), "Slider1.Scroll 5",
                                      At("MouseMove", 1, 990, 150)}));
}

TEST_F(InputTest, ADoubleClickRaisesDblClick) {
  CleraSlider& s = Ready();
  const platform::Point p = Point(s, 840, 150);
  DblClick(p.x, p.y);
  EXPECT_EQ(Events("Slider1.DblClick").size(), 1u);
  EXPECT_EQ(Events("Slider1.Click").size(), 2u);  // each left release
}

// --- keys ------------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  Entries saved;
  std::int16_t key;
  std::int16_t shift;
  std::int32_t value;
  std::vector<std::string> events;  // before KeyDown and KeyUp
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, StepsGoThroughValueThenScroll) {
  const KeyCase& c = GetParam();
  CleraSlider& s = Ready(c.saved);
  ASSERT_EQ(Focused(), &s);
  Key(c.key, c.shift);
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), c.value);
  std::vector<std::string> expected = c.events;
  const std::string args = std::to_string(c.key) + " " + std::to_string(c.shift);
  expected.push_back("Slider1.KeyDown " + args);
  expected.push_back("Slider1.KeyUp " + args);
  EXPECT_EQ(EventsSeen(), expected);
}

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{"RightClampedAtMax",
                {{"Value", Long(98)}, {"SmallChange", Long(5)}},
                host::vk::kRight,
                0,
                100,
                {"Slider1.Changed 100", "Slider1.Scroll 100"}},
        KeyCase{"RightAtMax", {{"Value", Long(100)}}, host::vk::kRight, 0, 100, {}},
        KeyCase{"Left",
                {{"Value", Long(40)}, {"SmallChange", Long(3)}},
                host::vk::kLeft,
                0,
                37,
                {"Slider1.Changed 37", "Slider1.Scroll 37"}},
        KeyCase{"LeftAtMin", {}, host::vk::kLeft, 0, 0, {}},
        KeyCase{"ShiftRightIsRight",
                {{"Value", Long(40)}},
                host::vk::kRight,
                host::kShiftMask,
                41,
                {"Slider1.Changed 41", "Slider1.Scroll 41"}},
        KeyCase{"PageUp",
                {{"Value", Long(40)}},
                host::vk::kPrior,
                0,
                45,
                {"Slider1.Changed 45", "Slider1.Scroll 45"}},
        KeyCase{"PageDown",
                {{"Value", Long(40)}, {"LargeChange", Long(50)}},
                host::vk::kNext,
                0,
                0,
                {"Slider1.Changed 0", "Slider1.Scroll 0"}},
        KeyCase{"PageDownAtMin", {}, host::vk::kNext, 0, 0, {}},
        // A zero step still writes Value.
        KeyCase{"ZeroStep",
                {{"Value", Long(40)}, {"SmallChange", Long(0)}},
                host::vk::kRight,
                0,
                40,
                {"Slider1.Changed 40", "Slider1.Scroll 40"}},
        KeyCase{"Home", {{"Value", Long(40)}}, host::vk::kHome, 0, 40, {}},
        KeyCase{"End", {{"Value", Long(40)}}, host::vk::kEnd, 0, 40, {}},
        // A sum beyond 32 bits stops at the range's end instead of wrapping.
        KeyCase{"PastTheTopOf32Bits",
                {{"Max", Long(kTop)}, {"Value", Long(kTop - 7)}, {"SmallChange", Long(10)}},
                host::vk::kRight,
                0,
                kTop,
                {"Slider1.Changed 2147483647", "Slider1.Scroll 2147483647"}},
        KeyCase{"PastTheBottomOf32Bits",
                {{"Min", Long(kBottom)},
                 {"Max", Long(0)},
                 {"Value", Long(kBottom + 8)},
                 {"LargeChange", Long(10)}},
                host::vk::kNext,
                0,
                kBottom,
                {"Slider1.Changed -2147483648", "Slider1.Scroll -2147483648"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, AChangedHandlerRunsBeforeScroll) {
  CleraSlider& s = Ready({{"Value", Long(10)}});
  std::vector<std::string> order;
  Ext(s).Connect("Changed", [&](host::EventArgs& a) {
    order.push_back("Changed " + a[0].ToString() + " thumb " +
                    std::to_string(s.Picture1()->Left()));
  });
  Ext(s).Connect("Scroll",
                 [&](host::EventArgs& a) { order.push_back("Scroll " + a[0].ToString()); });
  Key(host::vk::kRight);
  EXPECT_EQ(order, (std::vector<std::string>{"Changed 11 thumb 210", "Scroll 11"}));
}

TEST_F(InputTest, KeysTypedAreOnlyPassedOn) {
  CleraSlider& s = Ready({{"Value", Long(10)}});
  Type("a");
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), 10);
  EXPECT_EQ(EventsSeen(), (std::vector<std::string>{"Slider1.KeyDown 65 0", "Slider1.KeyPress 97",
                                                    "Slider1.KeyUp 65 0"}));
}

// --- focus among the controls of the container -----------------------------------------

class ArrowFocusTest : public SliderTest {
 protected:
  // Adds an intrinsic text box (a control that can take the focus) with a
  // tab index, in a container (the form when null).
  host::Control& AddText(const std::string& name, int tab_index, host::Container* in = nullptr) {
    auto box = platform::Ref<host::TextBox>::Adopt(new host::TextBox());
    box->SetName(name);
    form().AddControl(box, in);
    box->Move(240, 1200 + 360 * static_cast<int>(form().Controls().size()), 1200, 315);
    box->SetTabIndex(tab_index);
    return *box;
  }
  // The name of the control the arrow moves the focus to, from the slider
  // with the tab index given.
  std::string Arrow(CleraSlider& s, int tab_index, std::int16_t key) {
    s.SetTabIndex(tab_index);
    s.SetFocus();
    DoEvents();
    Key(key);
    host::Control* c = Focused();
    return c ? c->Name() : "";
  }
};

TEST_F(ArrowFocusTest, DownAndUpWalkTheTabOrderOfTheFormRoundAndRound) {
  CleraSlider& s = Load("Slider1");
  // A control without a tab stop is still a candidate.
  AddText("Text3", 3).SetTabStop(false);
  AddText("Text0", 0);
  AddText("Text5", 5);
  ShowForm();
  EXPECT_EQ(Arrow(s, 2, host::vk::kDown), "Text3");
  EXPECT_EQ(Arrow(s, 2, host::vk::kUp), "Text0");
  // From the highest, Down wraps round to the lowest; from the lowest, Up to
  // the highest.
  EXPECT_EQ(Arrow(s, 9, host::vk::kDown), "Text0");
  form().FindControl("Text0")->Set("TabIndex", Long(1));
  EXPECT_EQ(Arrow(s, 0, host::vk::kUp), "Text5");
  // Each arrow still raised KeyDown.
  EXPECT_EQ(Events("Slider1.KeyDown").size(), 4u);
}

TEST_F(ArrowFocusTest, OnlyControlsOfTheSameContainerAndNotTheSlidersArrayAreChosen) {
  auto frame = platform::Ref<host::Frame>::Adopt(new host::Frame());
  frame->SetName("Frame1");
  form().AddControl(frame);
  frame->Move(120, 120, 3600, 3000);
  frame->SetTabIndex(20);
  CleraSlider& s = Load("sld", Bag(), {240, 240, 1680, 285}, frame.get());
  s.SetIndex(0);
  CleraSlider& twin = Load("sld", Bag(), {240, 720, 1680, 285}, frame.get());
  twin.SetIndex(1);
  twin.SetTabIndex(5);  // next in tab order, but the slider's own array
  AddText("Outside", 6);
  AddText("Inside7", 7, frame.get());
  AddText("Inside2", 2, frame.get());
  ShowForm();
  EXPECT_EQ(Arrow(s, 4, host::vk::kDown), "Inside7");
  EXPECT_EQ(Arrow(s, 4, host::vk::kUp), "Inside2");
  // From the highest in the frame, Down wraps to the lowest in the frame.
  EXPECT_EQ(Arrow(s, 8, host::vk::kDown), "Inside2");
}

TEST_F(ArrowFocusTest, AControlThatCannotTakeTheFocusLeavesItWhereItIs) {
  CleraSlider& s = Load("Slider1");
  AddText("Text1", 1).SetEnabled(false);
  ShowForm();
  EXPECT_EQ(Arrow(s, 0, host::vk::kDown), "Slider1");
}

TEST(SliderDesignTest, ArrowsMoveNoFocusInDesignMode) {
  SliderFixture design(Hidden(host::Application::Mode::kDesign));
  CleraSlider& s = design.PlaceNew("Slider1");
  auto box = platform::Ref<host::TextBox>::Adopt(new host::TextBox());
  box->SetName("Text1");
  design.form().AddControl(box);
  box->Move(240, 1200, 1200, 315);
  box->SetTabIndex(5);
  design.ShowForm();
  // Both can hold the focus; the arrow moves it nowhere.
  box->SetFocus();
  ASSERT_TRUE(box->HasFocus());
  s.SetFocus();
  ASSERT_TRUE(s.HasFocus());
  host::KeyEvent down{host::KeyAction::kDown, host::vk::kDown, 0, 0};
  s.HandleKey(down);
  EXPECT_TRUE(s.HasFocus());
}

}  // namespace
}  // namespace vitrelle::slider::testing
