// Driving a check box as a user does: clicks on its box, its caption and its
// bare surface, double clicks, keys, and the Value rules seen from the
// form's code, with a spy on the events the form receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CheckFixture.h"
#include "host/controls/CheckBox.h"
#include "host/controls/Label.h"
#include "host/forms/Input.h"
#include "host/runtime/HostError.h"

namespace vitrelle::check::testing {
namespace {

using host::Variant;

// The surface is the control's own area, outside the box and the caption.
enum class Part { kBox, kCaption, kSurface };

// One click or double click on a freshly loaded control. `value_before` and `enabled` come in
// through the saved properties, so no write from code comes before the click.
struct ClickCase {
  const char* name;
  Part part;
  bool twice;  // a double click
  std::int16_t value_before;
  bool enabled;
  std::int16_t value_after;
  // The mouse and click events the form sees, in order ("P" stands for the
  // MouseDown / MouseUp arguments at the point).
  std::vector<std::string> events;
};

// Lets the test library print the case by name. It is found through the type of its argument, so
// it must stay in the namespace of ClickCase.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ClickTest : public CheckTest, public ::testing::WithParamInterface<ClickCase> {
 protected:
  // A point on the part (form pixels), and the part's rectangle.
  std::pair<platform::Point, platform::Rect> PointOn(CleraCheck& check, Part part) {
    // The rectangle goes back with the point because mouse arguments are counted from the corner
    // of the part hit, not always from that of the whole control.
    const platform::Rect area = RectOnForm(check);
    switch (part) {
      case Part::kBox: {
        const platform::Rect r = RectOnForm(*check.Check1());
        return {{r.left + 6, r.top + 5}, r};
      }
      case Part::kCaption: {
        const platform::Rect r = RectOnForm(*check.lblCaption());
        return {{r.left + 4, r.top + 6}, r};
      }
      case Part::kSurface:
        return {{area.right - 5, area.top + 3}, area};
    }
    // Each enumerator returns inside the switch; this covers a value outside the enum.
    return {};
  }
};

TEST_P(ClickTest, ValueAndEventsFollowThePartClicked) {
  const ClickCase& c = GetParam();
  CleraCheck& check = Load("Check1", Saved("Label1", {{"value", Variant::Integer(c.value_before)},
                                                      {"Enabled", Variant::Boolean(c.enabled)}}));
  ShowForm();
  // Lets the second capture at 50 ms and the focus at 150 ms pass, so that neither falls in the
  // middle of the click.
  Advance(500);
  log().Clear();
  const auto [point, rect] = PointOn(check, c.part);
  if (c.twice) {
    DblClick(point.x, point.y);
  } else {
    Click(point.x, point.y);
  }

  EXPECT_EQ(Ext(check).Get("Value").ToInteger(), c.value_after);
  // Button 1, no shift keys, then the position in twips at 15 to the pixel. The box's point, 6
  // right and 5 down, gives "1 0 90 75"; the caption's, 4 and 6, gives "1 0 60 90".
  const std::string args = "1 0 " + std::to_string((point.x - rect.left) * 15) + " " +
                           std::to_string((point.y - rect.top) * 15);
  std::vector<std::string> expected;
  for (const std::string& e : c.events) {
    // A final P is swapped for the arguments: on the box "MouseDown P" becomes "Check1.MouseDown 1
    // 0 90 75". "Click" has no such ending and only gets the name in front.
    expected.push_back("Check1." + (e.back() == 'P' ? e.substr(0, e.size() - 1) + args : e));
  }
  std::vector<std::string> seen;
  for (const std::string& line : log().lines()) {
    // Focus events are left out, so the cases compare mouse and click events alone.
    if (line.find("Focus") == std::string::npos) seen.push_back(line);
  }
  EXPECT_EQ(seen, expected);
}

const std::vector<std::string> kOneClick{"MouseDown P", "MouseUp P", "Click"};
const std::vector<std::string> kTwoMouseOneClick{"MouseDown P", "MouseUp P", "Click", "MouseDown P",
                                                 "MouseUp P"};
const std::vector<std::string> kTwoClicks{"MouseDown P", "MouseUp P", "Click",
                                          "MouseDown P", "MouseUp P", "Click"};

// The value after follows from the number of Clicks: one turns 0 into 1, two bring it back to 0.
// The disabled cases expect no events at all, and DisabledBox starts at 1 to show that a checked
// box keeps its value as well.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ClickTest,
    ::testing::Values(
        ClickCase{"CaptionChecks", Part::kCaption, false, 0, true, 1, kOneClick},
        ClickCase{"CaptionUnchecks", Part::kCaption, false, 1, true, 0, kOneClick},
        ClickCase{"BoxChecks", Part::kBox, false, 0, true, 1, kOneClick},
        ClickCase{"SurfaceChecks", Part::kSurface, false, 0, true, 1, kOneClick},
        // No double click is handled: the second click of the caption and
        // the surface arrives as a double click and is dropped...
        ClickCase{"CaptionTwice", Part::kCaption, true, 0, true, 1, kTwoMouseOneClick},
        ClickCase{"SurfaceTwice", Part::kSurface, true, 0, true, 1, kTwoMouseOneClick},
        // ...while the box takes it as two clicks.
        ClickCase{"BoxTwice", Part::kBox, true, 0, true, 0, kTwoClicks},
        ClickCase{"DisabledCaption", Part::kCaption, false, 0, false, 0, {}},
        ClickCase{"DisabledBox", Part::kBox, false, 1, false, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second control is the one clicked because the timers give the focus to the first, so only
// the click can have moved it.
TEST_F(CheckTest, PressingOnTheCaptionGivesTheFocusToTheBox) {
  Load("Check1", Saved("First"));
  CleraCheck& second = Load("Check2", Saved("Second"), {240, 1200, 1680, 255});
  ShowForm();
  Advance(500);
  const platform::Rect caption = RectOnForm(*second.lblCaption());
  Click(caption.left + 2, caption.top + 2);
  EXPECT_EQ(Focused(), second.Check1());
}

// --- keys ------------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  // What the form's KeyDown / KeyPress handler writes back (-1: nothing).
  int key_code_set;
  // KeyPress is handled apart from KeyDown, so each case can write to one and leave the other
  // alone. A 0 is a real write; only a negative number means none.
  int key_ascii_set;
  std::int16_t value_after;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTest : public CheckTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, SpaceTogglesTheBoxUnlessTheFormsHandlerTakesTheKey) {
  const KeyCase& c = GetParam();
  CleraCheck& check = Load("Check1", Saved("Label1"));
  ShowForm();
  Advance(500);
  // Keys go to the control with the focus, so without this the rest would prove nothing.
  ASSERT_EQ(Focused(), check.Check1());
  Ext(check).Connect("KeyDown", [&](host::EventArgs& args) {
    if (c.key_code_set >= 0) args[0] = Variant::Integer(static_cast<std::int16_t>(c.key_code_set));
  });
  Ext(check).Connect("KeyPress", [&](host::EventArgs& args) {
    if (c.key_ascii_set >= 0)
      args[0] = Variant::Integer(static_cast<std::int16_t>(c.key_ascii_set));
  });
  log().Clear();
  Key(host::vk::kSpace, 0, ' ');
  EXPECT_EQ(Ext(check).Get("Value").ToInteger(), c.value_after);
  std::vector<std::string> keys = Events("Check1.Key");
  // Down, press and up all arrive, even when the handler zeroes the key code; what that stops is
  // the toggle. The spy was connected in Load, before these handlers, and its KeyDown line still
  // shows 32.
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], "Check1.KeyDown 32 0");
  EXPECT_EQ(keys[2], "Check1.KeyUp 32 0");
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest,
                         ::testing::Values(KeyCase{"Plain", -1, -1, 1},
                                           // By reference through the control to the box.
                                           KeyCase{"KeyCodeZeroed", 0, -1, 0},
                                           KeyCase{"KeyAsciiZeroedStillToggles", -1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckTest, TheSurfaceTakesTheKeysAndDrawsTheFocusWhenTheBoxCannot) {
  CleraCheck& check = Load("Check1", Saved("Label1"));
  // Hidden before the form is shown, so that the focus given at activation has to fall on the
  // control itself.
  check.Check1()->SetVisible(false);
  ShowForm();
  Advance(500);
  ASSERT_EQ(Focused(), &check);
  const platform::Rect caption = RectOnForm(*check.lblCaption());
  // The top edge of the focus rectangle, above the caption.
  EXPECT_EQ(Pixel(caption.left - 2, caption.top - 1), platform::RGB(0, 0, 0));
  log().Clear();
  // The key code and the character are both 65. The 1 after it is the shift mask, which KeyDown
  // and KeyUp carry and KeyPress does not.
  Key('A', host::kShiftMask, 'A');
  EXPECT_EQ(log().lines(), (std::vector<std::string>{"Check1.KeyDown 65 1", "Check1.KeyPress 65",
                                                     "Check1.KeyUp 65 1"}));
}

// --- Value -------------------------------------------------------------------------------

struct ValueStep {
  // `clicks` tells whether the write raises Click, which depends on the value before it as well as
  // on the one written.
  Variant written;
  std::int16_t read;
  bool clicks;
};

TEST_F(CheckTest, AnyNonZeroValueIsOneAndEveryWriteNotifies) {
  CleraCheck& check = Load("Check1", Saved("Label1"));
  ShowForm();
  // The steps share one control, so their order matters: Click comes only when the stored 0 or 1
  // changes. Writing 2 over 1 stores 1 again and raises none. Fractions are rounded before the
  // test for zero: 0.4 counts as 0 and 0.6 as 1.
  const std::vector<ValueStep> steps{
      {Variant::Integer(1), 1, true},  {Variant::Integer(1), 1, false},
      {Variant::Integer(2), 1, false}, {Variant::Integer(0), 0, true},
      {Variant::Integer(-1), 1, true}, {Variant::Boolean(true), 1, false},
      {Variant::Long(0), 0, true},     {Variant::Integer(32767), 1, true},
      {Variant::String("0"), 0, true}, {Variant::Double(0.4), 0, false},
      {Variant::Double(0.6), 1, true},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i) + ": " + steps[i].written.ToTrace());
    // Both records are emptied, so each step is judged by its own events and notifications.
    log().Clear();
    check.ClearPropertyChanges();
    Ext(check).Set("Value", steps[i].written);
    EXPECT_EQ(Ext(check).Get("Value").ToInteger(), steps[i].read);
    EXPECT_EQ(check.Check1()->Value(), steps[i].read);
    // Exactly one notification a write, also when the value stays the same.
    EXPECT_EQ(check.PropertyChanges(), std::vector<std::string>{"Value"});
    EXPECT_EQ(Events("Check1.Click").size(), steps[i].clicks ? 1u : 0u);
  }
}

TEST_F(CheckTest, AValueBeyondAnIntegerIsAnOverflowAndChangesNothing) {
  CleraCheck& check = Load("Check1", Saved("Label1", {{"value", Variant::Integer(1)}}));
  check.ClearPropertyChanges();
  try {
    // An Integer ends at 32767. Cut to 16 bits, 70000 would be 4464, which is not zero and would
    // read as 1, the value already there; the error is what tells the two apart.
    Ext(check).Set("Value", Variant::Long(70000));
    ADD_FAILURE() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrOverflow);
  }
  EXPECT_EQ(check.Check1()->Value(), 1);
  // The error has to come before the notification, so a refused write does not mark the property
  // as changed.
  EXPECT_TRUE(check.PropertyChanges().empty());
}

}  // namespace
}  // namespace vitrelle::check::testing
