// A control sited in a container: a form, a user control's surface, or a
// container control (Frame, PictureBox). Positions and sizes are twips in the
// container's coordinates.
//
// Windowed controls (check box, command button, picture box, text box, option
// button, frame, user controls) own a child window of their container's
// window. Windowless controls (label, line, shape, image) have no window:
// their container paints them over its own background, in z-order, and
// hit-tests them for mouse input.
//
// Every input event reaches a control through one path: Input finds the
// window under the pointer, the window's control (or, for a surface, the
// windowless child under the point) gets HandleMouse / HandleKey, which
// update the control's state and raise its events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/runtime/Object.h"
#include "host/runtime/SmallList.h"
#include "platform/Types.h"
#include "platform/Window.h"

namespace vitrelle::platform {
struct LineDraw;
}

namespace vitrelle::host {

class Container;
class Form;
class UserControl;

// Mouse buttons and shift state as the host's events report them.
enum MouseButton : std::int16_t { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftState : std::int16_t { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

// Input synthesises Click (a left press and release on the same part) and
// DblClick (a second left press within the interval on the same part after a
// click). The order a control sees for a double click is: kDown, kUp, kClick,
// kDown, kDblClick, kUp.
enum class MouseAction { kDown, kMove, kUp, kDblClick, kClick };
struct MouseEvent {
  MouseAction action = MouseAction::kMove;
  std::int16_t button = 0;  // the button that changed (down/up), or the held buttons (move)
  std::int16_t shift = 0;
  float x = 0;  // twips, in the receiving control's own coordinates
  float y = 0;
};

enum class KeyAction { kDown, kPress, kUp };
struct KeyEvent {
  KeyAction action = KeyAction::kDown;
  std::int16_t key_code = 0;   // virtual key code for down/up
  std::int16_t key_ascii = 0;  // character for press
  std::int16_t shift = 0;
};

class Control : public Object {
 public:
  // Identity in the container.
  // A listed control that changes its name or index is found by the new
  // one at once (the form keeps its controls by name and index).
  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  std::optional<int> Index() const { return index_; }
  void SetIndex(std::optional<int> index);
  Container* ContainerOf() const { return container_; }
  Form* FormOf() const;

  // Geometry (twips). Moving or sizing updates the window and damages what
  // changed.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  virtual void Move(int left, int top, int width, int height);
  void SetLeft(int v) { Move(v, top_, width_, height_); }
  void SetTop(int v) { Move(left_, v, width_, height_); }
  void SetWidth(int v) { Move(left_, top_, v, height_); }
  void SetHeight(int v) { Move(left_, top_, width_, v); }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  // TabIndex runs from 0 to kMaxTabIndex (one for each control of a form).
  static constexpr int kMaxTabIndex = 32767;
  int TabIndex() const { return tab_index_; }
  void SetTabIndex(int v);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool v);

  // The control's own window, or 0 for a windowless control.
  platform::HWND hWnd() const { return hwnd_; }
  bool IsWindowed() const { return hwnd_ != 0; }
  // Pixel rectangle in the container's client area.
  platform::Rect PixelRect() const;

  // The control as a user control, or null: what dynamic_cast would give,
  // asked on every focus move and event without a search of the type.
  virtual UserControl* AsUserControl() { return nullptr; }

  // Focus: whether the control can take the focus now (windowed, visible,
  // enabled, and its chain of containers visible and enabled).
  virtual bool CanFocus() const;
  virtual void SetFocus();  // raises 5 when CanFocus() is false
  bool HasFocus() const;

  // Input, from Input. Windowless controls get mouse input from their container.
  // HandleMouse gets every action, kClick and kDblClick included; the control
  // raises its own mouse and key events (MouseDown, Click, KeyPress, ...).
  virtual void HandleMouse(MouseEvent& e) {}
  virtual void HandleKey(KeyEvent& e) {}
  // Focus changes, from Focus: the control updates its state and look only.
  // Focus itself raises the "GotFocus" / "LostFocus" events on the control's
  // object (the extender, for a user control) right after calling these.
  virtual void HandleGotFocus() {}
  virtual void HandleLostFocus() {}
  // Command buttons: Enter on a form presses the button whose IsDefaultButton
  // is true, Escape the one whose IsCancelButton is true; Press runs the
  // button's click (its look and its Click event).
  virtual bool IsDefaultButton() const { return false; }
  virtual bool IsCancelButton() const { return false; }
  virtual void Press() {}
  // Sets what a control placed new on a form starts with (a caption or text
  // equal to its Name, for the controls that have one). Whoever places a new
  // control calls it after naming it; controls loaded from saved properties
  // skip it. A user control starts new through InitProperties instead.
  virtual void InitNew() {}
  // Mouse pointer shown over the control (the host's mouse-pointer values).
  virtual int MousePointerAt(platform::Point client_px) const { return 0; }

