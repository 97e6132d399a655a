// Forms: the client area's exact size, the painting (colour, picture,
// windowless controls), the life-cycle events and activation between forms,
// unloading, the Controls list, and design mode.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/controls/Frame.h"
#include "host/forms/Focus.h"
#include "host/runtime/HostError.h"
#include "host/runtime/StdPicture.h"
#include "platform/Picture.h"
#include "platform/SystemColors.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host::testing {
namespace {

using Lines = std::vector<std::string>;
using platform::COLORREF;
using platform::RGB;

// Makes a one-colour picture of width x height pixels. The width is widened to size_t before the
// multiplication, so the pixel count is not worked out in int. The last argument is the row length
// in bytes at four bytes a pixel: 400 for a picture 100 wide.
StdPictureRef SolidPicture(int width, int height, COLORREF color) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height,
                                    platform::ColorrefToPixel(color));
  return StdPicture::Wrap(platform::Picture::FromPixels(width, height, pixels.data(), width * 4));
}

TEST(FormSizeTest, TheClientAreaIsTheClientSizeInPixels) {
  // A twip is 1/1440 inch, so pixels = twips * dpi / 1440. The same 4800 twips give 320 pixels at
  // 96 dpi, 400 at 120 and 480 at 144.
  struct Case {
    int dpi, width_twips, height_twips;
    int width_px, height_px;
  };
  const Case cases[] = {
      {96, 4800, 3600, 320, 240},
      {120, 4800, 3600, 400, 300},
      {144, 4800, 3600, 480, 360},
      {96, 4807, 3592, 320, 239},  // 320.47 and 239.47 round to the nearest
  };
  for (const Case& c : cases) {
    HostOptions options;
    options.desktop.dpi = c.dpi;
    options.client_width = c.width_twips;
    options.client_height = c.height_twips;
    // The host is built anew for each case, after its options are filled in, because the
    // resolution and client size reach it through the constructor.
    HostFixture host(options);
    platform::Rect client;
    platform::GetClientRect(host.form().hWnd(), &client);
    EXPECT_EQ(client.Width(), c.width_px) << c.dpi << " dpi";
    EXPECT_EQ(client.Height(), c.height_px) << c.dpi << " dpi";
  }
}

TEST(FormPaintTest, BackColourThenPictureThenWindowlessControls) {
  const COLORREF green = RGB(0, 170, 0), yellow = RGB(240, 230, 0);
  HostFixture host;
  // The picture covers pixels 0 to 99 across and 0 to 49 down. The cases sample its last column
  // and row and the first pixel beyond each, so a picture stretched, tiled or one pixel out would
  // show.
  host.form().SetPicture(SolidPicture(100, 50, green));
  ProbeOptions options{yellow, true};
  // The control covers x 80 to 119 and y 20 to 59, so it straddles the picture's edge. (85, 25)
  // lies over the picture and (85, 55) below it, and both must be yellow.
  Place(host.form(), Probe::Make("Shape1", 0, 0, 0, 0, options), 1200, 300, 600,
        600);  // (80, 20) 40 x 40
  // Pixels are read only after the events have run, so that the painting they bring about is done.
  host.DoEvents();
  struct Case {
    const char* what;
    int x, y;
    COLORREF expected;
  };
  // The expected back colour is asked of the host's own desktop instead of being written as a
  // fixed value, since no SetBackColor call has been made yet.
  const COLORREF face = host.desktop().colors().Get(platform::COLOR_BTNFACE);
  const Case cases[] = {
      {"picture at the top left", 5, 5, green},
      {"picture's last column", 99, 10, green},
      {"picture's last row", 10, 49, green},
      {"back colour right of the picture", 100, 5, face},
      {"back colour below the picture", 5, 50, face},
      {"windowless control over the picture", 85, 25, yellow},
      {"windowless control beyond the picture", 85, 55, yellow},
  };
  for (const Case& c : cases) EXPECT_EQ(host.Pixel(c.x, c.y), c.expected) << c.what;

  host.form().SetBackColor(RGB(10, 20, 30));
  // With the picture gone, (5, 5), which was green, must show the new back colour, while the
  // control is still drawn on top at (85, 25).
  host.form().SetPicture(nullptr);
  host.DoEvents();
  EXPECT_EQ(host.Pixel(5, 5), RGB(10, 20, 30));
  EXPECT_EQ(host.Pixel(85, 25), yellow);
}

