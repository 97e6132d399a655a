/*
 * Ties a timer on the message loop to the Enabled and Interval properties. Site creates the loop
 * timer and Unsite destroys it; in between, each property change goes through Apply, which starts
 * or stops it to match. The loop calls back into Tick, which raises the event unless design mode
 * holds it back.
 */
#include "host/forms/Timer.h"

#include "host/forms/Application.h"
#include "host/forms/Container.h"
#include "host/forms/Form.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"

namespace vitrelle::host {

namespace {

const MemberTable& TimerMembers() {
  static const MemberTable table = [] {
    using C = Timer;
    MemberTable t("Timer");
    t.Add(Prop<C>("Interval", DISPID_UNKNOWN, LongType(), &C::Interval, &C::SetInterval));
    t.AddEvent({"Timer", DISPID_UNKNOWN, {}});
    t.Inherit(Control::CommonMembers());
    return t;
  }();
  return table;
}

}  // namespace

const MemberTable& Timer::Members() const { return TimerMembers(); }

Timer::~Timer() {
  if (loop_ && timer_ != 0) loop_->DestroyTimer(timer_);
}

void Timer::SetInterval(std::int32_t ms) {
  if (ms < 0 || ms > 65535) Raise(kErrInvalidPropertyValue);
  interval_ = ms;
  // Stopped first because Apply leaves a running timer alone: a change from 1000 to 250 would
  // otherwise go on counting with 1000.
  if (loop_ && timer_ != 0) loop_->StopTimer(timer_);
  Apply();
}

void Timer::SetEnabled(bool enabled) {
  bool was = Enabled();
  Control::SetEnabled(enabled);
  if (was != enabled) Apply();
}

bool Timer::Running() const { return loop_ && timer_ != 0 && loop_->TimerRunning(timer_); }

void Timer::Site(Container* container) {
  Control::Site(container);
  loop_ = &container->Loop();
  timer_ = loop_->CreateTimer([this] { Tick(); });
  Apply();
}

void Timer::Unsite() {
  if (loop_ && timer_ != 0) loop_->DestroyTimer(timer_);
  loop_ = nullptr;
  timer_ = 0;
  Control::Unsite();
}

void Timer::Apply() {
  if (!loop_ || timer_ == 0) return;
  if (Enabled() && interval_ > 0) {
    if (!loop_->TimerRunning(timer_)) loop_->StartTimer(timer_, interval_);
  } else {
    loop_->StopTimer(timer_);
  }
}

void Timer::Tick() {
  Form* form = FormOf();
  if (form && !form->Runs() && form->IsFormControl(*this)) return;
  // A handler may drop the last other reference to this timer, so one is held until the event has
  // been raised.
  platform::Ref<Timer> keep(this);
  RaiseEvent("Timer");
}

}  // namespace vitrelle::host
