// The keyboard among option buttons: Tab enters a group at its selected
// member and selects what it lands on; the arrow keys on the glyph move the
// focus, and with it the selection, through the container in TabIndex
// order, wrapping at either end, skipping what is disabled or has no tab
// stop property, and leaving other containers alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RadioFixture.h"
#include "host/controls/Frame.h"
#include "host/controls/Label.h"
#include "host/controls/TextBox.h"
#include "host/forms/Focus.h"
#include "host/forms/Input.h"

namespace vitrelle::radio::testing {
namespace {

namespace vk = host::vk;

host::PropertyBag Opaque(const std::string& caption, bool value = false) {
  return Saved(caption, {{"BackStyle", Variant::Integer(1)}, {"Value", Variant::Boolean(value)}});
}

Where At(int top, int tab_index, host::Container* in = nullptr) {
  return Where{.at = {120, top, 1680, 255}, .in = in, .index = {}, .tab_index = tab_index};
}

class KeyboardTest : public RadioTest {
 protected:
  // In Frame1: Text1 (TabIndex 1), Radio1..Radio3 (2..4) and Label1 (5),
  // which has no tab stop property, so the arrow keys pass it by (were it
  // taken, its SetFocus would fail and the focus would stay on Radio3);
  // outside it Text9 (0), which holds the focus first, and Text8 (6).
  void SetUp() override {
    outside_ = &Intrinsic<host::TextBox>("Text9", At(3000, 0));
    frame_ = &Intrinsic<host::Frame>(
        "Frame1", Where{.at = {120, 120, 2400, 2600}, .in = nullptr, .index = {}, .tab_index = 9});
    text_ = &Intrinsic<host::TextBox>("Text1", At(150, 1, frame_));
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i + 1);
      radios_.push_back(
          &Load("Radio" + n, Opaque("Option " + n), At(450 + 300 * i, 2 + i, frame_)));
    }
    label_ = &Intrinsic<host::Label>("Label1", At(1400, 5, frame_));
    Intrinsic<host::TextBox>("Text8", At(3300, 6));
    ShowForm();
    outside_->SetFocus();
    log().Clear();
  }

  // The control holding the focus: a CleraRadio when the focus is on its
  // glyph or surface.
  host::Control* FocusOwner() {
    host::Control* f = Focused();
    for (CleraRadio* r : radios_) {
      if (f == r || f == r->RadioButton1()) return r;
    }
    return f;
  }

  host::TextBox* outside_ = nullptr;
  host::Frame* frame_ = nullptr;
  host::TextBox* text_ = nullptr;
  host::Label* label_ = nullptr;
  std::vector<CleraRadio*> radios_;
};

TEST_F(KeyboardTest, TabbingIntoAnUnselectedOptionSelectsItAndRaisesClick) {
  text_->SetFocus();
  Key(vk::kTab);
  ASSERT_EQ(FocusOwner(), radios_[0]);
  EXPECT_TRUE(radios_[0]->Value());
  EXPECT_EQ(Clicks(), std::vector<std::string>{"Radio1.Click"});
  // The others lost their tab stops: Tab now leaves the group.
  log().Clear();
  Key(vk::kTab);
  EXPECT_NE(FocusOwner(), radios_[1]);
  EXPECT_NE(FocusOwner(), radios_[2]);
  EXPECT_TRUE(radios_[0]->Value()) << "tabbing away cleared it";
  EXPECT_TRUE(Clicks().empty());
}

