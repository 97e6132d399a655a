// CheckBox: Click on every change of Value (by code, Space, the mouse) and
// never on a write that changes nothing, the toggle rule, validation, and
// the box's pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/controls/CheckBox.h"
#include "host/forms/Input.h"
#include "host/runtime/HostError.h"
#include "platform/SystemColors.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host {
namespace {

using platform::COLORREF;

// Check1 is placed in twips, 15 to a pixel, so 150, 150, 1800, 300 gives the pixel rectangle in
// the constructor's comment. The 13-pixel box is centred in the 20-pixel height: 10 + (20 - 13) /
// 2 = 13. The tests use these pixel positions directly, so moving the control means reworking
// them.
class CheckBoxTest : public testing::HostTest {
 protected:
  // Check1 at (10, 10) pixels, 120 x 20: the box is at (10, 13)..(23, 26).
  CheckBoxTest() : check_(platform::Ref<CheckBox>::Adopt(new CheckBox())) {
    check_->SetName("Check1");
    testing::Place(form(), check_, 150, 150, 1800, 300);
    check_->SetCaption("Check1");
    testing::LogEvents(*check_, "Check1", log_);
    // Lets the first paint happen before a test reads pixels or sends input.
    DoEvents();
  }
  CheckBox& check() { return *check_; }
  std::vector<std::string> Clicks() const { return log_.About("Check1.Click"); }
  COLORREF Sys(int index) { return platform::GetSysColor(index); }

  platform::Ref<CheckBox> check_;
  testing::EventLog log_;
};

TEST_F(CheckBoxTest, ClickIsRaisedWhenCodeChangesTheValueOnly) {
  struct Case {
    std::int16_t from;
    std::int16_t to;
    bool click;
  };
  // Both ends of each pair are set explicitly, so no case depends on the one before it.
  const Case cases[] = {{0, 1, true},  {1, 1, false}, {1, 0, true}, {0, 2, true},
                        {2, 2, false}, {2, 1, true},  {0, 0, false}};
  for (const Case& c : cases) {
    check().SetValue(c.from);
    // SetValue raises Click too when it changes the value, so the log is emptied after the
    // starting value is in place.
    log_.Clear();
    check().Set("Value", Variant::Integer(c.to));
    EXPECT_EQ(Clicks().size(), c.click ? 1u : 0u) << c.from << " -> " << c.to;
    EXPECT_EQ(check().Value(), c.to);
  }
}

TEST_F(CheckBoxTest, SpaceTogglesOnItsReleaseAndRaisesClickAfterTheKeyEvents) {
  struct Case {
    std::int16_t from;
    std::int16_t to;
  };
  // A grayed box (2) goes to 0, not 1: the toggle clears whatever is not 0.
  const Case cases[] = {{0, 1}, {1, 0}, {2, 0}};
  check().SetFocus();
  for (const Case& c : cases) {
    check().SetValue(c.from);
    log_.Clear();
    Key(vk::kSpace, 0, ' ');
    EXPECT_EQ(check().Value(), c.to) << c.from;
    // The whole log is compared, not just the clicks, because the order is the point: the toggle
    // waits for the key's release, so Click follows KeyUp.
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{"Check1.KeyDown 32 0", "Check1.KeyPress 32",
                                                      "Check1.KeyUp 32 0", "Check1.Click"}))
        << c.from;
  }
}

