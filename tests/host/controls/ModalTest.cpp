// Modal windows: the message box (its record, default title, buttons and
// default button per style, the responder's answers, its window centred on
// the form and gone afterwards, the form activated again) and forms shown
// modally (answered by pressing one of their command buttons, answer after
// answer while they stay up), and a form that runs in design mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/controls/CommandButton.h"
#include "host/forms/Input.h"
#include "host/forms/MessageBox.h"
#include "host/runtime/HostError.h"
#include "platform/SystemColors.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host::testing {
namespace {

using Lines = std::vector<std::string>;

class ModalTest : public HostTest {};

TEST(ModalTitleTest, AMessageBoxIsRecordedWithTheApplicationTitleByDefault) {
  struct Case {
    std::string app_title;  // empty: left as it is
    std::string title;
    std::string shown;
  };
  const Case cases[] = {
      {"", "", "Vitrelle"},
      {"Clera demo", "", "Clera demo"},
      {"Clera demo", " CleraSlider", " CleraSlider"},
  };
  for (const Case& c : cases) {
    HostFixture host;
    if (!c.app_title.empty()) host.app().SetTitle(c.app_title);
    int result =
        host.app().MsgBox("The Max property cannot be less than the Min property", 16, c.title);
    ASSERT_EQ(host.app().Modals().size(), 1u);
    const ModalRecord& r = host.app().Modals()[0];
    EXPECT_EQ(r.kind, ModalKind::kMessageBox);
    EXPECT_EQ(r.text, "The Max property cannot be less than the Min property");
    EXPECT_EQ(r.style, 16);
    EXPECT_EQ(r.title, c.shown);
    EXPECT_EQ(r.result, kIdOk);
    EXPECT_EQ(result, kIdOk);
  }
}

TEST_F(ModalTest, TheResponderAnswersWithTheQueuedAnswerOrTheDefaultButton) {
  struct Case {
    int style;
    const char* answer;  // null: none queued
    int expected;        // 0: the answer is refused with error 5
  };
  const Case cases[] = {
      {0, nullptr, kIdOk},
      {1, nullptr, kIdOk},
      {1 + 256, nullptr, kIdCancel},
      {2, nullptr, kIdAbort},
      {3 + 512, nullptr, kIdCancel},
      {4, nullptr, kIdYes},
      {4 + 256, nullptr, kIdNo},
      {5 + 256, nullptr, kIdCancel},
      {0 + 256, nullptr, kIdOk},  // no second button: the first
      {4, "no", kIdNo},
      {3, "CANCEL", kIdCancel},
      {2, "retry", kIdRetry},
      {2, "ignore", kIdIgnore},
      {1, "ok", kIdOk},
      {0, "yes", 0},
      {4, "cancel", 0},
  };
  for (const Case& c : cases) {
    if (c.answer) app().QueueAnswer(c.answer);
    std::string what = std::to_string(c.style) + " " + (c.answer ? c.answer : "(none)");
    try {
      EXPECT_EQ(app().MsgBox("Question?", c.style), c.expected) << what;
      EXPECT_NE(c.expected, 0) << what;
    } catch (const HostError& e) {
      EXPECT_EQ(c.expected, 0) << what;
      EXPECT_EQ(e.Number(), 5) << what;
    }
  }
  // A refused answer is used up; nothing is left for the next box.
  EXPECT_EQ(app().MsgBox("Again?", 4), kIdYes);
}

TEST_F(ModalTest, ABoxLeavesNoWindowOrObjectBehind) {
  platform::ObjectCounts before = desktop().Counts();
  for (int style : {0, 16 + 1, 32 + 3, 48 + 2, 64 + 4}) app().MsgBox("Counted", style);
  EXPECT_EQ(desktop().Counts(), before);
}

TEST_F(ModalTest, TheFormIsActivatedAgainWhenTheBoxCloses) {
  LogEvents(form(), "Form1", log());
  app().MsgBox("Saved");
  EXPECT_EQ(log().lines(), Lines{"Form1.Activate"});
  EXPECT_EQ(app().ActiveForm(), &form());
}

TEST_F(ModalTest, TheBoxIsARealWindowCentredOnTheFormAndGoneAfterwards) {
  form().SetBackColor(platform::RGB(0, 90, 0));
  DoEvents();
  platform::HWND box = 0;
  platform::Rect box_rect;
  platform::COLORREF face_in_box = 0;
  int text_pixels = 0;
  app().modal().SetShownObserver([&](const ModalRecord&, platform::HWND hwnd) {
    box = hwnd;
    platform::GetWindowRect(hwnd, &box_rect);
    platform::Point origin{0, 0};
    platform::ClientToScreen(hwnd, &origin);
    auto at = [&](int x, int y) {
      return platform::PixelToColorref(desktop().screen().PixelAt(origin.x + x, origin.y + y));
    };
    face_in_box = at(2, 2);
    platform::Rect client;
    platform::GetClientRect(hwnd, &client);
    for (int y = 0; y < client.Height(); ++y) {
      for (int x = 0; x < client.Width(); ++x) {
        if (at(x, y) == platform::RGB(0, 0, 0)) ++text_pixels;
      }
    }
  });
  app().MsgBox("A message with some text", 48);

  platform::Rect form_rect;
  platform::GetWindowRect(form().hWnd(), &form_rect);
  ASSERT_NE(box, 0u);
  EXPECT_NEAR((box_rect.left + box_rect.right) / 2.0, (form_rect.left + form_rect.right) / 2.0, 1);
  EXPECT_NEAR((box_rect.top + box_rect.bottom) / 2.0, (form_rect.top + form_rect.bottom) / 2.0, 1);
  EXPECT_EQ(face_in_box, desktop().colors().Get(platform::COLOR_BTNFACE));
  EXPECT_GT(text_pixels, 20);  // the text and the captions were drawn
  EXPECT_FALSE(platform::IsWindow(box));
  // The form shows again where the box was.
  DoEvents();
  platform::Point centre{(box_rect.left + box_rect.right) / 2,
                         (box_rect.top + box_rect.bottom) / 2};
  EXPECT_EQ(platform::PixelToColorref(desktop().screen().PixelAt(centre.x, centre.y)),
            platform::RGB(0, 90, 0));
}

TEST_F(ModalTest, TheScreenIsRepaintedBeforeTheFormIsActivatedAgain) {
  // Transparent controls copy the screen when their form is activated: the
  // box must be gone from it by then.
  form().SetBackColor(platform::RGB(0, 90, 0));
  DoEvents();
  platform::COLORREF seen = 0;
  form().Connect("Activate", [&](EventArgs&) { seen = Pixel(160, 120); });
  app().MsgBox("Over the middle of the form");
  EXPECT_EQ(seen, platform::RGB(0, 90, 0));
}

// Form2, shown modally over Form1, with an OK (Default) and a Cancel button
// whose Click hides it.
class ModalFormTest : public HostTest {
 public:
  ModalFormTest() {
    form2_ = &app().AddForm("Form2");
    form2_->SetClientSize(3000, 1500);
    for (auto [name, caption] : {std::pair{"cmdOK", "&OK"}, std::pair{"cmdCancel", "Cancel"}}) {
      auto b = platform::Ref<CommandButton>::Adopt(new CommandButton());
      b->SetName(name);
      form2_->AddControl(b);
      b->SetCaption(caption);
      b->Move(name == std::string("cmdOK") ? 120 : 1500, 600, 1200, 375);
      b->Connect("Click", [this, n = std::string(name)](EventArgs&) {
        log().Add(n + ".Click");
        form2_->Hide();
      });
      (name == std::string("cmdOK") ? ok_ : cancel_) = b.get();
    }
    ok_->SetDefault(true);
    LogEvents(form(), "Form1", log());
  }
  Form* form2_;
  CommandButton* ok_;
  CommandButton* cancel_;
};

TEST_F(ModalFormTest, TheAnswerPressesTheButtonWithThatCaption) {
  struct Case {
    const char* answer;   // null: none queued
    std::string pressed;  // "": refused with error 5
  };
  const Case cases[] = {
      {nullptr, "cmdOK"}, {"Cancel", "cmdCancel"}, {"ok", "cmdOK"}, {"yes", "cmdOK"}, {"Apply", ""},
  };
  for (const Case& c : cases) {
    log().Clear();
    if (c.answer) app().QueueAnswer(c.answer);
    try {
      form2_->Show(Form::ShowMode::kModal);
      EXPECT_EQ(log().About("cmd"), Lines{c.pressed + ".Click"}) << (c.answer ? c.answer : "");
    } catch (const HostError& e) {
      EXPECT_EQ(c.pressed, "") << c.answer;
      EXPECT_EQ(e.Number(), 5) << c.answer;
      form2_->Hide();
    }
    EXPECT_FALSE(form2_->IsModal());
    EXPECT_FALSE(form2_->Visible());
  }
  const ModalRecord& r = app().Modals().front();
  EXPECT_EQ(r.kind, ModalKind::kForm);
  EXPECT_EQ(r.text, "Form2");
}

TEST_F(ModalFormTest, TheOwnerIsActiveAgainWhenTheModalFormCloses) {
  form2_->Show(Form::ShowMode::kModal);
  EXPECT_EQ(log().lines(), (Lines{"Form1.Deactivate", "cmdOK.Click", "Form1.Activate"}));
  EXPECT_EQ(app().ActiveForm(), &form());
}

TEST_F(ModalFormTest, AFormAlreadyShownCannotBeShownModally) {
  form2_->Show();
  try {
    form2_->Show(Form::ShowMode::kModal);
    ADD_FAILURE() << "no error";
  } catch (const HostError& e) {
    EXPECT_EQ(e.Number(), 400);
  }
}

TEST_F(ModalFormTest, ACaptionAnswersWithOrWithoutItsAccessKeyMark) {
  for (const char* answer : {"&OK", "OK", "&ok"}) {
    log().Clear();
    app().QueueAnswer(answer);
    form2_->Show(Form::ShowMode::kModal);
    EXPECT_EQ(log().About("cmd"), Lines{"cmdOK.Click"}) << answer;
  }
}

// A button that leaves the form up: the next queued answer follows, then
// the default one; the hook of an answer and the observer run just before it.
TEST_F(ModalFormTest, AFormLeftUpByAnAnswerTakesTheNextOne) {
  auto apply = platform::Ref<CommandButton>::Adopt(new CommandButton());
  apply->SetName("cmdApply");
  form2_->AddControl(apply);
  apply->SetCaption("&Apply");
  apply->Move(120, 120, 1200, 375);
  apply->Connect("Click", [this](EventArgs&) { log().Add("cmdApply.Click"); });
  std::vector<std::string> seen;
  app().modal().SetAnswerObserver([&](const ModalRecord& r, platform::HWND) {
    seen.push_back("answer " + (r.answer.empty() ? std::string("(default)") : r.answer));
  });
  app().QueueAnswer("Apply", [&](const ModalRecord& r, platform::HWND window) {
    seen.push_back("hook " + r.answer + (platform::IsWindowVisible(window) ? " shown" : ""));
  });
  app().QueueAnswer("Apply");
  form2_->Show(Form::ShowMode::kModal);
  EXPECT_EQ(log().About("cmd"), (Lines{"cmdApply.Click", "cmdApply.Click", "cmdOK.Click"}));
  EXPECT_EQ(seen, (Lines{"hook Apply shown", "answer Apply", "answer Apply", "answer (default)"}));
  EXPECT_FALSE(form2_->Visible());
  EXPECT_FALSE(app().modal().HasQueuedAnswer());
}

// In design mode forms are drawn, not run, except one set to run at design
// time (a library's own dialog): it loads, shows modally and takes input.
TEST(DesignTimeFormTest, OnlyAFormSetToRunRunsInDesignMode) {
  HostOptions options;
  options.mode = Application::Mode::kDesign;
  HostFixture host(options);
  for (Form::DesignTime design_time : {Form::DesignTime::kDrawnOnly, Form::DesignTime::kRuns}) {
    const bool runs = design_time == Form::DesignTime::kRuns;
    Form& dialog = host.app().AddForm(runs ? "Runs" : "Drawn");
    dialog.SetDesignTime(design_time);
    EXPECT_EQ(dialog.Runs(), runs);
    auto ok = platform::Ref<CommandButton>::Adopt(new CommandButton());
    ok->SetName("cmdOK");
    dialog.AddControl(ok);
    ok->SetCaption("OK");
    ok->Move(120, 120, 1200, 375);
    int clicks = 0;
    ok->Connect("Click", [&](EventArgs&) {
      ++clicks;
      dialog.Hide();
    });
    int loads = 0;
    dialog.Connect("Load", [&](EventArgs&) { ++loads; });
    const size_t modals = host.app().Modals().size();
    host.app().modal().SetShownObserver([&](const ModalRecord&, platform::HWND) {
      // A click through Input reaches the modal form although the
      // application is in design mode.
      platform::Rect r = ok->PixelRect();
      platform::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      platform::ClientToScreen(dialog.hWnd(), &p);
      host.app().input().PostMouse(p, MouseAction::kDown, kLeftButton, 0);
      host.app().input().PostMouse(p, MouseAction::kUp, kLeftButton, 0);
      host.app().DoEvents();
    });
    dialog.Show(Form::ShowMode::kModal);
    EXPECT_EQ(loads, runs ? 1 : 0) << runs;
    EXPECT_EQ(host.app().Modals().size(), modals + (runs ? 1 : 0)) << runs;
    EXPECT_EQ(clicks, runs ? 1 : 0) << "the click, not the responder, closed it";
    EXPECT_EQ(dialog.Visible(), !runs) << "drawn only: shown, not modal";
    host.app().modal().SetShownObserver(nullptr);
  }
}

}  // namespace
}  // namespace vitrelle::host::testing
