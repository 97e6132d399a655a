// The message loop: one queue of input, timer ticks, paints and posted work,
// on the desktop's clock.
//
// DoEvents handles everything pending (posted work and input in the order
// they came, timers that are due, then the paints) and may be re-entered from
// a handler it runs. With a virtual clock, time moves only in AdvanceBy /
// AdvanceTo, which step from one due timer to the next, firing each at its
// exact time and handling messages on the way.
//
// Times saturate at kEndOfTime, the largest time the clock holds: a step or a
// timer's next tick that would pass it lands on it, and a tick due at the end
// of time never comes (the timer stays running, and idle).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "platform/Clock.h"
#include "platform/Desktop.h"

namespace vitrelle::host {

using TimerId = int;

class MessageLoop {
 public:
  explicit MessageLoop(platform::Desktop& desktop);
  ~MessageLoop();

  platform::Desktop& desktop() { return desktop_; }
  std::int64_t NowMs() const;
  static constexpr std::int64_t kEndOfTime = std::numeric_limits<std::int64_t>::max();

  void Post(std::function<void()> work);

  // Timers fire on the loop every interval while enabled; the first tick is one
  // interval after Start. The callback runs from DoEvents. Starting a running
  // timer restarts its phase; an interval of 0 or less stops it. A timer
  // stopped or destroyed inside its own tick stays so. Unknown ids throw
  // std::invalid_argument (TimerRunning answers false).
  TimerId CreateTimer(std::function<void()> tick);
  void StartTimer(TimerId id, int interval_ms);
  void StopTimer(TimerId id);
  void DestroyTimer(TimerId id);
  bool TimerRunning(TimerId id) const;

  // Handles what is pending now; returns how many items (posted work and
  // timer ticks) it handled. Runs passes (see RunPass) while handlers post
  // more work, at most kMaxPasses, so a handler that posts itself every time
  // runs a bounded number of times per call. Safe to call from a handler.
  static constexpr int kMaxPasses = 16;
  int DoEvents();
  bool HasPending() const { return !queue_.empty(); }
  // Virtual clock: advance, firing timers at their exact times (each due
  // time in turn: the clock moves there, DoEvents fires the timer and handles
  // what it posted), then DoEvents at the target. Real clock: waits until the
  // target, handling messages and timers on the way.
  void AdvanceBy(std::int64_t ms);
  void AdvanceTo(std::int64_t ms);

  // Modal loops run until done() is true. Headless: handles pending messages
  // and, when nothing is pending, asks the modal responder (see ModalLoop) or
  // fails rather than spinning. Live: waits on the backend between messages.
  // The backend installs a waiter that blocks for input up to timeout_ms.
  using Waiter = std::function<void(std::int64_t timeout_ms)>;
  void SetWaiter(Waiter waiter);
  //
  // RunUntil: DoEvents, then done()? Otherwise, with nothing pending, the
  // virtual clock moves to the next timer tick; with no timer running (or
  // after kRunUntilLimitMs of virtual time) it throws HostError 5 ("modal loop
  // would never end"). The real clock waits (waiter, else sleep) until the
  // next tick or at most 50 ms.
  static constexpr std::int64_t kRunUntilLimitMs = 3'600'000;
  void RunUntil(const std::function<bool()>& done);
  // The time of the next timer tick, or -1 when no tick will come.
  std::int64_t NextTimerDue() const;

 private:
  struct Work {
    std::uint64_t seq;
    std::function<void()> run;
  };
  struct Timer {
    std::function<void()> tick;
    int interval = 0;
    bool running = false;
    std::int64_t due = 0;
  };
  // One pass of DoEvents: the work queued before it began, then the timers
  // due at its start (each at most once), then the paints.
  int RunPass();
  int RunQueuedBefore(std::uint64_t limit);
  int FireDueTimers();
  // Takes a running timer off the schedule and marks it stopped.
  void Unschedule(TimerId id, Timer& t);
  platform::VirtualClock* Virtual() const;
  // Real clock: blocks up to timeout_ms (the waiter, or a sleep).
  void Wait(std::int64_t timeout_ms);

  platform::Desktop& desktop_;
  std::deque<Work> queue_;
  std::uint64_t next_seq_ = 0;
  std::map<TimerId, Timer> timers_;
  // (due time, id) of every running timer, earliest first: finding what is
  // due costs what is due, not the number of timers.
  std::set<std::pair<std::int64_t, TimerId>> schedule_;
  TimerId next_timer_ = 1;
  Waiter waiter_;
};

}  // namespace vitrelle::host
