// The base class of the library's controls and of the private controls they
// use as constituents.
//
// A user control is a windowed Control (its window is the *surface*) and a
// Container of its constituents (and, for a container control, of the form's
// controls placed inside it). It is built in this order by whoever places it:
//   Site(container)      the surface window is created, then Initialize()
//                        runs, where the control creates its constituents
//                        (new X; x->Site(this); ...);
//   InitProperties()     for a control placed new, or
//   ReadProperties(bag)  for a control loaded from a form file;
//   Move(...)            the extender's position and size (Resize follows).
//
// The surface paints, back to front: the BackColor fill (left out where an
// opaque Picture, or a windowless child's opaque paint (Control::PaintsOver),
// covers the whole surface: it would not show), the Picture from
// the top left, the lines drawn with Line (in the order drawn), the windowless
// constituents in z-order, then OnPaint(). Windowed constituents are child
// windows over all of that. BackStyle is a stored setting only: the surface
// paints the same either way (the library's controls make their transparency
// by capture).
//
// Line outside OnPaint adds to the surface's persistent list of lines, so
// that later repaints draw it again, and damages the surface; Cls empties the
// list (the Picture stays). Line called from OnPaint draws at once on the
// paint's device context and is not kept.
//
// Width and Height writes resize the surface and call OnResize() before they
// return; a write from inside OnResize is handled the same way (re-entrant).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/forms/Container.h"
#include "host/forms/Control.h"
#include "platform/Types.h"

namespace vitrelle::host {

class Ambient;
class ControlCollection;
class Extender;
class PropertyBag;
class StdFont;
class StdPicture;

// Units of ScaleX / ScaleY.
enum class ScaleUnit { kTwips = 1, kPoints = 2, kPixels = 3, kHimetric = 8 };

class UserControl : public Control, public Container {
 public:
  // --- surface properties ----------------------------------------------------
  platform::OLE_COLOR BackColor() const { return back_color_; }
  void SetBackColor(platform::OLE_COLOR color);
  platform::OLE_COLOR ForeColor() const { return fore_color_; }
  void SetForeColor(platform::OLE_COLOR color);
  // 0 flat, 1 3-D; other values raise 380.
  std::int16_t Appearance() const { return appearance_; }
  void SetAppearance(std::int16_t appearance);
  // The surface's font, shared by reference (setting stores the same object).
  platform::Ref<StdFont> Font() const;
  void SetFont(platform::Ref<StdFont> font);
  bool FontTransparent() const { return font_transparent_; }
  void SetFontTransparent(bool v) { font_transparent_ = v; }
  platform::Ref<StdPicture> Picture() const;
  void SetPicture(platform::Ref<StdPicture> picture);  // null: no picture
  // 0 transparent, 1 opaque; other values raise 380.
  std::int16_t BackStyle() const { return back_style_; }
  void SetBackStyle(std::int16_t style);
  // The host's pointer values 0..15 and 99 (custom: MouseIcon); others raise 380.
  std::int16_t MousePointer() const { return mouse_pointer_; }
  void SetMousePointer(std::int16_t pointer);
  platform::Ref<StdPicture> MouseIcon() const;
  void SetMouseIcon(platform::Ref<StdPicture> icon);
  // Whether the surface itself can take the focus when no constituent can.
  bool CanGetFocus() const { return can_get_focus_; }
  void SetCanGetFocus(bool v) { can_get_focus_ = v; }

  // --- scale (twips; the surface's origin is 0, 0) ---------------------------
  float ScaleLeft() const { return 0; }
  float ScaleTop() const { return 0; }
  float ScaleWidth() const;   // the surface's client width in twips
  float ScaleHeight() const;  // the surface's client height in twips
  double ScaleX(double width, ScaleUnit from = ScaleUnit::kTwips,
                ScaleUnit to = ScaleUnit::kPixels) const;
  double ScaleY(double height, ScaleUnit from = ScaleUnit::kTwips,
                ScaleUnit to = ScaleUnit::kPixels) const;
  // The form (the Parent the control sees).
  Form* Parent() const { return Control::FormOf(); }
  // The form's controls placed on the surface (ControlCollection.h); the same
  // object on every read.
  platform::Ref<ControlCollection> Controls() const;

  // --- drawing -------------------------------------------------------------
  // A line in twips of the surface (end point excluded, one pixel wide).
  void Line(float x1, float y1, float x2, float y2, platform::OLE_COLOR color);
  void Cls();
  // Repaints the surface now (invalidate, then update).
  void Refresh();
  // Resolves an OLE_COLOR with the desktop's system colours.
  platform::COLORREF ResolveColor(platform::OLE_COLOR color) const;