TEST_F(CheckBoxTest, AKeyDownHandlerCanTakeSpaceAway) {
  check().SetFocus();
  // Zeroing the key code in KeyDown cancels the key for the control, so the later release finds
  // nothing to toggle.
  check().Connect("KeyDown", [](EventArgs& args) { args[0] = Variant::Integer(0); });
  Key(vk::kSpace, 0, ' ');
  EXPECT_EQ(check().Value(), 0);
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(CheckBoxTest, AClickTogglesAndTakesTheFocus) {
  Click(60, 20);
  EXPECT_EQ(check().Value(), 1);
  EXPECT_TRUE(check().HasFocus());
  Click(15, 20);  // on the box
  EXPECT_EQ(check().Value(), 0);
  EXPECT_EQ(Clicks().size(), 2u);
}

TEST_F(CheckBoxTest, APressReleasedOutsideDoesNotToggle) {
  // The press lands inside the control, which spans x 10 to 129 and y 10 to 29; only the release
  // falls outside.
  Press(60, 20);
  MoveTo(200, 200);
  Release(200, 200);
  EXPECT_EQ(check().Value(), 0);
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(CheckBoxTest, ADoubleClickTogglesTwice) {
  DblClick(60, 20);
  EXPECT_EQ(check().Value(), 0);
  // The value goes 0, 1, 0 and ends where it began, so only the count of clicks shows that both
  // toggles happened.
  EXPECT_EQ(Clicks().size(), 2u);
}

TEST_F(CheckBoxTest, BadValuesRaise380AndLeaveTheValue) {
  struct Case {
    const char* property;
    int value;
  };
  const Case cases[] = {{"Value", 3}, {"Value", -1}, {"Appearance", 2}, {"Alignment", 2}};
  // Starting from 1 rather than 0 means a refused write that reset Value would be noticed.
  check().SetValue(1);
  for (const Case& c : cases) {
    Variant before = check().Get(c.property);
    try {
      check().Set(c.property, Variant::Integer(static_cast<std::int16_t>(c.value)));
      ADD_FAILURE() << c.property << " accepted " << c.value;
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), 380) << c.property;
    }
    EXPECT_TRUE(check().Get(c.property) == before) << c.property;
  }
  EXPECT_EQ(Clicks().size(), 1u);  // only the SetValue(1)
}

TEST_F(CheckBoxTest, TheBoxShowsTheValue) {
  // The box's well is (12, 15)..(21, 24); the mark's middle column at x = 16.
  struct Case {
    std::int16_t value;
    bool enabled;
    COLORREF well;  // a well pixel the mark never covers
    bool mark;
  };
  const COLORREF white = Sys(platform::COLOR_WINDOW);
  const COLORREF face = Sys(platform::COLOR_BTNFACE);
  const Case cases[] = {{0, true, white, false},
                        {1, true, white, true},
                        {2, true, face, true},
                        {1, false, face, true}};
  for (const Case& c : cases) {
    check().SetValue(c.value);
    check().SetEnabled(c.enabled);
    // The new look reaches the screen only once the pending paint has run, so this must come
    // before the pixels are read.
    DoEvents();
    EXPECT_EQ(Pixel(12, 15), c.well) << c.value << c.enabled;
    COLORREF mark = Pixel(16, 20);
    EXPECT_EQ(mark != c.well, c.mark) << c.value << c.enabled;
    if (c.mark) {
      // Only a checked, enabled box has its mark in the window text colour; a grayed or disabled
      // one uses the shadow colour.
      COLORREF ink = c.value == 1 && c.enabled ? Sys(platform::COLOR_WINDOWTEXT)
                                               : Sys(platform::COLOR_BTNSHADOW);
      EXPECT_EQ(mark, ink) << c.value << c.enabled;
    }
  }
}

TEST_F(CheckBoxTest, AppearanceChoosesTheEdgeOfTheBox) {
  struct Case {
    std::int16_t appearance;
    COLORREF outer;
  };
  const Case cases[] = {{1, Sys(platform::COLOR_BTNSHADOW)}, {0, Sys(platform::COLOR_WINDOWFRAME)}};
  for (const Case& c : cases) {
    check().SetAppearance(c.appearance);
    DoEvents();
    // (10, 13) is the box's top-left corner, on the outermost ring of its edge.
    EXPECT_EQ(Pixel(10, 13), c.outer) << c.appearance;
  }
}

TEST_F(CheckBoxTest, TheFocusRectangleSurroundsTheCaption) {
  // The caption starts 4 pixels right of the box; the focus rectangle is one
  // pixel left of it. Count the pixels of its column that differ.
  auto column = [&] {
    std::vector<COLORREF> out;
    // x is 26: box left 10, plus 13 for its width, plus the gap of 4, less 1. The rectangle
    // inverts every other pixel, so one pixel could miss it; the control's full height is read
    // instead.
    for (int y = 10; y < 30; ++y) out.push_back(Pixel(10 + 13 + 4 - 1, y));
    return out;
  };
  std::vector<COLORREF> without = column();
  check().SetFocus();
  DoEvents();
  std::vector<COLORREF> with = column();
  EXPECT_NE(with, without);
  check().SetVisible(false);  // the focus moves away; showing again draws no rectangle
  check().SetVisible(true);
  DoEvents();
  EXPECT_EQ(column(), without);
}

}  // namespace
}  // namespace vitrelle::host
