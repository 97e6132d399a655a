// Mouse and keyboard routing (the rules are in Input.h).
//
// Sections: finding the part under the pointer; mouse input (capture, click
// and double-click synthesis, activation and focus on press); keys (tab
// order, Default and Cancel buttons, the focused control); the pointer shown.
#include "host/forms/Input.h"

#include <cstdint>

#include "host/forms/Application.h"
#include "host/forms/Focus.h"
#include "host/forms/Form.h"
#include "host/forms/ModalLoop.h"
#include "host/runtime/MessageLoop.h"
#include "platform/Window.h"

namespace vitrelle::host {

namespace {

// The control of the form whose window is hwnd, searched through every
// container (constituents of user controls included).
Control* ControlWithWindow(Container& container, platform::HWND hwnd) {
  // Depth first: a child's own window is compared before its children are searched. PartOfWindow
  // has already ruled out a zero hwnd before calling.
  for (const ControlRef& c : container.Children()) {
    if (c->hWnd() == hwnd) return c.get();
    if (auto* inner = dynamic_cast<Container*>(c.get())) {
      if (Control* found = ControlWithWindow(*inner, hwnd)) return found;
    }
  }
  return nullptr;
}

// Walks up the parent chain starting with hwnd itself, so a window counts as within itself, and a
// zero hwnd is within nothing.
bool IsWithin(platform::HWND hwnd, platform::HWND ancestor) {
  for (platform::HWND h = hwnd; h != 0; h = platform::GetParent(h)) {
    if (h == ancestor) return true;
  }
  return false;
}

platform::Point ClientPoint(platform::HWND hwnd, platform::Point screen) {
  platform::ScreenToClient(hwnd, &screen);
  return screen;
}

// The control that takes the focus for a press on c: c itself when windowed,
// else the windowed control it is drawn on.
Control* FocusCandidate(Control* c) {
  while (c && !c->IsWindowed()) c = dynamic_cast<Control*>(c->ContainerOf());
  // Null when the walk ends at a container that is not itself a Control; the press then leaves the
  // focus where it is.
  return c;
}

}  // namespace

// --- finding the part under the pointer --------------------------------------

Input::Part Input::PartAt(platform::Point screen) const {
  return PartOfWindow(platform::WindowFromPoint(screen, platform::HitTestFilter::kEnabledOnly),
                      screen);
}

// Asks each form in turn whether the window is its own or that of a control inside it. A window
// that belongs to none of them gives an empty part.
Input::Part Input::PartOfWindow(platform::HWND hwnd, platform::Point screen) const {
  Part part;
  if (hwnd == 0) return part;
  for (const auto& form_ref : app_.Forms()) {
    Form& form = *form_ref;
    Container* container = nullptr;
    if (form.hWnd() == hwnd) {
      part.form = &form;
      container = &form;
    } else if (Control* c = ControlWithWindow(form, hwnd)) {
      part.form = &form;
      part.control = c;
      container = dynamic_cast<Container*>(c);
    } else {
      continue;
    }
    platform::Point pt = ClientPoint(hwnd, screen);
    platform::Rect client;
    platform::GetClientRect(hwnd, &client);
    // Over a frame this is false and the windowless children are not tried, though the form or
    // control found is still reported.
    part.on_client = client.Contains(pt);
    part.local_px = pt;
    if (part.on_client && container) {
      if (Control* child = container->WindowlessChildAt(pt)) {
        // Makes the point relative to the child: with the child at left 40, top 10, a point of
        // (55, 18) becomes (15, 8).
        platform::Rect r = child->PixelRect();
        part.control = child;
        part.local_px = {pt.x - r.left, pt.y - r.top};
      }
    }
    return part;
  }
  return part;
}

// --- mouse -------------------------------------------------------------------

void Input::PostMouse(platform::Point screen, MouseAction action, std::int16_t button,
                      std::int16_t shift) {
  // The work copies the arguments but refers to this Input by pointer, so the Input must still
  // exist when the loop runs it.
  app_.loop().Post(
      [this, screen, action, button, shift] { DispatchMouse(screen, action, button, shift); });
}

void Input::DispatchMouse(platform::Point screen, MouseAction action, std::int16_t button,
                          std::int16_t shift) {
  if (!app_.UserMode() && !app_.modal().Top()) return;  // in design mode, only a modal takes input
  if (ModalSession* top = app_.modal().Top()) {
    platform::HWND modal = top->Window();
    platform::HWND under = platform::WindowFromPoint(screen, platform::HitTestFilter::kEnabledOnly);
    // A modal window that is not one of the application's forms is taken to be a message box.
    // Moves and releases reach it even from outside its window, so that a button pressed and then
    // dragged off is let go; only a press outside is dropped.
    if (!IsFormWindow(modal)) {
      // A message box: it handles its own mouse input.
      if (IsWithin(under, modal) || action != MouseAction::kDown)
        top->HandleMouse(action, ClientPoint(modal, screen));
      return;
    }
    // During a capture the input passes even outside the modal form, so the part that took the
    // press still gets its moves and its release.
    if (!captured_ && !IsWithin(under, modal)) return;
  }

  Part part = PartAt(screen);
  Target under{platform::Ref<Form>(part.form), ControlRef(part.control)};
  // Read before any handler runs, so the time this event's handlers take does not count towards
  // the double-click interval.
  std::int64_t now = app_.loop().NowMs();
  MouseEvent e;
  e.shift = shift;

  switch (action) {
    case MouseAction::kDown: {
      buttons_ = static_cast<std::int16_t>(buttons_ | button);
      if (!captured_) {
        // A press on a form's frame or the bare desktop takes no capture, so its button is struck
        // from the held ones again. A press on a control's own frame does go on, because
        // part.control is set there.
        if (!part.on_client && !part.control) {
          if (part.form) app_.Activate(*part.form);  // a press on the frame
          buttons_ = static_cast<std::int16_t>(buttons_ & ~button);
          return;
        }
        captured_ = true;
        capture_ = under;
      }
      // A copy, because the activation, focus and mouse handlers run below can change capture_.
      // When another button is already held this is the part that took the first press, not the
      // one under the pointer.
      Target t = capture_;
      if (!t.form) return;
      if (app_.ActiveForm() != t.form.get()) app_.Activate(*t.form);
      // The form is activated first, then the focus moves, and only then does the part see kDown.
      if (Control* candidate = FocusCandidate(t.control.get()); candidate && candidate->CanFocus())
        app_.focus().MoveTo(*candidate);
      e.action = MouseAction::kDown;
      e.button = button;
      if (button == kLeftButton) {
        // Measured from press to press, not from the click: with an interval of 500 ms and a first
        // press at 1000, a press at 1400 on the same part is a double, one at 1600 is not.
        bool is_double = last_click_valid_ && last_click_ == t &&
                         now - last_click_press_ms_ <= app_.DoubleClickMs();
        press_ms_ = now;
        pressing_double_ = is_double;
        // Uses up the earlier click. As the release after a double makes no kClick either, a third
        // quick press counts as a single one again.
        last_click_valid_ = false;
        Deliver(t, e, screen);
        if (is_double) {
          e.action = MouseAction::kDblClick;
          Deliver(t, e, screen);
        }
      } else {
        Deliver(t, e, screen);
      }
      return;
    }
    case MouseAction::kMove: {
      e.action = MouseAction::kMove;
      e.button = buttons_;
      Deliver(captured_ ? capture_ : under, e, screen);
      return;
    }
    case MouseAction::kUp: {
      // Copied before the capture is dropped, so the part that took the press gets kUp wherever
      // the pointer is now.
      Target t = captured_ ? capture_ : under;
      buttons_ = static_cast<std::int16_t>(buttons_ & ~button);
      // The capture ends before anything is delivered. A Click handler that opens a modal form
      // would otherwise run it with captured_ still set, and input outside that form would pass
      // the check above.
      if (buttons_ == 0) {
        captured_ = false;
        capture_ = {};
      }
      e.action = MouseAction::kUp;
      e.button = button;
      Deliver(t, e, screen);
      if (button == kLeftButton) {
        // A release over another part, or the one ending a double-click, makes no kClick and
        // leaves no click for a later press to pair with.
        if (!pressing_double_ && t.form && under == t) {
          e.action = MouseAction::kClick;
          Deliver(t, e, screen);
          last_click_valid_ = true;
          last_click_ = t;
          last_click_press_ms_ = press_ms_;
        }
        pressing_double_ = false;
      }
      return;
    }
    case MouseAction::kDblClick:
    case MouseAction::kClick:
      return;  // synthesised here, never posted
  }
}

// The event comes by value, so what a handler changes in it during kDown does not carry over into
// the kDblClick sent next.
void Input::Deliver(const Target& target, MouseEvent e, platform::Point screen) {
  if (!target.form) return;
  Control* c = target.control.get();
  platform::Point pt;
  if (!c) {
    pt = ClientPoint(target.form->hWnd(), screen);
  } else if (c->IsWindowed()) {
    pt = ClientPoint(c->hWnd(), screen);
  } else {
    if (!c->ContainerOf()) return;  // gone meanwhile
    pt = ClientPoint(c->ContainerOf()->ClientWindow(), screen);
    platform::Rect r = c->PixelRect();
    pt = {pt.x - r.left, pt.y - r.top};
  }
  // Handlers get twips, not pixels: at 15 twips per pixel, a point 10 pixels in arrives as 150.
  int tpp = target.form->TwipsPerPixelX();
  // In 64 bits: a point far off the screen (a captured drag) times the twips
  // per pixel leaves the int range.
  e.x = static_cast<float>(std::int64_t{pt.x} * tpp);
  e.y = static_cast<float>(std::int64_t{pt.y} * tpp);
  if (c) {
    // Covers a windowed control that lost its container after it was captured; the windowless case
    // has returned above.
    if (c->ContainerOf()) c->HandleMouse(e);
  } else {
    target.form->HandleMouse(e);
  }
}

bool Input::IsFormWindow(platform::HWND hwnd) const {
  for (const auto& form : app_.Forms()) {
    if (form->hWnd() == hwnd) return true;
  }
  return false;
}

// --- keys ----------------------------------------------------------------------

void Input::PostKey(std::int16_t key_code, std::int16_t shift, std::int16_t ch) {
  // Each action is a separate piece of work and looks up the focus when it runs, so kUp can reach
  // a different control than kDown did.
  PostKeyAction(KeyAction::kDown, key_code, shift, 0);
  if (ch != 0) PostKeyAction(KeyAction::kPress, key_code, shift, ch);
  PostKeyAction(KeyAction::kUp, key_code, shift, 0);
}

void Input::PostKeyAction(KeyAction action, std::int16_t key_code, std::int16_t shift,
                          std::int16_t ch) {
  app_.loop().Post(
      [this, action, key_code, shift, ch] { DispatchKey(action, key_code, shift, ch); });
}

// Presses the first visible and enabled button that qualifies, in the order of Controls(). False
// means there was none, and the key then goes on to the focused control.
bool Input::PressButtonWhere(Form& form, bool default_button) {
  for (const ObjectRef& object : form.Controls()) {
    Control* c = Form::ControlOf(object.get());
    if (!c || !c->Visible() || !c->Enabled()) continue;
    if (default_button ? c->IsDefaultButton() : c->IsCancelButton()) {
      // Keeps the control alive while its handlers run, as they may remove it from the form.
      ControlRef keep(c);
      c->Press();
      return true;
    }
  }
  return false;
}

void Input::DispatchKey(KeyAction action, std::int16_t key_code, std::int16_t shift,
                        std::int16_t ch) {
  if (!app_.UserMode() && !app_.modal().Top()) return;  // in design mode, only a modal takes input
  KeyEvent e;
  e.action = action;
  e.key_code = key_code;
  e.key_ascii = ch;
  e.shift = shift;
  if (ModalSession* top = app_.modal().Top(); top && !IsFormWindow(top->Window())) {
    top->HandleKey(e);
    return;
  }
  platform::Ref<Form> form(app_.ActiveForm());
  if (!form) return;

  // A key the form handled on its way down is not seen by the control.
  if (swallowed_key_ != 0 && action != KeyAction::kDown) {
    // Only the release ends the swallowing; a kPress in between is dropped but leaves the key
    // marked.
    if (action == KeyAction::kUp && key_code == swallowed_key_) swallowed_key_ = 0;
    return;
  }
  if (action == KeyAction::kDown) {
    // Shift does not count here: Shift+Tab must get through to move backwards. With Ctrl or Alt
    // held, the key goes to the focused control.
    bool plain = (shift & (kCtrlMask | kAltMask)) == 0;
    bool handled = false;
    if (key_code == vk::kTab && plain) {
      app_.focus().Next(*form, (shift & kShiftMask) != 0);
      handled = true;
    } else if (key_code == vk::kReturn && plain) {
      // Unlike Tab, which is handled in every case, Enter and Escape are swallowed only when a
      // button was pressed.
      handled = PressButtonWhere(*form, true);
    } else if (key_code == vk::kEscape && plain) {
      handled = PressButtonWhere(*form, false);
    }
    if (handled) {
      swallowed_key_ = key_code;
      return;
    }
  }
  ControlRef focused(app_.focus().Focused(*form));
  if (focused) {
    focused->HandleKey(e);
  } else {
    form->HandleKey(e);
  }
}

// --- the pointer shown -----------------------------------------------------------

int Input::PointerAt(platform::Point screen) const {
  Part part = PartAt(screen);
  if (captured_ && capture_.control) return capture_.control->MousePointerAt(part.local_px);
  if (part.control) return part.control->MousePointerAt(part.local_px);
  return 0;
}

}  // namespace vitrelle::host