// Form1 (the fixture's, shown and active) and Form2 beside it.
class FormActivationTest : public HostTest {
 public:  // the steps' lambdas reach in
  // Form2 is added but not shown, so each test decides when it loads. Logging is connected here,
  // before any Show, so Form2.Load is caught; Form1 is already shown by now and its own Load is
  // not in the log.
  FormActivationTest() {
    form2_ = &app().AddForm("Form2");
    form2_->SetClientSize(3000, 3000);
    form2_->SetPosition(5400, 0);
    LogEvents(form(), "Form1", log());
    LogEvents(*form2_, "Form2", log());
  }
  Form* form2_;
};

TEST_F(FormActivationTest, ActivateIsRaisedEachTimeAFormBecomesActive) {
  struct Step {
    const char* what;
    std::function<void(FormActivationTest&)> act;
    Lines lines;
  };
  // The steps build on each other: each starts from the activation the one before left, so they
  // cannot be reordered. Showing or activating the form that is already active must raise nothing,
  // which the empty lists check.
  const Step steps[] = {
      {"show Form2",
       [](FormActivationTest& t) { t.form2_->Show(); },
       {"Form2.Load", "Form1.Deactivate", "Form2.Activate"}},
      {"show it again", [](FormActivationTest& t) { t.form2_->Show(); }, {}},
      {"activate Form1",
       [](FormActivationTest& t) { t.app().Activate(t.form()); },
       {"Form2.Deactivate", "Form1.Activate"}},
      {"activate it again", [](FormActivationTest& t) { t.app().Activate(t.form()); }, {}},
      {"click Form2's client area",
       [](FormActivationTest& t) {
         // The point is 10 pixels into the client area and is turned into screen coordinates for
         // PostMouse. The log gives it as 150 150, in twips at 15 to the pixel. The form must
         // change activation before it gets the mouse events.
         platform::Point p{10, 10};
         platform::ClientToScreen(t.form2_->hWnd(), &p);
         t.app().input().PostMouse(p, MouseAction::kDown, kLeftButton);
         t.app().input().PostMouse(p, MouseAction::kUp, kLeftButton);
         // Only this step runs DoEvents, because its input is posted. The other steps expect their
         // events to have been raised by the time the call returns.
         t.DoEvents();
       },
       {"Form1.Deactivate", "Form2.Activate", "Form2.MouseDown 1 0 150 150",
        "Form2.MouseUp 1 0 150 150", "Form2.Click"}},
      {"deactivate Form2",
       [](FormActivationTest& t) { t.app().Deactivate(*t.form2_); },
       {"Form2.Deactivate"}},
  };
  for (const Step& s : steps) {
    log().Clear();
    s.act(*this);
    EXPECT_EQ(log().lines(), s.lines) << s.what;
  }
  // Deactivating Form2 does not hand activation back to Form1: no Form1.Activate was logged in the
  // last step, and no form is active now.
  EXPECT_EQ(app().ActiveForm(), nullptr);
}

TEST(FormUnloadTest, UnloadingLeavesNoWindowOrObjectBehind) {
  HostFixture host;
  // Counted with the host and Form1 already in place but before Form2 exists, so the difference is
  // what Form2 and its contents add.
  platform::ObjectCounts before = host.desktop().Counts();
  Form& form2 = host.app().AddForm("Form2");
  ProbeUserControlOptions options;
  options.constituents = {{"k", 0, 0, 300, 300, 0, {}}};
  Place(form2, ProbeUserControl::Make("U", host.log(), options), 0, 0, 900, 900);
  form2.SetPicture(SolidPicture(10, 10, RGB(1, 2, 3)));
  form2.Show();
  host.DoEvents();
  // Shows that the counts do react to a loaded form; without this the equality at the end could
  // hold while proving nothing.
  EXPECT_NE(host.desktop().Counts(), before);
  form2.Unload();
  // The events are run before the second count, so that anything released only while they are
  // handled is gone too.
  host.DoEvents();
  EXPECT_EQ(host.desktop().Counts(), before);
}