struct ArrowCase {
  const char* name;
  int from;  // the radio with the focus (0-based)
  std::int16_t key;
  // What gets the focus: a radio (0-based), or -1 for Text1.
  int to;
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class ArrowTest : public KeyboardTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, MovesFocusAndSelectionInTabOrder) {
  const ArrowCase& c = GetParam();
  radios_[c.from]->RadioButton1()->SetFocus();
  ASSERT_TRUE(radios_[c.from]->Value());
  log().Clear();

  Key(c.key);

  host::Control* expected = c.to < 0 ? static_cast<host::Control*>(text_) : radios_[c.to];
  EXPECT_EQ(FocusOwner(), expected);
  std::vector<std::string> clicks;
  if (c.to >= 0) clicks.push_back("Radio" + std::to_string(c.to + 1) + ".Click");
  EXPECT_EQ(Clicks(), clicks);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(radios_[i]->Value(), c.to >= 0 ? i == c.to : i == c.from);
  }
  // KeyDown reaches the form after the move, with its code.
  EXPECT_EQ(Events("Radio" + std::to_string(c.from + 1) + ".KeyDown"),
            std::vector<std::string>{"Radio" + std::to_string(c.from + 1) + ".KeyDown " +
                                     std::to_string(c.key) + " 0"});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ArrowTest,
    ::testing::Values(ArrowCase{"DownToTheNext", 0, vk::kDown, 1},
                      ArrowCase{"RightToTheNext", 1, vk::kRight, 2},
                      // Label1 has no tab stop; the lowest TabIndex of the
                      // frame is a text box; Text8 is in another container.
                      ArrowCase{"DownFromTheLastWrapsToTheTextBox", 2, vk::kDown, -1},
                      ArrowCase{"UpToThePrevious", 2, vk::kUp, 1},
                      ArrowCase{"LeftFromTheFirstGoesToTheTextBox", 0, vk::kLeft, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, ADisabledControlIsSkippedAndOneWithoutTabStopIsNot) {
  radios_[1]->Extender()->Set("Enabled", Variant::Boolean(false));
  radios_[2]->Extender()->Set("TabStop", Variant::Boolean(false));
  radios_[0]->RadioButton1()->SetFocus();
  log().Clear();
  Key(vk::kDown);
  EXPECT_EQ(FocusOwner(), radios_[2]);
  EXPECT_TRUE(radios_[2]->Value());
  EXPECT_FALSE(radios_[1]->Value());
  // Up from the third skips the disabled second.
  Key(vk::kUp);
  EXPECT_EQ(FocusOwner(), radios_[0]);
  EXPECT_EQ(Clicks(), (std::vector<std::string>{"Radio3.Click", "Radio1.Click"}));
}

// Backwards from the lowest TabIndex the focus wraps to the highest of the
// container that has a tab stop property: Radio3, not Label1 above it.
TEST_F(KeyboardTest, UpFromTheFirstWrapsToTheLastPastTheLabel) {
  text_->SetEnabled(false);
  radios_[0]->RadioButton1()->SetFocus();
  log().Clear();
  Key(vk::kUp);
  EXPECT_EQ(FocusOwner(), radios_[2]);
  EXPECT_TRUE(radios_[2]->Value());
  EXPECT_EQ(Clicks(), std::vector<std::string>{"Radio3.Click"});
}

TEST_F(KeyboardTest, LeftOnTheOnlyFocusableControlOfAContainerLeavesTheFocus) {
  text_->SetEnabled(false);
  radios_[1]->Extender()->Set("Enabled", Variant::Boolean(false));
  radios_[2]->Extender()->Set("Enabled", Variant::Boolean(false));
  radios_[0]->RadioButton1()->SetFocus();
  log().Clear();
  Key(vk::kLeft);
  Key(vk::kDown);
  EXPECT_EQ(FocusOwner(), radios_[0]);
  EXPECT_TRUE(Clicks().empty());
}

// The walk takes a hidden control like any other (only a disabled one is
// passed by); its SetFocus fails, the failure is ignored, and the focus and
// the selection stay where they were.
TEST_F(KeyboardTest, AHiddenNextControlLeavesTheFocusWhereItWas) {
  radios_[1]->Extender()->Set("Visible", Variant::Boolean(false));
  radios_[0]->RadioButton1()->SetFocus();
  log().Clear();
  Key(vk::kDown);
  EXPECT_EQ(FocusOwner(), radios_[0]);
  EXPECT_TRUE(radios_[0]->Value());
  EXPECT_FALSE(radios_[1]->Value());
  EXPECT_TRUE(Clicks().empty());
  EXPECT_EQ(Events("Radio1.KeyDown"),
            std::vector<std::string>{"Radio1.KeyDown " + std::to_string(vk::kDown) + " 0"});
}

TEST_F(KeyboardTest, KeysOnTheSurfaceMoveNothing) {
  // With the glyph disabled the surface itself takes the focus.
  radios_[0]->RadioButton1()->SetEnabled(false);
  radios_[0]->SetFocus();
  ASSERT_EQ(Focused(), radios_[0]);
  log().Clear();
  Key(vk::kDown);
  EXPECT_EQ(Focused(), radios_[0]);
  EXPECT_EQ(Events("Radio1.KeyDown"),
            std::vector<std::string>{"Radio1.KeyDown " + std::to_string(vk::kDown) + " 0"});
}

}  // namespace
}  // namespace vitrelle::radio::testing
