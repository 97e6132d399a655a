// The message loop. Work is a FIFO of (sequence number, function); a pass
// runs only the entries numbered below the counter's value when the pass
// began, popping each before running it, so nested DoEvents calls and
// handlers that post more work never see an entry twice nor loop forever.
// Timers keep their next due time; a tick moves it on before the callback
// runs, so the callback may stop, restart or destroy its own timer.
#include "host/runtime/MessageLoop.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "host/runtime/HostError.h"
#include "platform/Saturating.h"

namespace vitrelle::host {

MessageLoop::MessageLoop(platform::Desktop& desktop) : desktop_(desktop) {}

MessageLoop::~MessageLoop() = default;

std::int64_t MessageLoop::NowMs() const { return desktop_.clock().NowMs(); }

void MessageLoop::Post(std::function<void()> work) {
  queue_.push_back(Work{next_seq_++, std::move(work)});
}

// ---- Timers -------------------------------------------------------------------

TimerId MessageLoop::CreateTimer(std::function<void()> tick) {
  TimerId id = next_timer_++;
  timers_[id].tick = std::move(tick);
  return id;
}

void MessageLoop::StartTimer(TimerId id, int interval_ms) {
  auto it = timers_.find(id);
  if (it == timers_.end()) throw std::invalid_argument("StartTimer: unknown timer");
  Timer& t = it->second;
  Unschedule(id, t);
  if (interval_ms <= 0) return;
  t.interval = interval_ms;
  t.running = true;
  t.due = platform::SaturatingAdd<std::int64_t>(NowMs(), interval_ms);
  schedule_.emplace(t.due, id);
}

void MessageLoop::StopTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) throw std::invalid_argument("StopTimer: unknown timer");
  Unschedule(id, it->second);
}

void MessageLoop::DestroyTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  Unschedule(id, it->second);
  timers_.erase(it);
}

void MessageLoop::Unschedule(TimerId id, Timer& t) {
  if (t.running) schedule_.erase({t.due, id});
  t.running = false;
}

bool MessageLoop::TimerRunning(TimerId id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second.running;
}

std::int64_t MessageLoop::NextTimerDue() const {
  if (schedule_.empty() || schedule_.begin()->first >= kEndOfTime) return -1;
  return schedule_.begin()->first;
}

int MessageLoop::FireDueTimers() {
  const std::int64_t now = NowMs();
  // The timers due now, in the order of their due times (then of creation),
  // each at most once. A timer that ticks or starts goes on the schedule at a
  // time after now (the clock never goes back), so the live schedule, walked
  // on from the last entry taken, holds exactly the timers due at the start
  // of the pass that are still due: a tick that stops, restarts or destroys
  // one takes it off, and the cost follows the timers due, however many a
  // nested pass took meanwhile.
  int fired = 0;
  std::pair<std::int64_t, TimerId> last{};
  for (bool first = true;; first = false) {
    auto entry = first ? schedule_.begin() : schedule_.upper_bound(last);
    if (entry == schedule_.end() || entry->first > now || entry->first >= kEndOfTime) break;
    last = *entry;
    auto it = timers_.find(last.second);
    if (it == timers_.end() || !it->second.running || it->second.due > now) continue;
    Timer& t = it->second;
    const TimerId id = last.second;
    schedule_.erase({t.due, id});
    const std::int64_t next = platform::SaturatingAdd<std::int64_t>(t.due, t.interval);
    // A late real clock skips the ticks it missed.
    t.due = next > now ? next : platform::SaturatingAdd<std::int64_t>(now, t.interval);
    schedule_.emplace(t.due, id);
    std::function<void()> tick = t.tick;  // the timer may go while it runs
    ++fired;
    if (tick) tick();
  }
  return fired;
}

// ---- Pumping ------------------------------------------------------------------

int MessageLoop::RunQueuedBefore(std::uint64_t limit) {
  int handled = 0;
  while (!queue_.empty() && queue_.front().seq < limit) {
    std::function<void()> run = std::move(queue_.front().run);
    queue_.pop_front();
    ++handled;
    if (run) run();
  }
  return handled;
}

int MessageLoop::RunPass() {
  int handled = RunQueuedBefore(next_seq_);
  handled += FireDueTimers();
  desktop_.Pump();
  return handled;
}

int MessageLoop::DoEvents() {
  int handled = 0;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    handled += RunPass();
    if (queue_.empty()) break;
  }
  return handled;
}

// ---- Time -----------------------------------------------------------------------

platform::VirtualClock* MessageLoop::Virtual() const {
  platform::Clock& clock = desktop_.clock();
  if (!clock.IsVirtual()) return nullptr;
  auto* v = dynamic_cast<platform::VirtualClock*>(&clock);
  if (!v) throw std::logic_error("MessageLoop: a virtual clock must be a platform::VirtualClock");
  return v;
}

void MessageLoop::SetWaiter(Waiter waiter) { waiter_ = std::move(waiter); }

void MessageLoop::Wait(std::int64_t timeout_ms) {
  if (timeout_ms < 0) timeout_ms = 0;
  if (waiter_) {
    waiter_(timeout_ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
  }
}

void MessageLoop::AdvanceBy(std::int64_t ms) { AdvanceTo(platform::SaturatingAdd(NowMs(), ms)); }

void MessageLoop::AdvanceTo(std::int64_t target) {
  platform::VirtualClock* clock = Virtual();
  DoEvents();  // what is pending happens now, before time moves
  if (!clock) {
    for (std::int64_t now = NowMs(); now < target; now = NowMs()) {
      std::int64_t until = target;
      std::int64_t next = NextTimerDue();
      if (next >= 0 && next < until) until = std::max(next, now);
      Wait(until - now);
      DoEvents();
    }
    return;
  }
  for (std::int64_t next = NextTimerDue(); next >= 0 && next <= target; next = NextTimerDue()) {
    clock->AdvanceTo(next);
    DoEvents();
  }
  clock->AdvanceTo(target);
  DoEvents();
}

void MessageLoop::RunUntil(const std::function<bool()>& done) {
  platform::VirtualClock* clock = Virtual();
  const std::int64_t start = NowMs();
  for (;;) {
    DoEvents();
    if (done()) return;
    if (HasPending()) continue;
    std::int64_t next = NextTimerDue();
    if (clock) {
      if (next < 0 || next - start > kRunUntilLimitMs)
        throw HostError(kErrInvalidProcedureCall, "modal loop would never end");
      clock->AdvanceTo(next);
    } else {
      if (next < 0 && !waiter_)
        throw HostError(kErrInvalidProcedureCall, "modal loop would never end");
      std::int64_t now = NowMs();
      Wait(next < 0 ? 50 : std::clamp<std::int64_t>(next - now, 0, 50));
    }
  }
}

}  // namespace vitrelle::host
