/*
 * Drives the host's message loop through posted work, timers, painting, modal waits and waiting on
 * a real clock. The fixture's loop starts on a virtual clock that moves when a test steps it or
 * RunUntil runs it forward, so tick times can be compared exactly and not by tolerance. Handlers
 * append strings to one shared log, and its order shows the order in which the loop ran them.
 * Tests with a table build a new Desktop and loop for each row, so the clock and timers of one row
 * cannot leak into the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/runtime/HostError.h"
#include "host/runtime/MessageLoop.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace vitrelle::host {
namespace {

class MessageLoopTest : public ::testing::Test {
 protected:
  // The returned handler keeps its own copy of the text but points back at the fixture, so it may
  // run only while the fixture lives.
  std::function<void()> Logs(std::string what) {
    return [this, what] { log_.push_back(what); };
  }
  // A timer that logs "name@time" at each tick.
  TimerId LoggingTimer(const std::string& name) {
    // The time is read when the tick runs, not when the timer is created, so the log shows the
    // virtual time at which the loop fired it.
    return loop_.CreateTimer(
        [this, name] { log_.push_back(name + "@" + std::to_string(loop_.NowMs())); });
  }
  // Wrapping the braces in a call also keeps their commas from splitting the arguments of
  // EXPECT_EQ.
  std::vector<std::string> Log(std::initializer_list<const char*> items) {
    return {items.begin(), items.end()};
  }

  // Declared before the loop, which is built from it: members are destroyed in reverse order, so
  // the loop goes first.
  platform::Desktop desktop_;
  MessageLoop loop_{desktop_};
  std::vector<std::string> log_;
};

// ---- Posted work ------------------------------------------------------------------

TEST_F(MessageLoopTest, PostedWorkRunsInOrderFromDoEvents) {
  loop_.Post(Logs("a"));
  loop_.Post(Logs("b"));
  loop_.Post(Logs("c"));
  // Post only queues. Nothing runs until DoEvents, which returns the number of handlers it ran: 3
  // here, then 0 once the queue is empty.
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(loop_.HasPending());
  EXPECT_EQ(loop_.DoEvents(), 3);
  EXPECT_EQ(log_, Log({"a", "b", "c"}));
  EXPECT_FALSE(loop_.HasPending());
  EXPECT_EQ(loop_.DoEvents(), 0);
}

TEST_F(MessageLoopTest, WorkPostedByHandlersRunsInTheSameCall) {
  loop_.Post([this] {
    log_.push_back("a");
    loop_.Post([this] {
      log_.push_back("b");
      loop_.Post(Logs("c"));
    });
  });
  loop_.Post(Logs("a2"));
  loop_.DoEvents();
  // New work joins the end of the queue: "a" posts "b" while "a2" is already waiting, so "a2"
  // comes first, and "c" is queued only when "b" runs.
  EXPECT_EQ(log_, Log({"a", "a2", "b", "c"}));
}

TEST_F(MessageLoopTest, AHandlerThatPostsItselfDoesNotHoldDoEventsForever) {
  int runs = 0;
  // Captured by reference because the lambda has to name the function object that holds it; a
  // capture by value would copy that object before it was assigned.
  std::function<void()> again = [&] {
    ++runs;
    loop_.Post(again);
  };
  loop_.Post(again);
  loop_.Post(Logs("other"));
  loop_.DoEvents();
  EXPECT_GE(runs, 1);
  // Only the bounds are checked, not an exact count. Each run leaves another one queued, so the
  // cap on passes is what lets the call return, with work still pending.
  EXPECT_LE(runs, MessageLoop::kMaxPasses);
  EXPECT_EQ(log_, Log({"other"}));  // work queued behind it still ran
  EXPECT_TRUE(loop_.HasPending());
  int before = runs;
  loop_.DoEvents();
  EXPECT_GT(runs, before);  // and it carries on at the next call
}

TEST_F(MessageLoopTest, DoEventsMayBeReenteredFromAHandler) {
  loop_.Post([this] {
    log_.push_back("A begin");
    loop_.DoEvents();
    log_.push_back("A end");
  });
  loop_.Post([this] {
    log_.push_back("B");
    loop_.Post(Logs("C"));
  });
  loop_.Post(Logs("D"));
  loop_.DoEvents();
  // The nested call drains what A left in the queue: B runs and posts C behind D, then D and C
  // run. Only then does A resume, and the outer call finds nothing left.
  EXPECT_EQ(log_, Log({"A begin", "B", "D", "C", "A end"}));
  EXPECT_FALSE(loop_.HasPending());
}

TEST_F(MessageLoopTest, ATickMayReenterDoEvents) {
  TimerId t = loop_.CreateTimer([this] {
    log_.push_back("tick@" + std::to_string(loop_.NowMs()));
    loop_.Post(Logs("posted by tick"));
    loop_.DoEvents();
    log_.push_back("tick end");
  });
  loop_.StartTimer(t, 10);
  loop_.AdvanceBy(15);
  // The work posted by the tick runs inside it, through the nested call. The next tick would come
  // at 20, past the target of 15, so there is just one.
  EXPECT_EQ(log_, Log({"tick@10", "posted by tick", "tick end"}));
}

TEST_F(MessageLoopTest, DoEventsPaintsPendingDamage) {
  platform::COLORREF color = platform::RGB(255, 0, 0);
  platform::WindowDesc desc;
  desc.rect = platform::Rect::FromXYWH(10, 10, 20, 20);
  desc.visible = true;
  // The painter reads the colour through a reference at each paint, so assigning the variable
  // changes what the next paint draws.
  desc.painter = [&color](platform::HDC hdc, const platform::Rect& client) {
    platform::FillSolidRect(hdc, client, color);
  };
  platform::HWND hwnd = platform::CreateDesktopWindow(desc);
  ASSERT_NE(hwnd, 0u);
  // A new visible window already has damage to paint, with no InvalidateRect. The second paint
  // below does need one, since changing a variable tells the window nothing.
  loop_.DoEvents();
  // The point (15, 15) lies inside the window, which spans 10 to 30 both ways. The mask drops the
  // top byte so that only the colour is compared.
  EXPECT_EQ(desktop_.screen().PixelAt(15, 15) & 0xFFFFFF, 0xFF0000u);
  color = platform::RGB(0, 0, 255);
  platform::InvalidateRect(hwnd, nullptr, platform::TRUE);
  loop_.DoEvents();
  EXPECT_EQ(desktop_.screen().PixelAt(15, 15) & 0xFFFFFF, 0x0000FFu);
  platform::DestroyWindow(hwnd);
}

// ---- Timers on the virtual clock ----------------------------------------------------

TEST_F(MessageLoopTest, TimersFireAtExactVirtualTimes) {
  struct Case {
    int interval;
    std::int64_t advance;
    std::vector<std::string> ticks;
  };
  // A tick due exactly at the target still fires: interval 50 with an advance of 50 gives one
  // tick, with 49 none. An advance of 175 gives ticks at 50, 100 and 150, the next being due at
  // 200.
  const Case cases[] = {
      {50, 175, {"t@50", "t@100", "t@150"}}, {50, 50, {"t@50"}}, {50, 49, {}},
      {1, 3, {"t@1", "t@2", "t@3"}},         {1000, 999, {}},
  };
  for (const Case& c : cases) {
    platform::Desktop desktop;
    MessageLoop loop(desktop);
    std::vector<std::string> ticks;
    TimerId t = loop.CreateTimer([&] { ticks.push_back("t@" + std::to_string(loop.NowMs())); });
    loop.StartTimer(t, c.interval);
    loop.AdvanceBy(c.advance);
    EXPECT_EQ(ticks, c.ticks) << "interval " << c.interval << ", advance " << c.advance;
    // The clock ends at the target and not at the last tick: 175, not 150.
    EXPECT_EQ(loop.NowMs(), c.advance);
  }
}

TEST_F(MessageLoopTest, TimersInterleaveInTimeOrder) {
  TimerId a = LoggingTimer("a"), b = LoggingTimer("b"), c = LoggingTimer("c");
  loop_.StartTimer(a, 30);
  loop_.StartTimer(b, 50);
  loop_.StartTimer(c, 50);  // same times as b: creation order
  loop_.AdvanceTo(100);
  EXPECT_EQ(log_, Log({"a@30", "b@50", "c@50", "a@60", "a@90", "b@100", "c@100"}));
  // After 100 the next ticks are a at 120 and b and c at 150, and the earliest is reported.
  EXPECT_EQ(loop_.NextTimerDue(), 120);
}

TEST_F(MessageLoopTest, StoppedTimersDoNotFireAndRestartingResetsThePhase) {
  TimerId t = LoggingTimer("t");
  loop_.StartTimer(t, 50);
  loop_.AdvanceBy(60);
  loop_.StopTimer(t);
  EXPECT_FALSE(loop_.TimerRunning(t));
  // With no timer running there is no due time, which is reported as -1.
  EXPECT_EQ(loop_.NextTimerDue(), -1);
  loop_.AdvanceBy(200);  // to 260: nothing
  loop_.StartTimer(t, 50);
  loop_.AdvanceTo(300);
  loop_.StartTimer(t, 100);  // at 300, a running timer: phase restarts
  // Counting from the restart at 300, the first tick comes at 400 and the next would come at 500,
  // past this target.
  loop_.AdvanceTo(450);
  // Without the restart at 300 the timer would have ticked at 310.
  EXPECT_EQ(log_, Log({"t@50", "t@400"}));
}

// A tick may change the very timer that is firing. A restart counts from the time of the tick: 30
// ms from 50 gives 80, 110 and 140, and 170 is past the end. TimerRunning answers false for a
// destroyed id and does not throw.
TEST_F(MessageLoopTest, ATickMayStopRestartOrDestroyItsOwnTimer) {
  struct Case {
    const char* label;
    std::function<void(MessageLoop&, TimerId)> in_tick;  // runs at the first tick (t=50)
    std::vector<std::int64_t> ticks;
    bool running_after;
  };
  const Case cases[] = {
      {"stop", [](MessageLoop& l, TimerId id) { l.StopTimer(id); }, {50}, false},
      {"restart faster",
       [](MessageLoop& l, TimerId id) { l.StartTimer(id, 30); },
       {50, 80, 110, 140},
       true},
      {"interval 0 stops", [](MessageLoop& l, TimerId id) { l.StartTimer(id, 0); }, {50}, false},
      {"destroy", [](MessageLoop& l, TimerId id) { l.DestroyTimer(id); }, {50}, false},
      {"nothing", [](MessageLoop&, TimerId) {}, {50, 100, 150}, true},
  };
  for (const Case& c : cases) {
    platform::Desktop desktop;
    MessageLoop loop(desktop);
    std::vector<std::int64_t> ticks;
    TimerId id = 0;
    // The id is captured by reference because it is known only once CreateTimer returns, which is
    // well before the first tick reads it.
    id = loop.CreateTimer([&] {
      ticks.push_back(loop.NowMs());
      if (ticks.size() == 1) c.in_tick(loop, id);
    });
    loop.StartTimer(id, 50);
    loop.AdvanceTo(150);
    EXPECT_EQ(ticks, c.ticks) << c.label;
    EXPECT_EQ(loop.TimerRunning(id), c.running_after) << c.label;
  }
}

TEST_F(MessageLoopTest, WorkRunsAtTheTimeItWasPosted) {
  loop_.Post([this] { log_.push_back("before@" + std::to_string(loop_.NowMs())); });
  TimerId t = loop_.CreateTimer([this] {
    loop_.Post([this] { log_.push_back("posted@" + std::to_string(loop_.NowMs())); });
  });
  loop_.StartTimer(t, 50);
  loop_.AdvanceBy(120);
  // Pending work is drained before the clock moves on: the first item runs at 0, and what each
  // tick posts runs at that tick's own time. The tick at 150 lies past 120.
  EXPECT_EQ(log_, Log({"before@0", "posted@50", "posted@100"}));
}

// Steps and tick times saturate at the end of the clock, and a tick that would
// fall past it never comes, so that stepping to the end returns.
TEST_F(MessageLoopTest, ExtremeStepsSaturateAtTheEndOfTime) {
  constexpr std::int64_t kEnd = MessageLoop::kEndOfTime;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // In the row that starts at kEnd - 120 with interval 50, ticks come at kEnd - 70 and kEnd - 20;
  // the next would fall 30 past the end and is dropped. In the last row the negative step leaves
  // the clock at 100, and 49 more stops at 149, one short of the tick at 150.
  struct Case {
    const char* name;
    std::int64_t timer_start;  // where the clock is when the timer starts
    int interval;              // 0: no timer
    bool one_shot;             // the timer stops itself at its first tick
    std::vector<std::int64_t> steps;
    std::vector<std::int64_t> ticks;
    std::int64_t now;
  };
  // (A timer left running through a maximal step would tick until the end
  // of time: trillions of ticks. The cases stop theirs or start near the end.)
  const Case cases[] = {
      {"two maximal steps", 0, 0, false, {kMax, kMax}, {}, kEnd},
      {"a maximal step after a tick", 0, 65535, true, {65535, kMax}, {65535}, kEnd},
      {"ticks up to the end, none past it",
       kEnd - 120,
       50,
       false,
       {kMax, kMax},
       {kEnd - 70, kEnd - 20},
       kEnd},
      {"started at the end of time", kEnd, 1, false, {kMax}, {}, kEnd},
      {"a minimal step stays put", 100, 50, false, {kMin, 49}, {}, 149},
  };
  for (const Case& c : cases) {
    platform::Desktop desktop;
    MessageLoop loop(desktop);
    std::vector<std::int64_t> ticks;
    // Moves the clock to its start while no timer is running, so even a start near the end of time
    // takes no ticks to reach.
    loop.AdvanceTo(c.timer_start);
    TimerId t = 0;
    t = loop.CreateTimer([&] {
      ticks.push_back(loop.NowMs());
      if (c.one_shot) loop.StopTimer(t);
    });
    if (c.interval > 0) loop.StartTimer(t, c.interval);
    for (std::int64_t step : c.steps) loop.AdvanceBy(step);
    EXPECT_EQ(ticks, c.ticks) << c.name;
    EXPECT_EQ(loop.NowMs(), c.now) << c.name;
    // At the end of time no further tick can come, so none is due even where the timer was never
    // stopped.
    if (c.now == kEnd) {
      EXPECT_EQ(loop.NextTimerDue(), -1) << c.name;
    }
  }
}

TEST_F(MessageLoopTest, UnknownTimersAreRefused) {
  // Starting or stopping an id that was never created throws, while asking about it or destroying
  // it is accepted.
  EXPECT_THROW(loop_.StartTimer(42, 10), std::invalid_argument);
  EXPECT_THROW(loop_.StopTimer(42), std::invalid_argument);
  EXPECT_FALSE(loop_.TimerRunning(42));
  EXPECT_NO_THROW(loop_.DestroyTimer(42));
}

// ---- RunUntil ---------------------------------------------------------------------

TEST_F(MessageLoopTest, RunUntilAdvancesToTheTickThatEndsIt) {
  bool done = false;
  int ticks = 0;
  // The comparison is made before the assignment, so done turns true at the fourth tick: 50, 100,
  // 150, 200.
  TimerId t = loop_.CreateTimer([&] { done = ++ticks == 4; });
  loop_.StartTimer(t, 50);
  loop_.RunUntil([&] { return done; });
  EXPECT_EQ(loop_.NowMs(), 200);
}

TEST_F(MessageLoopTest, RunUntilHandlesPendingWorkFirst) {
  bool done = false;
  loop_.Post([&] { done = true; });
  TimerId t = LoggingTimer("t");
  loop_.StartTimer(t, 10);
  loop_.RunUntil([&] { return done; });
  // The posted handler ends the wait before the clock has to move, so the timer due at 10 never
  // fires.
  EXPECT_EQ(loop_.NowMs(), 0);
  EXPECT_TRUE(log_.empty());
}

// A condition that cannot come true must raise an error and not hang, both when no timer is left
// to wait for and when one keeps ticking without changing anything.
TEST_F(MessageLoopTest, RunUntilRefusesToWaitForever) {
  struct Case {
    const char* label;
    int timer_interval;  // 0: no timer
  };
  const Case cases[] = {{"nothing can happen", 0}, {"a timer that never ends it", 1000}};
  for (const Case& c : cases) {
    platform::Desktop desktop;
    MessageLoop loop(desktop);
    if (c.timer_interval) loop.StartTimer(loop.CreateTimer([] {}), c.timer_interval);
    try {
      loop.RunUntil([] { return false; });
      // Reached only if RunUntil returns, which would mean it gave up without an error.
      ADD_FAILURE() << c.label << ": returned";
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), kErrInvalidProcedureCall) << c.label;
      EXPECT_EQ(e.Description(), "modal loop would never end");
    }
  }
}

// ---- The real clock -----------------------------------------------------------------

TEST_F(MessageLoopTest, RealClockWaitsThroughTheWaiterUntilTheTarget) {
  // The loop is already built at this point, yet follows the new clock. Real time need not begin
  // at 0, so the test measures from a recorded start.
  desktop_.SetClock(std::make_unique<platform::RealClock>());
  std::vector<std::int64_t> timeouts;
  // With a real clock the loop hands each wait to this function, which must really let the time
  // pass; here it sleeps and notes the length asked for.
  loop_.SetWaiter([&](std::int64_t ms) {
    timeouts.push_back(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  });
  bool ticked = false;
  TimerId t = loop_.CreateTimer([&] { ticked = true; });
  std::int64_t start = loop_.NowMs();
  loop_.StartTimer(t, 5);
  loop_.AdvanceBy(20);
  // Only a lower bound, because a sleep may overrun. No single wait may exceed the whole step of
  // 20 ms, which the loop below checks.
  EXPECT_GE(loop_.NowMs(), start + 20);
  EXPECT_TRUE(ticked);
  ASSERT_FALSE(timeouts.empty());
  for (std::int64_t ms : timeouts) {
    EXPECT_GE(ms, 0);
    EXPECT_LE(ms, 20);
  }
}

}  // namespace
}  // namespace vitrelle::host
