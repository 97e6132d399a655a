// The transparency refresh cycle: how a control obtains the picture of what
// lies beneath it. It takes itself off the screen, lets the form repaint the
// uncovered area, copies the pixels of its own window rectangle and sets that
// copy as the picture of its surface, then shows itself again.
//
// Every control of the library owns one RefreshCycle. The steps are the same
// for all of them; where the controls differ (whether the library-wide
// CaptureInProgress flag is raised, whether the immediate refresh on
// activation is guarded, when the activation starts Timer1, what follows
// Timer1) the control states its row in RefreshTraits.
//
// The cycle works at run time only: in design mode every routine returns at
// once and the control shows its plain surface.
#pragma once

#include <cstdint>
#include <functional>

#include "core/Enumerations.h"
#include "host/runtime/StdPicture.h"

namespace vitrelle::host {
class Form;
class Timer;
class UserControl;
}  // namespace vitrelle::host

namespace vitrelle::core {

struct RefreshTraits {
  // Refresh raises and clears CaptureInProgress around the capture.
  bool raises_capture_flag = true;
  // The immediate refresh on activation is guarded by ActivateBusy.
  bool guards_activate = true;
  enum class Timer1OnActivate {
    kWhenTransparent,  // BackStyle is Transparent
    kWhenInFrameOrTransparent,
    kNever,
  };
  Timer1OnActivate timer1_on_activate = Timer1OnActivate::kWhenTransparent;
  enum class AfterTimer1 {
    kFocusTimerWhenFirst,  // Timer2 when the extender's TabIndex is 0
    kCustom,               // the control's own rule (after_timer1)
    kNothing,
  };
  AfterTimer1 after_timer1 = AfterTimer1::kFocusTimerWhenFirst;
  std::function<void()> after_timer1_rule;  // for kCustom
};

class RefreshCycle {
 public:
  static constexpr int kDelayedRefreshMs = 50;
  static constexpr int kFocusDelayMs = 100;

  // back_style is the control's BackStyle field, which the cycle reads
  // (Transparent asks for the capture; any other value is opaque).
  RefreshCycle(host::UserControl& control, RefreshTraits traits,
               const BackStyleConstants& back_style);
  ~RefreshCycle();
  RefreshCycle(const RefreshCycle&) = delete;
  RefreshCycle& operator=(const RefreshCycle&) = delete;

  // The control's timers (constituents it created with their designed
  // settings, disabled); timer2 may be null for controls without one.
  void SetTimers(host::Timer* timer1, host::Timer* timer2);

  // Opaque: the surface turns opaque and repaints (an earlier capture's
  // picture stays). Transparent: the capture (hide, pump, grab, set the
  // picture, pump, show), with CaptureInProgress raised around it; on an
  // error the control is shown again and the flag cleared before the error
  // goes on.
  void Refresh();
  // Guarded by RefreshBusy: SetTransparent(BackStyle is Transparent). The
  // guard comes down on every way out, an error passing through included.
  void RefreshIfTransparent();
  // False drops the picture; true refreshes unless already transparent.
  void SetTransparent(bool state);
  // The surface's window, Width x Height twips as whole pixels (halves to
  // even), captured into a new picture.
  host::StdPictureRef GrabBackground();

  // End of loading the saved properties, run time only: MyParent becomes the
  // surface's Parent taken as a form (Type mismatch when it is not one), and
  // its Activate event reaches OnParentActivate from then on.
  void AttachParent();
  host::Form* MyParent() const { return my_parent_; }
  // The control is going (its Terminate, before it leaves its container):
  // MyParent and the timers go with it. MyParent's Activate reaches the
  // cycle no more, and the cycle lets go of the timers, which leave with
  // the constituents: a control that something keeps alive past that
  // (a reference held) captures only when asked to, and never touches a
  // form or a timer that has gone.
  void Detach();

  // The Activate handler of MyParent: the immediate refresh (guarded by
  // ActivateBusy, which comes down on every way out) unless the container is
  // a CleraFrame, then Timer1 as the row says.
  void OnParentActivate();
  void OnTimer1();
  void OnTimer2();

  // Whether the control's container is a CleraFrame (answers its default
  // interface).
  bool ContainerIsFrame() const;

  bool IsTransparent() const { return is_transparent_; }
  bool RefreshBusy() const { return refresh_busy_; }
  bool ActivateBusy() const { return activate_busy_; }
  host::Timer* Timer1() const { return timer1_; }
  host::Timer* Timer2() const { return timer2_; }

 private:
  bool UserMode() const;
  bool BackStyleTransparent() const;
  void Capture();
  void StartTimer1IfWanted(bool in_frame);
  void AfterTimer1();

  host::UserControl& control_;
  RefreshTraits traits_;
  const BackStyleConstants& back_style_;
  host::Timer* timer1_ = nullptr;
  host::Timer* timer2_ = nullptr;

  bool is_transparent_ = false;
  bool refresh_busy_ = false;
  bool activate_busy_ = false;
  host::Form* my_parent_ = nullptr;
  int activate_connection_ = 0;
};

}  // namespace vitrelle::core