  // --- ambient, extender, notifications ------------------------------------
  host::Ambient& Ambient();
  // The object the form sees for this control (made on first use).
  platform::Ref<host::Extender> Extender();
  // Whether an extender exists (the control was placed on a form).
  bool HasExtender() const { return extender_ != nullptr; }
  // Marks the form changed and records the notification.
  void PropertyChanged(std::string_view property);
  const std::vector<std::string>& PropertyChanges() const { return changes_; }
  void ClearPropertyChanges() { changes_.clear(); }
  // Runs the handlers connected on the extender (the form's code), then those
  // connected on the control itself (a containing user control's code),
  // before returning; by-reference changes come back in args.
  using Object::RaiseEvent;
  void RaiseEvent(std::string_view event, EventArgs& args) override;

  // --- entry points the control overrides ------------------------------------
  virtual void Initialize() {}
  virtual void InitProperties() {}
  virtual void ReadProperties(PropertyBag& bag) {}
  virtual void WriteProperties(PropertyBag& bag) {}
  virtual void Terminate() {}
  virtual void OnResize() {}
  // Called last in every paint of the surface; PaintDC() is the paint's DC.
  virtual void OnPaint() {}
  virtual void OnSurfaceGotFocus() {}
  virtual void OnSurfaceLostFocus() {}
  virtual void OnSurfaceClick() {}
  virtual void OnSurfaceDblClick() {}
  virtual void OnSurfaceMouse(MouseEvent& e) {}
  virtual void OnSurfaceKey(KeyEvent& e) {}
  // The focus entered (left) the control: the surface or a constituent.
  virtual void OnEnterFocus() {}
  virtual void OnExitFocus() {}
  // The paint DC while OnPaint runs, 0 otherwise.
  platform::HDC PaintDC() const { return paint_dc_; }

  // --- Control -------------------------------------------------------------
  void Site(Container* container) override;
  void Unsite() override;
  void Move(int left, int top, int width, int height) override;
  // A user control can take the focus when it is visible and enabled in
  // visible, enabled containers, and one of its constituents can take it or
  // the surface can (CanGetFocus).
  bool CanFocus() const override;
  UserControl* AsUserControl() override { return this; }
  // Whether the surface itself would take the focus (no constituent can).
  bool SurfaceTakesFocus() const;
  void HandleMouse(MouseEvent& e) override;
  void HandleKey(KeyEvent& e) override;
  void HandleGotFocus() override { OnSurfaceGotFocus(); }
  void HandleLostFocus() override { OnSurfaceLostFocus(); }
  int MousePointerAt(platform::Point client_px) const override { return mouse_pointer_; }

  // --- Container -----------------------------------------------------------
  Control* AsControl() override { return this; }
  platform::HWND ClientWindow() const override { return hWnd(); }
  Form* FormOf() override { return Control::FormOf(); }
  Form* FormOf() const { return Control::FormOf(); }
  Object* ContainerObject() override;
  MessageLoop& Loop() override;
  bool ContainerVisible() const override;
  bool ContainerEnabled() const override;
  // The children that are the control's own constituents (not form controls).
  std::vector<Control*> Constituents() const;

 private:
  // Whether one of the constituents can take the focus now.
  bool AConstituentCanFocus() const;
  // Whether a shown windowless child paints every pixel of the client area.
  bool AWindowlessChildPaintsOver(const platform::Rect& client) const;

 protected:
  UserControl();
  ~UserControl() override;

 private:
  friend class Extender;
  struct LineSegment {
    float x1, y1, x2, y2;
    platform::OLE_COLOR color;
  };
  void PaintSurface(platform::HDC hdc, const platform::Rect& client);
  void DrawSegment(platform::HDC hdc, const LineSegment& line) const;

  platform::OLE_COLOR back_color_ = 0x8000000Fu;
  platform::OLE_COLOR fore_color_ = 0x80000012u;
  std::int16_t appearance_ = 1;
  std::int16_t back_style_ = 1;
  std::int16_t mouse_pointer_ = 0;
  bool font_transparent_ = true;
  bool can_get_focus_ = true;
  platform::Ref<StdFont> font_;
  platform::Ref<StdPicture> picture_;
  platform::Ref<StdPicture> mouse_icon_;
  std::vector<LineSegment> lines_;
  std::vector<std::string> changes_;
  platform::Ref<host::Ambient> ambient_;
  platform::Ref<ControlCollection> controls_;
  host::Extender* extender_ = nullptr;  // owned by whoever holds it; clears this when it goes
  platform::HDC paint_dc_ = 0;
};

using UserControlRef = platform::Ref<UserControl>;

}  // namespace vitrelle::host
