// Timer: a control without window or look that raises "Timer" on the
// message loop every Interval milliseconds while Enabled and Interval > 0.
//
// Interval is 0..65535 (other values raise 380). The first tick comes one
// interval after the timer starts; enabling it, or writing Interval, starts
// the count again. A timer placed on a form does not tick while the
// application is in design mode (a constituent of a user control does: the
// user control runs in design mode too).
#pragma once

#include <cstdint>

#include "host/forms/Control.h"
#include "host/runtime/MessageLoop.h"

namespace vitrelle::host {

class Timer : public Control {
 public:
  Timer() = default;

  const MemberTable& Members() const override;

  std::int32_t Interval() const { return interval_; }
  void SetInterval(std::int32_t ms);
  void SetEnabled(bool enabled) override;
  bool HasLook() const override { return false; }  // starting or stopping repaints nothing
  // Whether the loop timer is counting now.
  bool Running() const;

  void Site(Container* container) override;
  void Unsite() override;

 protected:
  ~Timer() override;

 private:
  // Starts or stops the loop timer to match Enabled and Interval.
  void Apply();
  void Tick();

  std::int32_t interval_ = 0;
  MessageLoop* loop_ = nullptr;
  TimerId timer_ = 0;
};

}  // namespace vitrelle::host
