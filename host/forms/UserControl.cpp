// The user control: its surface (state, painting, lines), its place in the
// focus rules, and the routing of surface input to the entry points.
//
// The surface's lines are a list in drawing order, kept in twips so that they
// follow the screen's resolution; they are drawn over the Picture and under
// the windowless constituents.
#include "host/forms/UserControl.h"

#include <cmath>

#include "host/forms/Ambient.h"
#include "host/forms/Application.h"
#include "host/forms/ControlCollection.h"
#include "host/forms/Extender.h"
#include "host/forms/Form.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Picture.h"
#include "platform/SystemColors.h"
#include "platform/Window.h"

namespace vitrelle::host {

namespace {

// Twips in one unit of ScaleX / ScaleY.
double TwipsPerUnit(ScaleUnit unit, int twips_per_pixel) {
  switch (unit) {
    case ScaleUnit::kTwips:
      return 1.0;
    case ScaleUnit::kPoints:
      return 20.0;
    case ScaleUnit::kPixels:
      return twips_per_pixel;
    case ScaleUnit::kHimetric:
      // An inch is 1440 twips or 2540 himetric units, so one himetric unit is about 0.567 twips.
      return 1440.0 / 2540.0;
  }
  // Reached only by a value cast to ScaleUnit that is none of the cases above.
  Raise(kErrInvalidProcedureCall);
}

bool ValidPointer(std::int16_t v) { return (v >= 0 && v <= 15) || v == 99; }

}  // namespace

UserControl::UserControl()
    : font_(StdFont::Create()),
      ambient_(platform::Ref<host::Ambient>::Adopt(new host::Ambient(*this))),
      controls_(platform::Ref<ControlCollection>::Adopt(new ControlCollection(*this))) {}

UserControl::~UserControl() {
  // Controls() hands out counted references, so the collection can outlive the control it was
  // built on. Both helpers are detached while the control still exists.
  ambient_->Detach();
  controls_->Detach();
}

platform::Ref<ControlCollection> UserControl::Controls() const { return controls_; }

// --- surface properties ------------------------------------------------------

void UserControl::SetBackColor(platform::OLE_COLOR color) {
  // Tested before the store, so a colour that does not resolve raises and leaves the old one in
  // place.
  if (!platform::Desktop::Current().colors().Resolve(color)) Raise(kErrInvalidPropertyValue);
  back_color_ = color;
  Invalidate();
}

void UserControl::SetForeColor(platform::OLE_COLOR color) {
  if (!platform::Desktop::Current().colors().Resolve(color)) Raise(kErrInvalidPropertyValue);
  fore_color_ = color;
  Invalidate();
}

void UserControl::SetAppearance(std::int16_t appearance) {
  if (appearance != 0 && appearance != 1) Raise(kErrInvalidPropertyValue);
  appearance_ = appearance;
  Invalidate();
}

platform::Ref<StdFont> UserControl::Font() const { return font_; }

void UserControl::SetFont(platform::Ref<StdFont> font) {
  // Null is refused here, whereas SetPicture takes it to mean no picture.
  if (!font) Raise(kErrInvalidPropertyValue);
  font_ = std::move(font);
  Invalidate();
}

platform::Ref<StdPicture> UserControl::Picture() const { return picture_; }

void UserControl::SetPicture(platform::Ref<StdPicture> picture) {
  picture_ = std::move(picture);
  Invalidate();
}

void UserControl::SetBackStyle(std::int16_t style) {
  if (style != 0 && style != 1) Raise(kErrInvalidPropertyValue);
  // Nothing is invalidated, since PaintSurface does not read this setting.
  back_style_ = style;
}

void UserControl::SetMousePointer(std::int16_t pointer) {
  if (!ValidPointer(pointer)) Raise(kErrInvalidPropertyValue);
  mouse_pointer_ = pointer;
}

platform::Ref<StdPicture> UserControl::MouseIcon() const { return mouse_icon_; }

void UserControl::SetMouseIcon(platform::Ref<StdPicture> icon) { mouse_icon_ = std::move(icon); }

platform::COLORREF UserControl::ResolveColor(platform::OLE_COLOR color) const {
  // Line stores its colour unchecked, so one that does not resolve is drawn in black rather than
  // raising in the middle of a paint.
  return platform::Desktop::Current().colors().Resolve(color).value_or(platform::RGB(0, 0, 0));
}

// --- scale -------------------------------------------------------------------

float UserControl::ScaleWidth() const {
  // Pixels times twips per pixel: a surface 100 pixels wide at 15 twips per pixel gives 1500.
  return static_cast<float>(PixelRect().Width() * TwipsPerPixelX());
}

float UserControl::ScaleHeight() const {
  return static_cast<float>(PixelRect().Height() * TwipsPerPixelY());
}

double UserControl::ScaleX(double width, ScaleUnit from, ScaleUnit to) const {
  int tpp = TwipsPerPixelX();
  // Converts by way of twips: at 15 twips per pixel, 72 points are 72 * 20 = 1440 twips, and 1440
  // / 15 = 96 pixels. The result is not rounded.
  return width * TwipsPerUnit(from, tpp) / TwipsPerUnit(to, tpp);
}

double UserControl::ScaleY(double height, ScaleUnit from, ScaleUnit to) const {
  int tpp = TwipsPerPixelY();
  return height * TwipsPerUnit(from, tpp) / TwipsPerUnit(to, tpp);
}

// --- drawing -----------------------------------------------------------------

void UserControl::Line(float x1, float y1, float x2, float y2, platform::OLE_COLOR color) {
  LineSegment line{x1, y1, x2, y2, color};
  // A nonzero paint_dc_ means OnPaint is running. Storing the line then would make the list grow
  // with every paint, and the Invalidate below would ask for yet another one.
  if (paint_dc_ != 0) {
    DrawSegment(paint_dc_, line);
    return;
  }
  lines_.push_back(line);
  Invalidate();
}

void UserControl::Cls() {
  lines_.clear();
  Invalidate();
}

void UserControl::Refresh() {
  // Without a window there is nothing to repaint.
  if (!IsWindowed()) return;
  platform::InvalidateRect(hWnd(), nullptr, platform::TRUE);
  platform::UpdateWindow(hWnd());
}

// Each end point is rounded to the nearest pixel, a half going to the even one in the default
// rounding mode: at 15 twips per pixel, 22 twips (1.47) land on pixel 1 and 23 (1.53) on pixel 2.
void UserControl::DrawSegment(platform::HDC hdc, const LineSegment& line) const {
  auto px = [this](float twips) {
    return static_cast<int>(std::nearbyint(twips / TwipsPerPixelX()));
  };
  auto py = [this](float twips) {
    return static_cast<int>(std::nearbyint(twips / TwipsPerPixelY()));
  };
  platform::DrawLine(hdc, px(line.x1), py(line.y1), px(line.x2), py(line.y2),
                     ResolveColor(line.color));
}

// The rectangle passed in is ignored: the client area is read from the window and painted whole,
// in back-to-front order.
void UserControl::PaintSurface(platform::HDC hdc, const platform::Rect&) {
  platform::Rect client;
  platform::GetClientRect(hWnd(), &client);
  // An opaque picture over the whole client area leaves nothing of the fill,
  // and nor does a windowless child painting one there.
  const bool covered =
      (picture_ && !picture_->IsEmpty() && picture_->picture()->Covers(0, 0, client)) ||
      AWindowlessChildPaintsOver(client);
  if (!covered) platform::FillSolidRect(hdc, client, ResolveColor(back_color_));
  if (picture_) picture_->Render(hdc, 0, 0);
  for (const LineSegment& line : lines_) DrawSegment(hdc, line);
  PaintWindowlessChildren(hdc);
  // Clears paint_dc_ on every way out, even when OnPaint throws. A handle left behind would send
  // later Line calls to a finished paint instead of the list.
  struct PaintScope {
    platform::HDC& dc;
    ~PaintScope() { dc = 0; }
  } scope{paint_dc_};
  // Set only now, so that PaintDC() is nonzero for OnPaint alone and not while the windowless
  // children paint.
  paint_dc_ = hdc;
  OnPaint();
}

bool UserControl::AWindowlessChildPaintsOver(const platform::Rect& client) const {
  // One child has to cover the whole area by itself; two that cover half each do not count, and
  // the fill is then painted.
  for (const ControlRef& c : children_) {
    if (!c->IsWindowed() && c->Visible() && c->PaintsOver(client)) return true;
  }
  return false;
}

// --- ambient, extender, notifications ----------------------------------------

host::Ambient& UserControl::Ambient() { return *ambient_; }

// extender_ is a plain pointer that holds no reference, so the Ref returned here is what keeps a
// newly made extender alive. A caller that wants it to last must hold on to it.
platform::Ref<host::Extender> UserControl::Extender() {
  if (extender_) return platform::Ref<host::Extender>(extender_);
  return platform::Ref<host::Extender>::Adopt(new host::Extender(*this));
}

void UserControl::PropertyChanged(std::string_view property) {
  // Recorded even when there is no form to mark as changed. The list grows until
  // ClearPropertyChanges is called.
  changes_.emplace_back(property);
  if (Form* form = FormOf()) {
    form->SetChanged(true);
    form->App().NotifyChange(Name(), std::string(property));
  }
}

void UserControl::RaiseEvent(std::string_view event, EventArgs& args) {
  if (!ContainerOf()) return;  // unloaded (see Control::RaiseEvent)
  // Nothing to hold when no handler hears it, on the extender or here (a
  // handler run meanwhile is one that heard it, so the test comes first).
  if (!(extender_ && extender_->HasHandlers(event)) && !HasHandlers(event)) return;
  // Handlers may unload this control or its containers, so the chain is held until both rounds of
  // handlers have run.
  const KeptChain keep = KeepWithContainers();
  if (extender_) {
    // A counted reference of its own, because a handler may release the extender while it is still
    // raising the event.
    platform::Ref<host::Extender> ext(extender_);
    ext->RaiseEvent(event, args);
  }
  // The same args go to both rounds, so handlers here see what the extender's handlers changed.
  Object::RaiseEvent(event, args);
}

// --- Control -----------------------------------------------------------------

void UserControl::Site(Container* container) {
  Control::Site(container);
  // The surface's paint begins with its fill (or a picture covering it).
  CreateWindowFor(
      [this](platform::HDC hdc, const platform::Rect& client) { PaintSurface(hdc, client); }, true);
  // Comes last because constituents sited from Initialize need the surface window to exist.
  Initialize();
}

void UserControl::Unsite() {
  // Works on a copy, since children_ may change as the children go. The last one placed is unsited
  // first, and the surface itself only after all of them.
  std::vector<ControlRef> children = children_;
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Unsite();
  Control::Unsite();
}

void UserControl::Move(int left, int top, int width, int height) {
  // Compared before Control::Move stores the new size. A move that keeps the size, or a write of
  // the same size, does not call OnResize.
  bool resized = width != Width() || height != Height();
  Control::Move(left, top, width, height);
  if (resized) OnResize();
}

bool UserControl::CanFocus() const {
  if (!Control::CanFocus()) return false;
  if (can_get_focus_) return true;
  return AConstituentCanFocus();
}

// A constituent goes before the surface: even with can_get_focus_ set, this is false as long as
// one of them can take the focus.
bool UserControl::SurfaceTakesFocus() const { return can_get_focus_ && !AConstituentCanFocus(); }

// Asked on every focus step: the children are walked in place, not copied.
bool UserControl::AConstituentCanFocus() const {
  const Form* form = FormOf();
  for (const ControlRef& c : children_) {
    // The form's own controls placed on this surface are passed over, so they do not make their
    // container focusable. Without a form, every child counts as a constituent.
    if ((!form || !form->IsFormControl(*c)) && c->CanFocus()) return true;
  }
  return false;
}

void UserControl::HandleMouse(MouseEvent& e) {
  switch (e.action) {
    // Clicks and double clicks are passed on without the event; every other action hands it over
    // by reference, so an override can change it.
    case MouseAction::kClick:
      OnSurfaceClick();
      break;
    case MouseAction::kDblClick:
      OnSurfaceDblClick();
      break;
    default:
      OnSurfaceMouse(e);
      break;
  }
}

void UserControl::HandleKey(KeyEvent& e) { OnSurfaceKey(e); }

// --- Container ---------------------------------------------------------------

Object* UserControl::ContainerObject() {
  // Once there is an extender it stands for this control, as it is the object the form sees.
  if (extender_) return extender_;
  return this;
}

MessageLoop& UserControl::Loop() {
  // The loop is found by asking up the chain of containers, so this works only between Site and
  // Unsite and raises otherwise.
  if (!ContainerOf()) Raise(kErrInvalidProcedureCall, "The control is not sited");
  return ContainerOf()->Loop();
}

bool UserControl::ContainerVisible() const {
  // Asks each container in turn up the chain, so one hidden level hides everything inside it. A
  // control that is not sited answers false.
  return Visible() && ContainerOf() && ContainerOf()->ContainerVisible();
}

bool UserControl::ContainerEnabled() const {
  return Enabled() && ContainerOf() && ContainerOf()->ContainerEnabled();
}

// The pointers returned hold no reference, so the list is good only while the children stay in
// place.
std::vector<Control*> UserControl::Constituents() const {
  Form* form = FormOf();
  std::vector<Control*> out;
  for (const ControlRef& c : children_) {
    if (!form || !form->IsFormControl(*c)) out.push_back(c.get());
  }
  return out;
}

}  // namespace vitrelle::host