TEST_F(FormActivationTest, UnloadCanBeCancelledAndOtherwiseTakesEverythingAway) {
  form2_->Show();
  auto& probe = Place(*form2_, Probe::Make("P", 0, 0, 0, 0), 0, 0, 600, 600);
  platform::HWND probe_window = probe.hWnd();
  DoEvents();
  int cancel = 1;
  // The handler captures cancel by reference, so this one connection refuses the first Unload with
  // 1 and allows the second with 0. The value it writes into the event's first argument is the
  // answer the form reads back.
  form2_->Connect("Unload", [&cancel](EventArgs& args) { args[0] = Variant::Integer(cancel); });

  form2_->Unload();  // the handler cancels
  EXPECT_TRUE(form2_->Visible());
  // A cancelled unload leaves the form registered with the application, and the lower-case name
  // still finds it.
  EXPECT_EQ(app().FindForm("form2"), form2_);

  cancel = 0;
  log().Clear();
  // The window handle is saved before the unload because the form must not be used through form2_
  // afterwards. The probe's handle was taken earlier for the same reason.
  platform::HWND form_window = form2_->hWnd();
  form2_->Unload();
  // Unload is raised before Deactivate, while the form can still refuse. The checks follow with no
  // DoEvents, so the form must be out of the application and both windows destroyed when Unload
  // returns.
  EXPECT_EQ(log().lines(), (Lines{"Form2.Unload 0", "Form2.Deactivate"}));
  EXPECT_EQ(app().FindForm("Form2"), nullptr);
  EXPECT_FALSE(platform::IsWindow(probe_window));
  EXPECT_FALSE(platform::IsWindow(form_window));
}

TEST_F(FormActivationTest, LoadIsRaisedOnceAndShowingFocusesTheFirstControl) {
  auto& p = Place(*form2_, Probe::Make("P", 0, 0, 0, 0), 0, 0, 600, 600);
  form2_->Show();
  // Hiding does not unload the form, so the second Show finds it loaded and must not raise Load
  // again.
  form2_->Hide();
  form2_->Show();
  EXPECT_EQ(log().About("Form2.Load"), Lines{"Form2.Load"});
  EXPECT_EQ(app().focus().Focused(*form2_), &p);
  EXPECT_EQ(form2_->ActiveControl(), &p);
}

TEST(FormControlsTest, ControlsListsEveryControlInLoadOrder) {
  HostFixture host;
  Form& form = host.form();
  auto& outer = Place(form, ProbeUserControl::Make("Outer", host.log()), 0, 0, 3000, 3000);
  ProbeUserControlOptions options;
  options.constituents = {{"Inner1", 0, 0, 300, 300, 0, {}}};
  // Nested is placed inside Outer, yet the form's list is flat: it comes second, by load order,
  // with no regard to its container.
  auto& nested = Place(form, ProbeUserControl::Make("Nested", host.log(), options), 300, 300, 900,
                       900, &outer);
  auto& plain = Place(form, Probe::Make("Plain", 0, 0, 0, 0), 3600, 0, 300, 300);
  ASSERT_EQ(form.Controls().size(), 3u);  // constituents are not listed
  // A user control is listed as its extender, not as the control object itself, while a plain
  // control is listed directly. ControlOf leads from the listed object back to the control.
  EXPECT_EQ(form.Controls()[0].get(), outer.Extender().get());
  EXPECT_EQ(form.Controls()[1].get(), nested.Extender().get());
  EXPECT_EQ(form.Controls()[2].get(), &plain);
  EXPECT_EQ(form.FindControl("NESTED"), nested.Extender().get());
  EXPECT_EQ(form.FindControl("Inner1"), nullptr);
  EXPECT_EQ(form.Get("plain").ToObject().get(), &plain);
  EXPECT_EQ(Form::ControlOf(form.Controls()[1].get()), &nested);
  // Tab indexes follow the load order.
  EXPECT_EQ(plain.TabIndex(), 2);
}

