// Timer: ticks at exact virtual times while Enabled with an Interval, none
// while disabled or at Interval 0, the count restarting on a change, and no
// ticks for a form's timer in design mode, none to a handler after one that
// unloaded it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/forms/Timer.h"
#include "host/runtime/HostError.h"
#include "platform/Compositor.h"
#include "platform/Desktop.h"
#include "platform/Region.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host {
namespace {

class TimerTest : public ::testing::Test {
 protected:
  void Start(testing::HostFixture& host) {
    timer_ = platform::Ref<Timer>::Adopt(new Timer());
    timer_->SetName("Timer1");
    host.form().AddControl(timer_);
    start_ = host.app().loop().NowMs();
    timer_->Connect("Timer", [this, &host](EventArgs&) {
      ticks_.push_back(host.app().loop().NowMs() - start_);
    });
  }

  platform::Ref<Timer> timer_;
  std::int64_t start_ = 0;
  std::vector<std::int64_t> ticks_;
};

TEST_F(TimerTest, TicksEveryIntervalAtExactTimes) {
  struct Case {
    std::int32_t interval;
    std::int64_t run;
    std::vector<std::int64_t> ticks;
  };
  const Case cases[] = {
      {100, 350, {100, 200, 300}}, {250, 500, {250, 500}}, {1, 3, {1, 2, 3}}, {0, 1000, {}},
      {65535, 65534, {}},
  };
  for (const Case& c : cases) {
    testing::HostFixture host;
    ticks_.clear();
    Start(host);
    timer_->Set("Interval", Variant::Long(c.interval));
    host.Advance(c.run);
    EXPECT_EQ(ticks_, c.ticks) << c.interval;
  }
}

TEST_F(TimerTest, ADisabledTimerDoesNotTickAndEnablingRestartsTheCount) {
  testing::HostFixture host;
  Start(host);
  timer_->SetInterval(100);
  host.Advance(150);  // tick at 100
  timer_->Set("Enabled", Variant::Boolean(false));
  host.Advance(300);  // nothing until 450
  timer_->SetEnabled(true);
  host.Advance(250);  // ticks at 550 and 650
  EXPECT_EQ(ticks_, (std::vector<std::int64_t>{100, 550, 650}));
  EXPECT_TRUE(timer_->Running());
}

TEST_F(TimerTest, WritingIntervalRestartsTheCount) {
  testing::HostFixture host;
  Start(host);
  timer_->SetInterval(100);
  host.Advance(80);
  timer_->SetInterval(100);  // the same value still restarts
  host.Advance(150);         // tick at 180
  timer_->SetInterval(0);    // stops
  host.Advance(500);
  EXPECT_EQ(ticks_, (std::vector<std::int64_t>{180}));
  EXPECT_FALSE(timer_->Running());
}

TEST_F(TimerTest, IntervalOutsideItsRangeRaises380) {
  testing::HostFixture host;
  Start(host);
  timer_->SetInterval(40);
  for (std::int32_t bad : {-1, 65536, 100000}) {
    try {
      timer_->Set("Interval", Variant::Long(bad));
      ADD_FAILURE() << bad << " accepted";
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), 380) << bad;
    }
  }
  EXPECT_EQ(timer_->Interval(), 40);
}

TEST_F(TimerTest, AFormsTimerDoesNotTickInDesignMode) {
  testing::HostOptions options;
  options.mode = Application::Mode::kDesign;
  testing::HostFixture host(options);
  Start(host);
  timer_->SetInterval(10);
  host.Advance(100);
  EXPECT_TRUE(ticks_.empty());
}

// A tick's first handler unloads the timer, or its whole form: the handlers
// connected after it get no tick from a control that has left its form.
TEST_F(TimerTest, AHandlerThatUnloadsTheTimerEndsItsTick) {
  const struct {
    const char* name;
    void (*unload)(testing::HostFixture& host, Timer& timer);
  } cases[] = {
      {"the timer", [](testing::HostFixture& host, Timer& t) { host.form().RemoveControl(t); }},
      {"its form", [](testing::HostFixture& host, Timer&) { host.form().Unload(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::HostFixture host;
    ticks_.clear();
    Start(host);
    int after = 0;
    timer_->Connect("Timer", [&](EventArgs&) { c.unload(host, *timer_); });
    timer_->ConnectSink([&](std::string_view, EventArgs&) { ++after; });
    timer_->SetInterval(100);
    host.Advance(250);
    EXPECT_EQ(ticks_, std::vector<std::int64_t>{100}) << "the handler before ran once";
    EXPECT_EQ(after, 0) << "a handler after the unloading one ran";
  }
}

// Starting or stopping a timer repaints nothing: it shows nothing. A
// windowless control that shows itself has its area repainted for the
// disabled look, so the same change on it damages its whole rectangle.
TEST(TimerLookTest, EnablingRepaintsOnlyWhatShows) {
  const struct {
    const char* name;
    bool is_timer;
    bool repaints;
  } cases[] = {{"a timer", true, false}, {"a windowless control", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::HostFixture host;
    platform::Ref<Control> control;
    if (c.is_timer) {
      control = platform::Ref<Timer>::Adopt(new Timer());
    } else {
      testing::ProbeOptions windowless;
      windowless.windowless = true;
      control = testing::Probe::Make("P", 0, 0, 0, 0, windowless);
    }
    control->SetName("C");
    testing::Place(host.form(), control, 300, 300, 600, 450);
    host.DoEvents();
    const platform::Region& damage = host.desktop().compositor().PendingDamage();
    ASSERT_TRUE(damage.IsEmpty());
    control->SetEnabled(false);
    const platform::Rect r = control->PixelRect();
    ASSERT_FALSE(r.IsEmpty());
    EXPECT_EQ(damage.Area(), c.repaints ? std::int64_t{r.Width()} * r.Height() : 0);
    host.DoEvents();
    control->SetEnabled(true);
    EXPECT_EQ(damage.Area(), c.repaints ? std::int64_t{r.Width()} * r.Height() : 0);
  }
}

}  // namespace
}  // namespace vitrelle::host
