// Mouse and keyboard routing. A backend (the headless script player or the
// live window) posts input to the message loop in screen pixels; when the
// loop handles it, Input
//   - finds the window under the pointer (WindowFromPoint, enabled windows
//     only, honouring window regions), maps it to its form or control, and a
//     form or container hit-tests its windowless children (topmost first);
//   - keeps the mouse with the part that took a button press until the last
//     button is released (capture);
//   - makes a Click of a left press and release on the same part, and a
//     DblClick of a second left press on the same part after a click, within
//     the application's double-click interval: the part sees kDown, kUp,
//     kClick, kDown, kDblClick, kUp;
//   - activates the form pressed on and gives the focus to the control
//     pressed on when it can take it;
//   - sends keys to the focused control: Tab / Shift+Tab move the focus, Enter
//     presses the form's Default button and Escape its Cancel button.
// While a modal window is up, input outside it is dropped.
#pragma once

#include <cstdint>

#include "host/forms/Control.h"
#include "host/forms/Form.h"
#include "platform/Types.h"

namespace vitrelle::host {

class Application;
class Form;

// Virtual key codes.
namespace vk {
inline constexpr std::int16_t kBack = 0x08;
inline constexpr std::int16_t kTab = 0x09;
inline constexpr std::int16_t kReturn = 0x0D;
inline constexpr std::int16_t kShift = 0x10;
inline constexpr std::int16_t kControl = 0x11;
inline constexpr std::int16_t kMenu = 0x12;  // Alt
inline constexpr std::int16_t kEscape = 0x1B;
inline constexpr std::int16_t kSpace = 0x20;
inline constexpr std::int16_t kPrior = 0x21;  // PageUp
inline constexpr std::int16_t kNext = 0x22;   // PageDown
inline constexpr std::int16_t kEnd = 0x23;
inline constexpr std::int16_t kHome = 0x24;
inline constexpr std::int16_t kLeft = 0x25;
inline constexpr std::int16_t kUp = 0x26;
inline constexpr std::int16_t kRight = 0x27;
inline constexpr std::int16_t kDown = 0x28;
inline constexpr std::int16_t kDelete = 0x2E;
inline constexpr std::int16_t kF1 = 0x70;  // F1..F12 are consecutive
}  // namespace vk

class Input {
 public:
  explicit Input(Application& app) : app_(app) {}

  // Posts to the message loop; handled at the next DoEvents.
  // button: the button that changed for kDown / kUp, the held buttons for
  // kMove. Backends post kDown, kMove and kUp only.
  void PostMouse(platform::Point screen, MouseAction action, std::int16_t button,
                 std::int16_t shift = 0);
  // A whole key stroke: kDown, kPress (when ch is not 0), kUp.
  void PostKey(std::int16_t key_code, std::int16_t shift = 0, std::int16_t ch = 0);
  void PostKeyAction(KeyAction action, std::int16_t key_code, std::int16_t shift, std::int16_t ch);

  // Handles input at once (what the posted work runs).
  void DispatchMouse(platform::Point screen, MouseAction action, std::int16_t button,
                     std::int16_t shift);
  void DispatchKey(KeyAction action, std::int16_t key_code, std::int16_t shift, std::int16_t ch);

  // What the pointer is over: a form, and the control (null for the form's
  // own client area), with the point in that part's own pixels.
  struct Part {
    Form* form = nullptr;
    Control* control = nullptr;
    bool on_client = false;  // false over a form's frame or the bare desktop
    platform::Point local_px;
  };
  Part PartAt(platform::Point screen) const;
  // The mouse pointer shown at the point (MousePointerAt of the part there).
  int PointerAt(platform::Point screen) const;

  // Forgets the capture and the last click (the application is going).
  // A control is let go before its form: the form may hold the last
  // reference to itself, and a control's teardown still reaches its form.
  void Reset() {
    captured_ = false;
    capture_.control = {};
    capture_ = {};
    last_click_valid_ = false;
    last_click_.control = {};
    last_click_ = {};
    buttons_ = 0;
  }

  // The buttons held now.
  std::int16_t ButtonsDown() const { return buttons_; }

 private:
  struct Target {
    platform::Ref<Form> form;
    ControlRef control;
    bool operator==(const Target& o) const {
      return form.get() == o.form.get() && control.get() == o.control.get();
    }
  };
  void Deliver(const Target& target, MouseEvent e, platform::Point screen);
  bool PressButtonWhere(Form& form, bool default_button);
  Part PartOfWindow(platform::HWND hwnd, platform::Point screen) const;
  bool IsFormWindow(platform::HWND hwnd) const;

  Application& app_;
  std::int16_t buttons_ = 0;
  bool captured_ = false;
  Target capture_;
  // Double-click state: the part of the last click and when its press came.
  bool last_click_valid_ = false;
  Target last_click_;
  std::int64_t last_click_press_ms_ = 0;
  std::int64_t press_ms_ = 0;
  bool pressing_double_ = false;
  // A key the form handled (Tab, Enter, Escape): its press and release are
  // not passed on.
  std::int16_t swallowed_key_ = 0;
};

}  // namespace vitrelle::host
