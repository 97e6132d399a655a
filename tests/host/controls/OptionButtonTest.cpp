// OptionButton: one selection per container, Click on becoming selected,
// arrow keys within the group, the group's tab stop, the glyph, and what
// placing and loading many buttons into one container costs their group.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/controls/Frame.h"
#include "host/controls/IntrinsicControls.h"
#include "host/controls/OptionButton.h"
#include "host/controls/TextBox.h"
#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/files/FormFileReader.h"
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

// Walks of a group, summed over its buttons.
int GroupWalks(const std::vector<OptionButton*>& group) {
  int walks = 0;
  for (const OptionButton* o : group) walks += o->GroupWalks();
  return walks;
}

TEST_F(OptionButtonTest, PlacingButtonsIntoASelectedGroupWalksItNever) {
  frame_options_[0]->SetValue(true);
  const int before = GroupWalks(frame_options_);
  std::vector<OptionButton*> placed;
  for (int i = 0; i < 20; ++i) {
    placed.push_back(Make<OptionButton>("More" + std::to_string(i), 150, 1000, 1200, 300, frame_));
  }
  EXPECT_EQ(GroupWalks(frame_options_), before);
  EXPECT_EQ(GroupWalks(placed), 0);
  // Each joins the group behind the selection: no tab stop, and still one
  // selected.
  for (OptionButton* o : placed) {
    EXPECT_FALSE(o->TabStop()) << o->Name();
    EXPECT_TRUE(o->Get("TabStop").ToBool()) << o->Name();
  }
  EXPECT_TRUE(frame_options_[0]->Value());

  // Moving the selection touches the two buttons concerned; taking it away
  // gives every button its own tab stop back, in one walk.
  placed[7]->SetValue(true);
  EXPECT_FALSE(frame_options_[0]->Value());
  EXPECT_FALSE(frame_options_[0]->TabStop());
  EXPECT_TRUE(placed[7]->TabStop());
  EXPECT_EQ(GroupWalks(placed), 0);
  placed[7]->SetValue(false);
  EXPECT_EQ(GroupWalks(placed), 1);
  for (OptionButton* o : placed) EXPECT_TRUE(o->TabStop()) << o->Name();
  EXPECT_TRUE(frame_options_[1]->TabStop());
}

TEST_F(OptionButtonTest, UnsitingTheSelectedButtonGivesTheOthersTheirTabStops) {
  form_options_[1]->SetValue(true);
  platform::Ref<OptionButton> keep(form_options_[1]);
  form_options_[2]->Unsite();  // unselected: the group stays as it is
  EXPECT_FALSE(form_options_[0]->TabStop());
  form_options_[1]->Unsite();
  EXPECT_TRUE(form_options_[0]->TabStop());
  // What stayed is a group of its own: selecting there clears nothing that left.
  form_options_[0]->SetValue(true);
  EXPECT_TRUE(form_options_[1]->Value());
}

// A frame of option buttons loaded from a form file, one of them selected
// part-way: the ones loaded after it, unselected, leave it selected, and no
// button but the selected one walks the group.
TEST(OptionButtonLoadTest, LoadingUnselectedButtonsWalksNoGroupAndClearsNoSelection) {
  using Json = nlohmann::ordered_json;
  constexpr int kButtons = 200, kSelected = 60;
  auto entry = [](const char* class_name, const std::string& name, int left, int top, int tab_index,
                  Json properties) {
    return Json{{"Class", class_name},   {"Name", name},
                {"Left", left},          {"Top", top},
                {"Width", 1800},         {"Height", 285},
                {"TabIndex", tab_index}, {"Properties", std::move(properties)}};
  };
  Json frame = entry("Frame", "Frame1", 120, 120, 1, {{"Caption", "Many"}});
  frame["Height"] = 3400;
  for (int i = 0; i < kButtons; ++i) {
    Json properties = {{"Caption", "Option " + std::to_string(i)}};
    // Unselected ones with and without a saved Value.
    if (i == kSelected || i % 2 == 0) properties["Value"] = i == kSelected;
    Json option = entry("OptionButton", "Opt", 120, 240 + 15 * i, 2 + i, properties);
    option["Index"] = i;
    frame["Controls"].push_back(option);
  }
  Json form_entry = {{"Name", "Form1"}, {"ClientWidth", 4800}, {"ClientHeight", 3600}};
  form_entry["Controls"] = {entry("TextBox", "Text1", 2400, 120, 0, Json::object()), frame};
  const Json doc = {{"format", "vitrelle-form"}, {"version", 1}, {"form", form_entry}};

  platform::Desktop desktop({640, 480, platform::ColorDepth::k32, 96});
  Application app(desktop, Application::Mode::kRun);
  ControlRegistry registry;
  RegisterIntrinsicControls(registry);
  Form& form = FormFile::LoadDocument(
      app, registry, FormFileReader::Parse(doc.dump(), "many.vform"), "many.vform");

  std::vector<OptionButton*> group;
  for (const ObjectRef& listed : form.Controls()) {
    if (auto* o = dynamic_cast<OptionButton*>(listed.get())) group.push_back(o);
  }
  ASSERT_EQ(group.size(), static_cast<size_t>(kButtons));
  for (int i = 0; i < kButtons; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(group[i]->Value(), i == kSelected);
    EXPECT_EQ(group[i]->GroupWalks(), i == kSelected ? 1 : 0);
  }
  // The buttons loaded before the selected one lost their tab stops to it,
  // so Tab from the text box enters the group there.
  for (int i = 0; i < kSelected; ++i) EXPECT_FALSE(group[i]->TabStop()) << i;
  form.Show();
  app.DoEvents();
  form.FindControl("Text1")->Call("SetFocus");
  app.input().PostKey(vk::kTab, 0, 0);
  app.DoEvents();
  EXPECT_EQ(app.focus().Focused(form), group[kSelected]);
  form.Unload();
}

}  // namespace
}  // namespace vitrelle::host
