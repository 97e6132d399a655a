// A control sited in a container. The control keeps its geometry in twips;
// its window (if any) and its damage follow from the container's twips-to-
// pixels conversion. Every state change that can take the focus away from the
// control (hiding, disabling, unsiting) is reported to the form, which moves
// the focus on.
#include "host/forms/Control.h"

#include <utility>

#include "host/forms/Application.h"
#include "host/forms/Container.h"
#include "host/forms/Focus.h"
#include "host/forms/Form.h"
#include "host/forms/TabOrder.h"
#include "host/runtime/HostError.h"
#include "platform/Desktop.h"
#include "platform/Window.h"

namespace vitrelle::host {

namespace {

// Window calls are only safe while the desktop that made the window lives.
bool DesktopAlive() { return platform::Desktop::CurrentOrNull() != nullptr; }

}  // namespace

// Unsite sets hwnd_ back to 0, so a window is destroyed here only when the control goes without
// having been unsited. Once the desktop is gone the handle is left alone.
Control::~Control() {
  if (hwnd_ != 0 && DesktopAlive()) platform::DestroyWindow(hwnd_);
}

// Null until the control is sited and again after Unsite, so the setters below can run on an
// unsited control and simply have no form to tell.
Form* Control::FormOf() const { return container_ ? container_->FormOf() : nullptr; }

// The new name is in place before the form is told. The form gets the pair the control had until
// now, the old name with the unchanged index, and can read the new name from the control itself.
void Control::SetName(std::string name) {
  const std::string old = std::exchange(name_, std::move(name));
  if (Form* form = FormOf()) form->ControlRenamed(*this, old, index_);
}

void Control::SetIndex(std::optional<int> index) {
  const std::optional<int> old = std::exchange(index_, index);
  if (Form* form = FormOf()) form->ControlRenamed(*this, name_, old);
}

// Position and size are rounded separately, so edges that meet in twips may not meet in pixels. At
// 15 twips per pixel, Left 20 and Width 20 give pixel 1 and width 1, ending at 2, while a
// neighbour with Left 40 starts at 3.
platform::Rect Control::PixelRect() const {
  if (!container_) return {};
  return platform::Rect::FromXYWH(
      container_->TwipsToPixelsX(left_), container_->TwipsToPixelsY(top_),
      container_->TwipsToPixelsX(width_), container_->TwipsToPixelsY(height_));
}

// SetLeft, SetTop, SetWidth and SetHeight all come through here, so an override of Move sees them
// too. A negative size raises before anything changes, and an unchanged rectangle returns without
// a repaint.
void Control::Move(int left, int top, int width, int height) {
  if (width < 0 || height < 0) Raise(kErrInvalidPropertyValue);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // Invalidate works from the current fields, so this must come before they are assigned; later,
  // the old area would keep a stale picture.
  if (!IsWindowed()) Invalidate();  // the old area
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (IsWindowed()) {
    platform::Rect r = PixelRect();
    platform::MoveWindow(hwnd_, r.left, r.top, r.Width(), r.Height(), platform::TRUE);
  } else {
    Invalidate();  // the new area
  }
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (IsWindowed()) {
    platform::ShowWindow(hwnd_, visible ? platform::SW_SHOW : platform::SW_HIDE);
  } else {
    // A windowless control's area is its container's to repaint.
    if (container_ && container_->ClientWindow() != 0) {
      platform::Rect r = PixelRect();
      platform::InvalidateRect(container_->ClientWindow(), &r, platform::TRUE);
    }
  }
  // Told last, when the flag and the window already agree, so that CanFocus gives the new answer
  // if the form asks.
  if (Form* form = FormOf()) form->ControlStateChanged(*this);
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (IsWindowed()) platform::EnableWindow(hwnd_, enabled ? platform::TRUE : platform::FALSE);
  if (HasLook()) Invalidate();  // the disabled look differs
  if (Form* form = FormOf()) form->ControlStateChanged(*this);
}

void Control::SetTabIndex(int v) {
  if (v < 0 || v > kMaxTabIndex) Raise(kErrInvalidPropertyValue);
  if (v == tab_index_) return;
  tab_index_ = v;
  TabOrder::Changed();
}

void Control::SetTabStop(bool v) {
  if (v == tab_stop_) return;
  tab_stop_ = v;
  TabOrder::Changed();
}

// TabStop plays no part: a control the Tab key skips can still take the focus through SetFocus. A
// windowless control never can, unless its class overrides this.
bool Control::CanFocus() const {
  if (!IsWindowed() || !visible_ || !enabled_ || !container_) return false;
  return container_->ContainerVisible() && container_->ContainerEnabled();
}

void Control::SetFocus() {
  Form* form = FormOf();
  if (!form || !CanFocus()) Raise(kErrCantMoveFocus);
  form->App().focus().MoveTo(*this);
}

bool Control::HasFocus() const {
  Form* form = FormOf();
  return form && form->App().focus().Focused(*form) == this;
}

bool Control::HitTest(platform::Point container_px) const {
  return PixelRect().Contains(container_px);
}

// The container owns the child through the reference added here, while container_ is a plain
// pointer back that keeps nothing alive. It is set before AddChild, so the control already knows
// its container when it joins the list.
void Control::Site(Container* container) {
  if (container_) Raise(kErrInvalidProcedureCall, "Control is already sited");
  if (!container) Raise(kErrObjectVariableNotSet);
  container_ = container;
  container->AddChild(ControlRef(this));
}

// The walk ends at the first container that is not a control, which is the form, so the form
// itself is not held. For a control in a PictureBox in a Frame on a form, three references are
// taken.
Control::KeptChain Control::KeepWithContainers() {
  KeptChain kept;
  kept.emplace_back(this);
  for (Container* c = container_; c;) {
    Control* control = c->AsControl();
    if (!control) break;
    kept.emplace_back(control);
    c = control->ContainerOf();
  }
  return kept;
}

// The handlers are looked up before any reference is taken, so an event nobody handles costs only
// the lookup. When the chain is let go on return, this control may be destroyed, so nothing that
// touches it may follow the call.
void Control::RaiseEvent(std::string_view event, EventArgs& args) {
  if (!container_) return;
  const HandlerIds ids = HandlersOf(event);
  if (ids.empty()) return;  // nothing runs, so nothing to hold
  const KeptChain keep = KeepWithContainers();
  RunHandlers(event, args, ids);
}

// A second call does nothing. The form is told first, while container_ and the window are still
// there, because FormOf and PixelRect both work through container_.
void Control::Unsite() {
  if (!container_) return;
  ControlRef keep(this);  // the container holds the last reference, maybe
  Form* form = FormOf();
  if (form) form->ControlUnsiting(*this);
  if (hwnd_ != 0) {
    platform::DestroyWindow(hwnd_);  // damages the area it covered
    hwnd_ = 0;
    TabOrder::Changed();
  } else if (container_->ClientWindow() != 0) {
    platform::Rect r = PixelRect();
    platform::InvalidateRect(container_->ClientWindow(), &r, platform::TRUE);
  }
  // The pointer is cleared before the container drops its reference, so the control already counts
  // as unsited by then; the local copy is what still reaches the container.
  Container* container = container_;
  container_ = nullptr;
  container->RemoveChild(this);
}

// Geometry, visibility, enabled state and name set before there was a window take effect here,
// copied into the description. If creation fails, hwnd_ stays 0 and the control remains sited.
void Control::CreateWindowFor(platform::Painter painter, bool opaque) {
  if (!container_) Raise(kErrInvalidProcedureCall, "Control is not sited");
  if (hwnd_ != 0) Raise(kErrInvalidProcedureCall, "Control already has a window");
  platform::WindowDesc desc;
  desc.parent = container_->ClientWindow();
  desc.rect = PixelRect();
  desc.visible = visible_;
  desc.enabled = enabled_;
  desc.title = name_;
  desc.painter = std::move(painter);
  desc.opaque = opaque;
  hwnd_ = platform::CreateDesktopWindow(desc);
  if (hwnd_ == 0) Raise(kErrOutOfMemory, "Cannot create the window of " + name_);
  TabOrder::Changed();  // the order steps over the stops without a window
  container_->ChildWindowMade();
}

// With neither a window nor a container window there is nothing to damage, so callers need not
// check whether the control is sited.
void Control::Invalidate() {
  if (hwnd_ != 0) {
    platform::InvalidateRect(hwnd_, nullptr, platform::TRUE);
  } else if (container_ && container_->ClientWindow() != 0) {
    platform::Rect r = PixelRect();
    platform::InvalidateRect(container_->ClientWindow(), &r, platform::TRUE);
  }
}

// --- the members every intrinsic control shares ----------------------------

namespace {

// The cast is unchecked, so members built with these helpers belong only in tables of classes
// derived from Control.
Control& Self(Object& o) { return static_cast<Control&>(o); }

int TwipsFrom(const Variant& v) { return NarrowToLong(RoundHalfEven(v.ToDouble())); }

// Scripts see a Single, but whole twips are stored: 100.5 written to Left is rounded half to even
// and reads back as 100. The float is exact up to 16,777,216.
Member IntProperty(std::string name, int (Control::*get)() const, void (Control::*set)(int)) {
  Member m;
  m.name = std::move(name);
  m.type = SingleType();
  m.get = [get](Object& o) { return Variant::Single(static_cast<float>((Self(o).*get)())); };
  m.put = [set](Object& o, const Variant& v) { (Self(o).*set)(TwipsFrom(v)); };
  return m;
}

Member BoolProperty(std::string name, bool (Control::*get)() const,
                    std::function<void(Control&, bool)> set) {
  Member m;
  m.name = std::move(name);
  m.type = BooleanType();
  m.get = [get](Object& o) { return Variant::Boolean((Self(o).*get)()); };
  m.put = [set](Object& o, const Variant& v) { set(Self(o), v.ToBool()); };
  return m;
}

Member ReadOnly(std::string name, TypeRef type, std::function<Variant(Control&)> get) {
  Member m;
  m.name = std::move(name);
  m.type = std::move(type);
  m.flags = kFlagReadOnly;
  m.get = [get](Object& o) { return get(Self(o)); };
  return m;
}

Member Method(std::string name, std::function<void(Control&, std::vector<Variant>&)> call) {
  Member m;
  m.name = std::move(name);
  m.kind = MemberKind::kMethod;
  m.call = [call](Object& o, std::vector<Variant>& args) {
    call(Self(o), args);
    return Variant();
  };
  return m;
}

MemberTable MakeCommonMembers() {
  MemberTable t("Control");
  Member name =
      ReadOnly("Name", StringType(), [](Control& c) { return Variant::String(c.Name()); });
  t.Add(std::move(name));
  // Having no index differs from index 0: the test is on the optional, so 0 is returned as a valid
  // index and only a control without one raises.
  t.Add(ReadOnly("Index", IntegerType(), [](Control& c) {
    if (!c.Index()) Raise(kErrObjectNotAnArray);
    return Variant::Integer(NarrowToInteger(static_cast<std::int64_t>(*c.Index())));
  }));
  t.Add(IntProperty("Left", &Control::Left, &Control::SetLeft));
  t.Add(IntProperty("Top", &Control::Top, &Control::SetTop));
  t.Add(IntProperty("Width", &Control::Width, &Control::SetWidth));
  t.Add(IntProperty("Height", &Control::Height, &Control::SetHeight));
  t.Add(BoolProperty("Visible", &Control::Visible, [](Control& c, bool v) { c.SetVisible(v); }));
  t.Add(BoolProperty("Enabled", &Control::Enabled, [](Control& c, bool v) { c.SetEnabled(v); }));
  Member tab_index;
  tab_index.name = "TabIndex";
  tab_index.type = IntegerType();
  tab_index.get = [](Object& o) {
    // The cast loses nothing, because SetTabIndex keeps the value between 0 and 32767.
    return Variant::Integer(static_cast<std::int16_t>(Self(o).TabIndex()));
  };
  tab_index.put = [](Object& o, const Variant& v) { Self(o).SetTabIndex(v.ToInteger()); };
  t.Add(std::move(tab_index));
  t.Add(BoolProperty("TabStop", &Control::TabStop, [](Control& c, bool v) { c.SetTabStop(v); }));
  t.Add(ReadOnly("Container", ObjectType(), [](Control& c) {
    Container* container = c.ContainerOf();
    return Variant::Object(ObjectRef(container ? container->ContainerObject() : nullptr));
  }));
  // Parent is the form however deep the control lies, while Container is the immediate holder. For
  // a control in a Frame, Container gives the Frame and Parent the form.
  t.Add(ReadOnly("Parent", ObjectType(),
                 [](Control& c) { return Variant::Object(ObjectRef(c.FormOf())); }));
  t.Add(ReadOnly("hWnd", LongType(),
                 [](Control& c) { return Variant::Long(static_cast<std::int32_t>(c.hWnd())); }));
  Member tag;
  tag.name = "Tag";
  tag.type = StringType();
  tag.get = [](Object& o) { return Variant::String(Self(o).Tag()); };
  tag.put = [](Object& o, const Variant& v) { Self(o).SetTag(v.ToString()); };
  t.Add(std::move(tag));
  t.Add(Method("SetFocus", [](Control& c, std::vector<Variant>&) { c.SetFocus(); }));
  Member move = Method("Move", [](Control& c, std::vector<Variant>& args) {
    if (args.empty() || args.size() > 4) Raise(kErrWrongNumberOfArguments);
    // An argument left out or empty keeps the current value: with 100, empty, 300, Left becomes
    // 100 and Width 300, while Top and Height stay. All four go into one Move call, so the control
    // is moved and repainted once.
    auto at = [&](size_t i, int current) {
      return i < args.size() && !args[i].IsEmpty() ? TwipsFrom(args[i]) : current;
    };
    c.Move(at(0, c.Left()), at(1, c.Top()), at(2, c.Width()), at(3, c.Height()));
  });
  for (const char* p : {"Left", "Top", "Width", "Height"}) {
    Param param;
    param.name = p;
    param.type = SingleType();
    // Left alone is required, matching the check above that refuses an empty argument list.
    param.optional = std::string_view(p) != "Left";
    move.params.push_back(std::move(param));
  }
  t.Add(std::move(move));
  return t;
}

}  // namespace

// Built on the first call and kept until the program ends, so tables that inherit it can hold the
// reference and do not depend on the order in which statics are initialised.
const MemberTable& Control::CommonMembers() {
  static const MemberTable table = MakeCommonMembers();
  return table;
}

}  // namespace vitrelle::host