// The form finds its controls by a hashed name and index. After each change
// to the listed controls (added, removed, renamed, re-indexed, two listed
// alike) every lookup answers what a walk of Controls in order would: the
// first listed control with that name, in any case, and that index.
TEST(FormControlsTest, FindControlFollowsEveryChangeOfNamesAndIndices) {
  HostFixture host;
  Form& form = host.form();
  // The index is set before the control is placed, so the form first meets it with its final name
  // and index. No index means the control is not an array element.
  auto place = [&](const char* name, std::optional<int> index) -> Probe& {
    auto p = Probe::Make(name, 0, 0, 0, 0);
    p->SetIndex(index);
    return Place(form, p, 0, 0, 300, 300);
  };
  Probe& check = place("Check1", std::nullopt);
  Probe& opt0 = place("Opt", 0);
  Probe& opt1 = place("Opt", 1);
  // Early must be placed before Late: the steps that give both the same name depend on this order
  // in Controls.
  Probe& early = place("Early", std::nullopt);
  Probe& late = place("Late", std::nullopt);
  ProbeUserControlOptions options;
  options.constituents = {{"Inner1", 0, 0, 300, 300, 0, {}}};
  auto& user = Place(form, ProbeUserControl::Make("User1", host.log(), options), 0, 0, 900, 900);
  // An assertion that ends the test, since the next line takes the first child without checking.
  ASSERT_EQ(user.Children().size(), 1u);
  Control& inner = *user.Children()[0];

  struct Lookup {
    const char* name;
    std::optional<int> index;
    Object* want;  // null: not found
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<Lookup> lookups;
    std::vector<std::pair<const char*, bool>> named;  // HasControlNamed
  };
  // The steps are cumulative and run in order. Once a control is removed, no later step uses its
  // reference.
  const std::vector<Step> steps = {
      {"placed",
       [] {},
       {{"check1", std::nullopt, &check},
        {"CHECK1", std::nullopt, &check},
        {"Check1", 0, nullptr},
        {"opt", 0, &opt0},
        {"OPT", 1, &opt1},
        {"Opt", 2, nullptr},
        {"Opt", std::nullopt, nullptr},  // an array is found by element only
        {"user1", std::nullopt, user.Extender().get()},
        {"Inner1", std::nullopt, nullptr},  // constituents are not listed
        {"Check", std::nullopt, nullptr}},
       {{"opt", true}, {"CHECK1", true}, {"Inner1", false}, {"Nope", false}}},
      {"renamed",
       [&] { check.SetName("Tick"); },
       {{"Check1", std::nullopt, nullptr}, {"tick", std::nullopt, &check}},
       {{"Check1", false}, {"TICK", true}}},
      {"renamed in case only",
       [&] { check.SetName("TICK"); },
       {{"tick", std::nullopt, &check}, {"Tick", std::nullopt, &check}},
       {}},
      {"re-indexed",
       [&] { opt1.SetIndex(5); },
       {{"Opt", 1, nullptr}, {"opt", 5, &opt1}, {"opt", 0, &opt0}},
       {}},
      {"taken out of the array",
       [&] { opt0.SetIndex(std::nullopt); },
       {{"Opt", 0, nullptr}, {"Opt", std::nullopt, &opt0}, {"Opt", 5, &opt1}},
       {}},
      {"one element removed",
       [&] { form.RemoveControl(opt1); },
       {{"opt", 5, nullptr}, {"opt", std::nullopt, &opt0}},
       {{"Opt", true}}},
      {"the last of the name removed",
       [&] { form.RemoveControl(opt0); },
       {{"opt", std::nullopt, nullptr}},
       {{"Opt", false}}},
      // Two listed alike: the first listed answers, whichever was renamed last.
      {"the later one renamed to a name",
       [&] { late.SetName("Same"); },
       {{"same", std::nullopt, &late}},
       {}},
      {"the earlier one renamed to it too",
       [&] { early.SetName("Same"); },
       {{"SAME", std::nullopt, &early}, {"Early", std::nullopt, nullptr}},
       {}},
      {"the earlier one away and back",
       [&] {
         // Late was given the shared name before Early, and the same holds after this trip away
         // and back. An index that answered in order of entry would return Late; the place in
         // Controls must decide, so Early is expected.
         early.SetName("Away");
         early.SetName("same");
       },
       {{"Same", std::nullopt, &early}, {"away", std::nullopt, nullptr}},
       {}},
      {"the earlier one removed",
       [&] { form.RemoveControl(early); },
       {{"Same", std::nullopt, &late}},
       {}},
      {"a constituent renamed",
       [&] { inner.SetName("Inner2"); },
       {{"Inner2", std::nullopt, nullptr}, {"user1", std::nullopt, user.Extender().get()}},
       {{"Inner2", false}}},
  };
  for (const Step& step : steps) {
    step.change();
    for (const Lookup& l : step.lookups) {
      EXPECT_EQ(form.FindControl(l.name, l.index), l.want)
          << step.what << ": " << l.name << "(" << l.index.value_or(-1) << ")";
    }
    // HasControlNamed takes no index. In the first step it is true for "opt", although FindControl
    // without an index finds nothing there because both controls are array elements.
    for (const auto& [name, has] : step.named)
      EXPECT_EQ(form.HasControlNamed(name), has) << step.what << ": " << name;
  }
}