  // Windowless controls paint through this, called by their container's
  // painter with the container's client DC (pixels).
  virtual void PaintWindowless(platform::HDC hdc) {}
  // Whether the control shows anything: a change of its enabled state
  // repaints its area only when it does.
  virtual bool HasLook() const { return true; }
  // A windowless control whose paint is one straight line and nothing else
  // fills in that line (container pixels) and returns true; its paint is
  // then DrawLines of it, and the container draws a run of such controls
  // on one opening of its DC. Any other control returns false.
  virtual bool PaintsAsLine(platform::LineDraw* line) const { return false; }
  // Windowless controls: whether their paint writes every pixel of the
  // rectangle (container pixels) opaquely, whatever lies beneath, so that
  // what the container draws there first does not show. False unless the
  // control knows it does.
  virtual bool PaintsOver(const platform::Rect& container_px) const { return false; }
  // Windowless controls: whether a container-client pixel point hits them.
  virtual bool HitTest(platform::Point container_px) const;

  // Whether controls of the form can be placed inside this one: true for the
  // container controls (Frame, PictureBox) and for a user control made to
  // hold them; false for every other control, also for a user control that
  // is the Container of its own constituents. Form::AddControl refuses to
  // place a control inside one that says false.
  virtual bool HoldsControls() const { return false; }

  // Sites the control: attaches it to the container (Container::AddChild),
  // then windowed controls create their window (override Site, call
  // Control::Site first, then CreateWindowFor). A control is sited once.
  // Controls placed on a form go through Form::AddControl, which sites them
  // and lists them in the form's Controls; constituents of a user control are
  // sited by the user control directly (Site(this)) and are not listed.
  virtual void Site(Container* container);
  // Destroys the window, damages the area, and detaches the control from its
  // container (the container drops its reference).
  virtual void Unsite();

  // Raising an event keeps the control, and every control containing it,
  // alive until the handlers have run: a user control's handler of its
  // constituent's event (a click on its caption, its glyph's focus, its
  // timer's tick) goes on after a handler of its own events has unloaded it
  // or its form. A control that has left its container (unloaded) raises
  // nothing: whoever handled its events has let it go; one unloaded by a
  // handler gives the event to no handler after that one.
  using Object::RaiseEvent;
  void RaiseEvent(std::string_view event, EventArgs& args) override;
  bool RaisesEvents() const override { return container_ != nullptr; }

  // The members every intrinsic control shares (Name, Index, Left, Top,
  // Width, Height, Visible, Enabled, TabIndex, TabStop, Container, Parent,
  // hWnd, SetFocus, Move, Tag); intrinsic control tables Inherit() it.
  static const MemberTable& CommonMembers();
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

 protected:
  Control() = default;
  ~Control() override;

  // Windowed controls call this from Site to create their window with the
  // given painter; the window is a child of the container's client window.
  // An opaque painter writes every pixel of the client area (see
  // platform::WindowDesc::opaque).
  void CreateWindowFor(platform::Painter painter, bool opaque = false);
  // Damages the control's area for repaint (windowed: its window; windowless:
  // its rectangle on the container).
  void Invalidate();
  // The control and every control containing it, held (in place for the
  // usual depths).
  using KeptChain = SmallList<platform::Ref<Control>, 4>;
  KeptChain KeepWithContainers();

  std::string name_;
  std::optional<int> index_;
  Container* container_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  int tab_index_ = 0;
  bool tab_stop_ = true;
  platform::HWND hwnd_ = 0;
  std::string tag_;

 private:
  friend class Form;
  friend class TabOrder;
  // The form that lists the control (Form::IsFormControl), kept by the form.
  const Form* listed_on_ = nullptr;
  // The control's place in the tab order made last with it among its stops:
  // which making of an order (TabOrder's count, 0 for none) and the place.
  std::uint64_t tab_order_made_ = 0;
  int tab_place_ = -1;
};

using ControlRef = platform::Ref<Control>;

}  // namespace vitrelle::host
