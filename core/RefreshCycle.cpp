#include "core/RefreshCycle.h"

#include "core/CaptureInProgress.h"
#include "core/CaptureWindowArea.h"
#include "core/ClassIds.h"
#include "host/forms/Ambient.h"
#include "host/forms/Extender.h"
#include "host/forms/Form.h"
#include "host/forms/Timer.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/Variant.h"

namespace vitrelle::core {

using host::UserControl;

namespace {

// Holds a re-entrancy guard raised for as long as it lives, so that an error
// passing through does not leave it raised: a guard stuck at true would keep
// the control from ever refreshing again.
class BusyGuard {
 public:
  explicit BusyGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyGuard() { flag_ = false; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool& flag_;
};

// Raises the library-wide CaptureInProgress flag for the time of one capture
// and clears it on every way out, the error path included.
class CaptureFlag {
 public:
  explicit CaptureFlag(bool raises) : raises_(raises) {
    if (raises_) SetCaptureInProgress(true);
  }
  ~CaptureFlag() {
    if (raises_) SetCaptureInProgress(false);
  }
  CaptureFlag(const CaptureFlag&) = delete;
  CaptureFlag& operator=(const CaptureFlag&) = delete;

 private:
  bool raises_;
};

}  // namespace

RefreshCycle::RefreshCycle(UserControl& control, RefreshTraits traits,
                           const BackStyleConstants& back_style)
    : control_(control), traits_(std::move(traits)), back_style_(back_style) {}

RefreshCycle::~RefreshCycle() { Detach(); }

void RefreshCycle::SetTimers(host::Timer* timer1, host::Timer* timer2) {
  timer1_ = timer1;
  timer2_ = timer2;
  if (timer1_) timer1_->Connect("Timer", [this](host::EventArgs&) { OnTimer1(); });
  if (timer2_) timer2_->Connect("Timer", [this](host::EventArgs&) { OnTimer2(); });
}

bool RefreshCycle::UserMode() const { return control_.Ambient().UserMode(); }

bool RefreshCycle::BackStyleTransparent() const { return back_style_ == kTransparent; }

void RefreshCycle::Refresh() {
  if (!UserMode()) return;
  if (!BackStyleTransparent()) {
    // No capture: the surface turns opaque and repaints at once. A picture
    // left by an earlier capture stays.
    control_.SetBackStyle(static_cast<std::int16_t>(kOpaque));
    control_.Refresh();
    return;
  }
  Capture();
}

// The control goes off the screen, the form repaints what it uncovers, the
// control copies those pixels and comes back. On every way out, an error
// included, the control is shown again and the flag cleared (in that order)
// before the error goes on to the caller: a host call failing half-way must
// not leave the control hidden or every focus rectangle suppressed.
void RefreshCycle::Capture() {
  const platform::Ref<host::Extender> extender = control_.Extender();
  CaptureFlag flag(traits_.raises_capture_flag);
  try {
    extender->SetVisible(false);
    control_.Loop().DoEvents();  // the form repaints the uncovered area
    host::StdPictureRef picture = GrabBackground();
    control_.SetPicture(picture);
    control_.Loop().DoEvents();
  } catch (...) {
    extender->SetVisible(true);
    throw;
  }
  extender->SetVisible(true);
}

host::StdPictureRef RefreshCycle::GrabBackground() {
  const platform::HWND hwnd = control_.hWnd();
  const double width =
      control_.ScaleX(control_.Width(), host::ScaleUnit::kTwips, host::ScaleUnit::kPixels);
  const double height =
      control_.ScaleY(control_.Height(), host::ScaleUnit::kTwips, host::ScaleUnit::kPixels);
  // Passed as whole pixels the host's way: halves to even, Overflow beyond
  // the 32-bit range.
  const std::int32_t width_px = host::NarrowToLong(width);
  const std::int32_t height_px = host::NarrowToLong(height);
  return host::StdPicture::Wrap(CaptureWindowArea(hwnd, false, 0, 0, width_px, height_px));
}

void RefreshCycle::RefreshIfTransparent() {
  if (!UserMode()) return;
  if (refresh_busy_) return;
  BusyGuard busy(refresh_busy_);
  SetTransparent(BackStyleTransparent());
}

void RefreshCycle::SetTransparent(bool state) {
  if (!state) {
    control_.SetPicture(nullptr);
  } else if (!is_transparent_) {
    Refresh();
  }
  is_transparent_ = state;
}

void RefreshCycle::AttachParent() {
  host::Form* form = control_.Parent();
  if (!form) host::Raise(host::kErrTypeMismatch);
  if (my_parent_ && activate_connection_) my_parent_->Disconnect(activate_connection_);
  my_parent_ = form;
  // The control stays alive while the handler runs: a handler that the
  // capture's pumps run may unload it, or the whole form. (A timer's tick
  // keeps it as every constituent's event does: see host::Control.)
  activate_connection_ = my_parent_->Connect("Activate", [this](host::EventArgs&) {
    const platform::Ref<UserControl> keep(&control_);
    OnParentActivate();
  });
}

void RefreshCycle::Detach() {
  if (my_parent_ && activate_connection_) my_parent_->Disconnect(activate_connection_);
  my_parent_ = nullptr;
  activate_connection_ = 0;
  timer1_ = nullptr;
  timer2_ = nullptr;
}

// Whether the container answers to _CleraFrame, asked by its identifier.
bool RefreshCycle::ContainerIsFrame() const {
  host::Object* container = control_.Extender()->ContainerObject();
  void* frame = nullptr;
  if (!container || platform::FAILED(container->QueryInterface(kIidCleraFrame, &frame)))
    return false;
  static_cast<host::Object*>(frame)->Release();
  return true;
}

void RefreshCycle::OnParentActivate() {
  if (!UserMode()) return;
  const bool in_frame = ContainerIsFrame();
  if (!in_frame) {
    if (!traits_.guards_activate) {
      RefreshIfTransparent();
    } else if (!activate_busy_) {
      BusyGuard busy(activate_busy_);
      RefreshIfTransparent();
    }
  }
  StartTimer1IfWanted(in_frame);
}

void RefreshCycle::StartTimer1IfWanted(bool in_frame) {
  if (!timer1_) return;
  using Rule = RefreshTraits::Timer1OnActivate;
  switch (traits_.timer1_on_activate) {
    case Rule::kWhenTransparent:
      if (BackStyleTransparent()) timer1_->SetEnabled(true);
      break;
    case Rule::kWhenInFrameOrTransparent:
      if (in_frame || BackStyleTransparent()) timer1_->SetEnabled(true);
      break;
    case Rule::kNever:
      break;
  }
}

void RefreshCycle::OnTimer1() {
  timer1_->SetEnabled(false);
  Refresh();
  AfterTimer1();
}

void RefreshCycle::AfterTimer1() {
  using After = RefreshTraits::AfterTimer1;
  switch (traits_.after_timer1) {
    case After::kFocusTimerWhenFirst:
      if (timer2_ && control_.Extender()->Get("TabIndex").ToLong() == 0) {
        timer2_->SetEnabled(true);
      }
      break;
    case After::kCustom:
      if (traits_.after_timer1_rule) traits_.after_timer1_rule();
      break;
    case After::kNothing:
      break;
  }
}

void RefreshCycle::OnTimer2() {
  // Every error ignored, statement by statement: a timer that cannot be
  // stopped still lets the focus move, and a control that cannot take the
  // focus stays as it is.
  try {
    timer2_->SetEnabled(false);
  } catch (const host::HostError&) {
  }
  try {
    control_.Extender()->Call("SetFocus");
  } catch (const host::HostError&) {
  }
}

}  // namespace vitrelle::core