// Only a control that says it holds controls takes them; a refused control
// is neither listed nor sited, and the form goes on as it was.
TEST(FormControlsTest, OnlyContainersHoldControls) {
  HostFixture host;
  Form& form = host.form();
  auto& frame = Place(form, platform::Ref<Frame>::Adopt(new Frame()), 0, 0, 3000, 3000);
  auto& holder = Place(form, ProbeUserControl::Make("Holder", host.log()), 0, 3000, 900, 900);
  ProbeUserControlOptions plain_options;
  plain_options.holds_controls = false;
  plain_options.constituents = {{"Part", 0, 0, 300, 300, 0, {}}};
  auto& plain =
      Place(form, ProbeUserControl::Make("Plain", host.log(), plain_options), 900, 3000, 900, 900);
  struct Case {
    Container* in;
    const char* refusal;  // null when the control is taken
  };
  const Case cases[] = {
      {&frame, nullptr},
      {&holder, nullptr},
      {&plain, "Plain cannot hold controls"},
  };
  for (const Case& c : cases) {
    // The count names the probe and is also the size a refusal must leave. Three controls are
    // listed at the start, so the probes are P3, P4 and P5.
    const std::size_t listed = form.Controls().size();
    auto probe = Probe::Make("P" + std::to_string(listed), 0, 0, 0, 0);
    try {
      form.AddControl(probe, c.in);
      // Reached only when AddControl did not throw, so a case that expects a refusal fails here.
      EXPECT_EQ(c.refusal, nullptr) << "took it";
      EXPECT_EQ(probe->ContainerOf(), c.in);
    } catch (const HostError& e) {
      // Ends the test on an unexpected refusal, so the message is never compared with a null text.
      ASSERT_NE(c.refusal, nullptr) << e.Description();
      EXPECT_EQ(e.Number(), kErrInvalidProcedureCall);
      EXPECT_EQ(e.Description(), c.refusal);
      EXPECT_EQ(form.Controls().size(), listed);
      EXPECT_EQ(probe->ContainerOf(), nullptr);
      EXPECT_EQ(plain.Constituents().size(), 1u) << "the user control keeps only its own parts";
    }
  }
}

TEST(FormDesignModeTest, FormsAreShownButNotRun) {
  HostOptions options;
  options.mode = Application::Mode::kDesign;
  // The form is kept hidden until the logging is connected, so events raised by showing it would
  // be recorded.
  options.show = false;
  HostFixture host(options);
  LogEvents(host.form(), "Form1", host.log());
  auto& p = Place(host.form(), Probe::Make("P", 0, 0, 0, 0), 0, 0, 600, 600);
  LogEvents(p, "P", host.log());
  host.form().Show();
  host.DoEvents();
  // P spans 40 x 40 pixels from the corner, so the click lands on it. Neither the click, the key
  // nor the showing may raise an event, activate the form or move the focus.
  host.Click(10, 10);
  host.Key('A');
  EXPECT_EQ(host.log().lines(), Lines{});
  EXPECT_EQ(host.app().ActiveForm(), nullptr);
  EXPECT_EQ(host.app().focus().Focused(host.form()), nullptr);
  // Drawn all the same.
  EXPECT_TRUE(platform::IsWindowVisible(host.form().hWnd()));
  EXPECT_EQ(host.Pixel(10, 10), ProbeOptions{}.color);
}

}  // namespace
}  // namespace vitrelle::host::testing
