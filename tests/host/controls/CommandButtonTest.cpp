// CommandButton: Click by the mouse (press and release inside), Space and
// Value; the form's Enter and Escape through Default and Cancel; the raised
// and pushed looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/controls/CommandButton.h"
#include "host/controls/TextBox.h"
#include "host/forms/Input.h"
#include "platform/SystemColors.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host {
namespace {

class CommandButtonTest : public testing::HostTest {
 protected:
  // OK at (10, 10) 80 x 25 pixels, Cancel at (100, 10), a text box below.
  CommandButtonTest() {
    text_ = Make<TextBox>("Text1", 150, 900, 1500, 300);
    ok_ = Make<CommandButton>("OK", 150, 150, 1200, 375);
    cancel_ = Make<CommandButton>("Cancel", 1500, 150, 1200, 375);
    DoEvents();
  }
  template <typename T>
  T* Make(const std::string& name, int left, int top, int width, int height) {
    auto c = platform::Ref<T>::Adopt(new T());
    c->SetName(name);
    testing::Place(form(), c, left, top, width, height);
    c->InitNew();
    testing::LogEvents(*c, name, log_);
    return c.get();
  }
  std::vector<std::string> Clicks() const {
    std::vector<std::string> out;
    for (const std::string& l : log_.lines())
      if (l.find(".Click") != std::string::npos) out.push_back(l);
    return out;
  }

  TextBox* text_ = nullptr;
  CommandButton* ok_ = nullptr;
  CommandButton* cancel_ = nullptr;
  testing::EventLog log_;
};

TEST_F(CommandButtonTest, EnterAndEscapePressTheDefaultAndCancelButtons) {
  ok_->SetDefault(true);
  cancel_->SetCancel(true);
  struct Case {
    std::int16_t key;
    std::vector<std::string> clicks;
  };
  const Case cases[] = {{vk::kReturn, {"OK.Click"}}, {vk::kEscape, {"Cancel.Click"}}};
  for (const Case& c : cases) {
    text_->SetFocus();
    log_.Clear();
    Key(c.key);
    EXPECT_EQ(Clicks(), c.clicks) << c.key;
    EXPECT_TRUE(log_.About("Text1.Key").empty()) << "the form took the key";
  }
}

TEST_F(CommandButtonTest, MakingAButtonTheDefaultTakesTheRoleFromTheOther) {
  ok_->SetDefault(true);
  cancel_->Set("Default", Variant::Boolean(true));
  EXPECT_FALSE(ok_->Default());
  ok_->SetCancel(true);
  cancel_->SetCancel(true);
  EXPECT_FALSE(ok_->Cancel());
  text_->SetFocus();
  Key(vk::kReturn);
  EXPECT_EQ(Clicks(), (std::vector<std::string>{"Cancel.Click"}));
}

TEST_F(CommandButtonTest, EnterPressesTheFocusedButtonRatherThanTheDefault) {
  ok_->SetDefault(true);
  cancel_->SetFocus();
  Key(vk::kReturn);
  EXPECT_EQ(Clicks(), (std::vector<std::string>{"Cancel.Click"}));
}

TEST_F(CommandButtonTest, ClickNeedsPressAndReleaseInside) {
  struct Case {
    int release_x, release_y;
    bool click;
  };
  const Case cases[] = {{50, 20, true}, {89, 34, true}, {95, 20, false}, {50, 40, false}};
  for (const Case& c : cases) {
    log_.Clear();
    Press(50, 20);
    MoveTo(c.release_x, c.release_y);
    Release(c.release_x, c.release_y);
    EXPECT_EQ(Clicks().size(), c.click ? 1u : 0u) << c.release_x << "," << c.release_y;
    Advance(1000);  // no double click with the next case
  }
}

TEST_F(CommandButtonTest, SpaceAndValueClickTheButton) {
  ok_->SetFocus();
  Key(vk::kSpace, 0, ' ');
  ok_->Set("Value", Variant::Boolean(true));
  EXPECT_EQ(Clicks(), (std::vector<std::string>{"OK.Click", "OK.Click"}));
  EXPECT_FALSE(ok_->Get("Value").ToBool());
}

TEST_F(CommandButtonTest, TheButtonLooksRaisedAndPushedWhileHeld) {
  // Cancel's top-left corner is (100, 10), its bottom-right (179, 34).
  using platform::GetSysColor;
  const platform::COLORREF frame = GetSysColor(platform::COLOR_WINDOWFRAME);
  struct Look {
    platform::COLORREF corner, inside, bottom_right;
  };
  auto look = [&] { return Look{Pixel(100, 10), Pixel(101, 11), Pixel(179, 34)}; };
  // Not focused: the raised edge from the corner.
  Look idle = look();
  EXPECT_EQ(idle.corner, GetSysColor(platform::COLOR_3DLIGHT));
  EXPECT_EQ(idle.inside, GetSysColor(platform::COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(idle.bottom_right, GetSysColor(platform::COLOR_3DDKSHADOW));
  // Held (and so focused): the black frame with the shadow frame inside it.
  Press(140, 20);
  Look held = look();
  EXPECT_EQ(held.corner, frame);
  EXPECT_EQ(held.inside, GetSysColor(platform::COLOR_BTNSHADOW));
  EXPECT_EQ(held.bottom_right, frame);
  // The pointer leaves: the button pops up inside its focus frame.
  MoveTo(300, 300);
  Look left = look();
  EXPECT_EQ(left.corner, frame);
  EXPECT_EQ(left.inside, GetSysColor(platform::COLOR_3DLIGHT));
  Release(300, 300);
}

}  // namespace
}  // namespace vitrelle::host
