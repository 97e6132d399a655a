// OptionButton: one selection per container, Click on becoming selected,
// arrow keys within the group, the group's tab stop, and the glyph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/controls/Frame.h"
#include "host/controls/OptionButton.h"
#include "host/controls/TextBox.h"
#include "host/forms/Focus.h"
#include "host/forms/Input.h"
#include "platform/SystemColors.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host {
namespace {

class OptionButtonTest : public testing::HostTest {
 protected:
  // Three options on the form (x 10, y 10 / 40 / 70 px) and two in a frame at
  // (200, 10) (y 30 / 60 inside it).
  OptionButtonTest() {
    text_ = Make<TextBox>("Text1", 150, 1500, 1200, 300);
    for (int i = 0; i < 3; ++i)
      form_options_.push_back(
          Make<OptionButton>("Option" + std::to_string(i + 1), 150, 150 + i * 450, 1500, 300));
    frame_ = Make<Frame>("Frame1", 3000, 150, 1500, 1500);
    for (int i = 0; i < 2; ++i)
      frame_options_.push_back(Make<OptionButton>("Inner" + std::to_string(i + 1), 150,
                                                  450 + i * 450, 1200, 300, frame_));
    DoEvents();
  }
  template <typename T>
  T* Make(const std::string& name, int left, int top, int width, int height,
          Container* in = nullptr) {
    auto c = platform::Ref<T>::Adopt(new T());
    c->SetName(name);
    testing::Place(form(), c, left, top, width, height, in);
    c->InitNew();
    testing::LogEvents(*c, name, log_);
    return c.get();
  }
  std::vector<bool> Values(const std::vector<OptionButton*>& group) {
    std::vector<bool> out;
    for (OptionButton* o : group) out.push_back(o->Value());
    return out;
  }
  std::string FocusName() {
    Control* c = app().focus().Focused(form());
    return c ? c->Name() : "";
  }

  TextBox* text_ = nullptr;
  Frame* frame_ = nullptr;
  std::vector<OptionButton*> form_options_;
  std::vector<OptionButton*> frame_options_;
  testing::EventLog log_;
};

TEST_F(OptionButtonTest, SelectingOneClearsTheOthersOfItsContainerOnly) {
  frame_options_[1]->SetValue(true);
  struct Step {
    int select;  // index in form_options_
    std::vector<bool> form_values;
  };
  const Step steps[] = {
      {0, {true, false, false}}, {2, {false, false, true}}, {1, {false, true, false}}};
  for (const Step& s : steps) {
    form_options_[s.select]->Set("Value", Variant::Boolean(true));
    EXPECT_EQ(Values(form_options_), s.form_values) << s.select;
    EXPECT_EQ(Values(frame_options_), (std::vector<bool>{false, true})) << "the frame's group";
  }
}

TEST_F(OptionButtonTest, ClickIsRaisedOnTheButtonThatBecomesSelected) {
  form_options_[0]->SetValue(true);
  log_.Clear();
  form_options_[1]->SetValue(true);
  form_options_[1]->SetValue(true);   // no change
  form_options_[1]->SetValue(false);  // cleared by code: no event
  EXPECT_EQ(log_.About("Option"), (std::vector<std::string>{"Option2.Click"}));
}

TEST_F(OptionButtonTest, AClickSelectsAndFocuses) {
  Click(50, 20);  // Option1
  Click(50, 50);  // Option2
  Click(50, 50);  // again: already selected
  EXPECT_EQ(Values(form_options_), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(log_.About("Option1.Click").size(), 1u);
  EXPECT_EQ(log_.About("Option2.Click").size(), 1u);
  EXPECT_EQ(FocusName(), "Option2");
}

TEST_F(OptionButtonTest, ArrowKeysMoveFocusAndSelectionWithinTheGroup) {
  form_options_[1]->SetEnabled(false);
  form_options_[0]->SetValue(true);
  form_options_[0]->SetFocus();
  struct Step {
    std::int16_t key;
    const char* focus;
    std::vector<bool> values;
  };
  const Step steps[] = {
      {vk::kDown, "Option3", {false, false, true}},   // skips the disabled one
      {vk::kRight, "Option1", {true, false, false}},  // wraps around
      {vk::kUp, "Option3", {false, false, true}},
      {vk::kLeft, "Option1", {true, false, false}},
  };
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(FocusName(), s.focus) << s.key;
    EXPECT_EQ(Values(form_options_), s.values) << s.key;
  }
  EXPECT_EQ(Values(frame_options_), (std::vector<bool>{false, false}));
}

TEST_F(OptionButtonTest, TheSelectedButtonIsTheGroupsTabStop) {
  form_options_[2]->SetValue(true);
  EXPECT_EQ(form_options_[0]->TabStop(), false);
  EXPECT_EQ(form_options_[2]->TabStop(), true);
  EXPECT_TRUE(form_options_[0]->Get("TabStop").ToBool());  // reads as it was set

  text_->SetFocus();  // tab order: Text1, Option1..3, Frame1 (skipped), Inner1, Inner2
  Key(vk::kTab);
  EXPECT_EQ(FocusName(), "Option3");
  Key(vk::kTab);
  EXPECT_EQ(FocusName(), "Inner1");  // no selection in the frame: each is a stop
  Key(vk::kTab);
  EXPECT_EQ(FocusName(), "Inner2");

  form_options_[2]->Set("TabStop", Variant::Boolean(false));
  text_->SetFocus();
  Key(vk::kTab);
  EXPECT_EQ(FocusName(), "Inner1");  // the group's stop is switched off
}

TEST_F(OptionButtonTest, TheGlyphShowsTheSelection) {
  // Option1's glyph is at (10, 13); its dot covers the centre (16, 19).
  const platform::COLORREF white = platform::GetSysColor(platform::COLOR_WINDOW);
  const platform::COLORREF ink = platform::GetSysColor(platform::COLOR_WINDOWTEXT);
  EXPECT_EQ(Pixel(16, 19), white);
  form_options_[0]->SetValue(true);
  DoEvents();
  EXPECT_EQ(Pixel(16, 19), ink);
  EXPECT_EQ(Pixel(13, 16), white);  // the well outside the dot
  form_options_[1]->SetValue(true);
  DoEvents();
  EXPECT_EQ(Pixel(16, 19), white);
}

}  // namespace
}  // namespace vitrelle::host
