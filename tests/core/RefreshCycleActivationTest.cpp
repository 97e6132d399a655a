// The refresh cycle around the form: MyParent and its Activate, the rows of
// RefreshTraits for the activation and for what follows Timer1, and the two
// timers on the virtual clock.
#include "CycleProbe.h"

namespace vitrelle::core::cycle_test {
namespace {

// --- MyParent ------------------------------------------------------------------------

TEST_F(RunModeTest, MyParentIsTheFormAndAControlOffAnyFormIsATypeMismatch) {
  // Load calls ReadProperties, which attaches the parent in run mode, so no explicit AttachParent
  // is needed here.
  CycleProbe& probe = Load();
  EXPECT_EQ(probe.cycle().MyParent(), &form());

  // This probe is never added to a form, so AttachParent finds none and must raise the error while
  // leaving MyParent null.
  platform::Ref<CycleProbe> loose = CycleProbe::Make({});
  try {
    loose->cycle().AttachParent();
    ADD_FAILURE() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrTypeMismatch);
  }
  EXPECT_EQ(loose->cycle().MyParent(), nullptr);
}

TEST_F(RunModeTest, AControlGoneFromTheFormNoLongerHearsItsActivate) {
  CycleProbe& kept = Load();
  {
    // This reference keeps the probe alive through RemoveControl and goes at the closing brace,
    // before Show raises Activate.
    platform::Ref<CycleProbe> gone(&Load());
    form().RemoveControl(*gone);
  }
  form().Show();  // would reach the removed control's cycle if still connected
  // The remaining probe shows that Activate really was raised, so the removed one had its chance
  // to hear it.
  EXPECT_TRUE(kept.cycle().IsTransparent());
  EXPECT_TRUE(kept.timer1().Enabled());
}

// --- activation ------------------------------------------------------------------------

using Timer1Rule = RefreshTraits::Timer1OnActivate;

// One row gives the Timer1 rule, the place and style of the probe, and what the activation must do
// with them.
struct ActivateCase {
  const char* name;
  Timer1Rule rule;
  bool in_frame;
  BackStyleConstants back_style;
  bool refreshes_at_once;  // captures during the activation
  bool starts_timer1;
};

// GoogleTest finds this overload by the argument's namespace and prints the row's name in its
// messages instead of raw bytes.
void PrintTo(const ActivateCase& c, std::ostream* os) { *os << c.name; }

class ActivateTest : public ::testing::TestWithParam<ActivateCase>, public CycleFixture {
 protected:
  ActivateTest() : CycleFixture(Options(host::Application::Mode::kRun)) {}
};

TEST_P(ActivateTest, ImmediateRefreshAndTimer1FollowTheRow) {
  const ActivateCase& c = GetParam();
  host::Container* frame = nullptr;
  if (c.in_frame) {
    platform::Ref<FrameProbe> f = FrameProbe::Make();
    f->SetName("Frame1");
    form().AddControl(f);
    // At 3600 by 2400 twips the frame has room for the probe, which Load places at 600, 450 with a
    // size of 1500 by 300.
    f->Move(120, 120, 3600, 2400);
    frame = f.get();
  }
  RefreshTraits traits;
  traits.timer1_on_activate = c.rule;
  CycleProbe& probe = Load(traits, frame);
  // The style is set after loading but before Show, so the activation already sees it.
  probe.back_style = c.back_style;

  form().Show();  // raises Activate

  // An opaque refresh takes no picture and leaves the state off, so a picture is expected only
  // when the row refreshes at once and is also transparent. OpaqueOnForm gives true && false: no
  // picture.
  EXPECT_EQ(probe.cycle().IsTransparent(), c.refreshes_at_once && c.back_style == kTransparent);
  EXPECT_EQ(bool(probe.Picture()), c.refreshes_at_once && c.back_style == kTransparent);
  EXPECT_EQ(probe.timer1().Enabled(), c.starts_timer1);
}

// Inside a frame nothing is captured at once and Timer1 is left to do it. The two
// kWhenInFrameOrTransparent rows differ only in the frame: with it an opaque control starts
// Timer1, without it none starts.
INSTANTIATE_TEST_SUITE_P(
    Rows, ActivateTest,
    ::testing::Values(
        ActivateCase{"TransparentOnForm", Timer1Rule::kWhenTransparent, false, kTransparent, true,
                     true},
        ActivateCase{"OpaqueOnForm", Timer1Rule::kWhenTransparent, false, kOpaque, true, false},
        ActivateCase{"TransparentInFrame", Timer1Rule::kWhenTransparent, true, kTransparent, false,
                     true},
        ActivateCase{"OpaqueInFrameWhenInFrame", Timer1Rule::kWhenInFrameOrTransparent, true,
                     kOpaque, false, true},
        ActivateCase{"OpaqueOnFormWhenInFrame", Timer1Rule::kWhenInFrameOrTransparent, false,
                     kOpaque, true, false},
        ActivateCase{"TransparentNever", Timer1Rule::kNever, false, kTransparent, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct GuardCase {
  const char* name;
  bool guards;
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class ActivateGuardTest : public ::testing::TestWithParam<GuardCase>, public CycleFixture {
 protected:
  ActivateGuardTest() : CycleFixture(Options(host::Application::Mode::kRun)) {}
};

TEST_P(ActivateGuardTest, ActivateBusyIsSetDuringTheImmediateRefreshOnlyWhenGuarded) {
  RefreshTraits traits;
  traits.guards_activate = GetParam().guards;
  CycleProbe& probe = Load(traits);
  std::optional<bool> busy, visible_after_inner;
  // The work is queued before Show and runs when the capture made by the activation pumps
  // messages, so it looks at the cycle from inside that capture.
  PostWork([&] {
    busy = probe.cycle().ActivateBusy();
    probe.cycle().OnParentActivate();  // Activate again while the first one captures
    visible_after_inner = probe.Visible();
  });
  form().Show();
  // An empty value would mean that the capture never pumped, and the checks below would have
  // nothing to look at.
  ASSERT_TRUE(busy.has_value());
  EXPECT_EQ(*busy, GetParam().guards);
  // This holds for both rows: even with ActivateBusy left down, the nested activation must not
  // capture, or the probe would be visible again too early.
  EXPECT_FALSE(*visible_after_inner) << "a second capture ran inside the first";
  EXPECT_FALSE(probe.cycle().ActivateBusy());
  EXPECT_TRUE(ShowsBackground(probe.Picture().get(), probe));
}

INSTANTIATE_TEST_SUITE_P(Guards, ActivateGuardTest,
                         ::testing::Values(GuardCase{"Guarded", true},
                                           GuardCase{"Unguarded", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the timers ----------------------------------------------------------------------------

using After = RefreshTraits::AfterTimer1;

// One row pairs what follows Timer1 with the probe's tab index, and tells whether Timer2 starts
// and whether the custom rule runs.
struct TimerCase {
  const char* name;
  After after;
  int tab_index;
  bool starts_timer2;
  bool custom_runs;
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class TimerTest : public ::testing::TestWithParam<TimerCase>, public CycleFixture {
 protected:
  TimerTest() : CycleFixture(Options(host::Application::Mode::kRun)) {}
};

TEST_P(TimerTest, Timer1RefreshesAfter50msThenTheRowDecides) {
  const TimerCase& c = GetParam();
  bool custom_ran = false;
  RefreshTraits traits;
  traits.after_timer1 = c.after;
  // The rule is supplied in all rows, so the rows other than Custom prove that it is ignored
  // unless asked for.
  traits.after_timer1_rule = [&] { custom_ran = true; };
  CycleProbe& probe = Load(traits);
  probe.SetTabIndex(c.tab_index);
  form().Show();
  const host::StdPicture* first = probe.Picture().get();

  // Stopping at 49 ms and then adding 1 pins the delay to exactly 50 ms.
  Advance(49);
  EXPECT_EQ(probe.Picture().get(), first);
  EXPECT_TRUE(probe.timer1().Enabled());
  Advance(1);
  EXPECT_NE(probe.Picture().get(), first) << "no refresh at 50 ms";
  EXPECT_TRUE(ShowsBackground(probe.Picture().get(), probe));
  // Timer1 fires once per activation and is off again afterwards.
  EXPECT_FALSE(probe.timer1().Enabled());
  EXPECT_EQ(probe.timer2().Enabled(), c.starts_timer2);
  EXPECT_EQ(custom_ran, c.custom_runs);
}

// The first two rows differ only in the tab index: 0 starts Timer2, 1 does not.
INSTANTIATE_TEST_SUITE_P(
    Rows, TimerTest,
    ::testing::Values(TimerCase{"FirstInTabOrder", After::kFocusTimerWhenFirst, 0, true, false},
                      TimerCase{"SecondInTabOrder", After::kFocusTimerWhenFirst, 1, false, false},
                      TimerCase{"Custom", After::kCustom, 0, false, true},
                      TimerCase{"Nothing", After::kNothing, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunModeTest, Timer2GivesTheFocusAt150msAndIgnoresAControlThatCannotTakeIt) {
  CycleProbe& first = Load();
  CycleProbe& second = Load();
  // An opaque control is not hidden for a capture, so this one can hold the focus while the first
  // is off the screen.
  second.back_style = kOpaque;
  form().Show();
  // The capture at 50 ms hides the first control: the focus goes elsewhere.
  Advance(50);
  ASSERT_EQ(app().focus().Focused(form()), &second);
  // Timer2 starts when Timer1 fires at 50 ms and takes 100 ms more: 50 + 99 = 149 is still too
  // early, and one more gives 150.
  Advance(99);
  EXPECT_EQ(app().focus().Focused(form()), &second);
  Advance(1);
  EXPECT_EQ(app().focus().Focused(form()), &first);
  EXPECT_FALSE(first.timer2().Enabled());

  // Once more, with the first control disabled before Timer2 fires.
  app().Deactivate(form());
  app().Activate(form());
  // At 60 ms Timer1 has fired and Timer2 is 10 ms into its wait. The control is disabled in that
  // gap, and 100 ms more reaches 160, past the firing at 150.
  Advance(60);
  first.SetEnabled(false);
  EXPECT_NO_THROW(Advance(100));
  EXPECT_FALSE(first.timer2().Enabled());
  // The capture moved the focus to the second control again, and it stays there because the
  // disabled first one cannot take it.
  EXPECT_EQ(app().focus().Focused(form()), &second);
}

}  // namespace
}  // namespace vitrelle::core::cycle_test
