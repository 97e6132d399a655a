// A form: a top-level framed window holding controls.
//
// The form's Controls list holds every control placed on it, nested ones
// (inside a Frame, a PictureBox or a container user control) included, in the
// order they were added: the control itself for an intrinsic control, its
// extender for a user control. Constituents of user controls are not listed.
//
// Painting: BackColor fills the client area, Picture is drawn from the top
// left over it, then the windowless controls in z-order. Child windows paint
// themselves.
//
// Life cycle: Load() raises Load once; Show() loads if needed, shows the
// window and activates the form (Activate raised, the focus given to the first
// control in tab order); Hide() hides it; Unload() raises Unload (whose Cancel
// argument, set non-zero by a handler, keeps the form), hides it, removes its
// controls and its window and drops it from the application (showing it
// again raises 5). In design mode Show() makes the
// window visible so that it can be drawn, but raises neither Load nor Activate
// and gives no focus, unless the form runs at design time (the library's own
// dialogs, such as its about box, which a designer shows): such a form runs
// as in run mode, modal loop and input included.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/forms/Container.h"
#include "host/forms/ControlNames.h"
#include "host/runtime/Object.h"
#include "platform/Types.h"

namespace vitrelle::host {

class Application;
class StdFont;
class StdPicture;
class UserControl;

class Form : public Object, public Container {
 public:
  // Forms are made by Application::AddForm.
  Form(Application& app, std::string name);

  Application& App() const { return app_; }
  const MemberTable& Members() const override;
  // Controls of the form are reachable as members: Form1.Get("Check1").
  Variant Get(std::string_view name) override;

  // --- properties (twips for positions and sizes) --------------------------
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  int ClientWidth() const { return client_width_; }
  int ClientHeight() const { return client_height_; }
  // Raises 380 for a side of less than one pixel (negative, 0, or too few
  // twips at the screen's resolution), changing nothing.
  void SetClientSize(int width_twips, int height_twips);
  // The window's top-left corner on the screen.
  int Left() const { return left_; }
  int Top() const { return top_; }
  void SetPosition(int left_twips, int top_twips);
  platform::OLE_COLOR BackColor() const { return back_color_; }
  void SetBackColor(platform::OLE_COLOR color);
  platform::Ref<StdPicture> Picture() const;
  void SetPicture(platform::Ref<StdPicture> picture);  // null: no picture
  platform::Ref<StdFont> Font() const;
  void SetFont(platform::Ref<StdFont> font);
  // Resolves an OLE_COLOR with the desktop's system colours (black when the
  // value is not a colour).
  platform::COLORREF ResolveColor(platform::OLE_COLOR color) const;

  // --- controls ------------------------------------------------------------
  // Sites the control in the container (the form itself when null) and lists
  // it; for a user control the listed object is its extender. Returns the
  // listed object.
  Object& AddControl(ControlRef control, Container* in = nullptr);
  // Unsites a listed control (and the controls inside it) and unlists it.
  void RemoveControl(Control& control);
  const std::vector<ObjectRef>& Controls() const { return objects_; }
  // The listed object with that name (case-insensitive) and index, or null:
  // the first listed one when a program lists two alike. A hashed lookup.
  Object* FindControl(std::string_view name, std::optional<int> index = std::nullopt) const;
  // Whether a listed control has that name (case-insensitive), with or
  // without an index.
  bool HasControlNamed(std::string_view name) const { return names_.Has(name); }
  // The control behind a listed object (the extender's control), or null.
  static Control* ControlOf(Object* object);
  // Whether the control is listed (placed on the form, not a constituent).
  bool IsFormControl(const Control& control) const;
  // The object the form's code sees for a listed control.
  Object* ObjectOf(Control& control) const;

  // --- life cycle ----------------------------------------------------------
  enum class ShowMode { kModeless = 0, kModal = 1 };
  enum class DesignTime { kDrawnOnly, kRuns };
  void SetDesignTime(DesignTime design_time) { design_time_ = design_time; }
  // Whether the form raises its events, takes input and shows modally: every
  // form in run mode; in design mode only one that runs at design time.
  bool Runs() const;
  void Load();
  bool Loaded() const { return loaded_; }
  // Modal: runs the modal loop until the form is hidden or unloaded.
  void Show(ShowMode mode = ShowMode::kModeless);
  void Hide();
  void Unload();
  // Takes the form down without raising events: the application is going.
  void Destroy();
  bool Visible() const { return visible_; }
  bool IsModal() const { return modal_; }
  // The form-level control with the focus (an extender for a user control).
  Object* ActiveControl() const;

  // Set by a user control's PropertyChanged; cleared by whoever saves.
  bool Changed() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

  // The form's own window.
  platform::HWND hWnd() const { return hwnd_; }
  // Repaints at once.
  void Refresh();

  // --- Container -----------------------------------------------------------
  platform::HWND ClientWindow() const override { return hwnd_; }
  Form* FormOf() override { return this; }
  Object* ContainerObject() override { return this; }
  MessageLoop& Loop() override;
  bool ContainerVisible() const override { return visible_; }
  bool ContainerEnabled() const override { return true; }

  // --- from Input and the controls -----------------------------------------
  // Mouse input on the form's own client area (twips in e).
  void HandleMouse(MouseEvent& e);
  // Keys when no control has the focus.
  void HandleKey(KeyEvent& e);
  // A control was hidden, disabled or is going: the focus moves on.
  void ControlStateChanged(Control& control);
  void ControlUnsiting(Control& control);
  // A control changed its name or index (from the old ones given): a listed
  // one is found by its new name and index.
  void ControlRenamed(Control& control, std::string_view old_name, std::optional<int> old_index);

 protected:
  ~Form() override;

 private:
  void Paint(platform::HDC hdc);
  void PlaceWindow();
  void UnloadControls();
  void ReindexListed();
  void DestroyOwnWindow();

  Application& app_;
  std::string name_;
  std::string caption_;
  int left_ = 0, top_ = 0;
  int client_width_ = 4680, client_height_ = 3195;
  platform::OLE_COLOR back_color_ = 0x8000000Fu;
  platform::Ref<StdPicture> picture_;
  platform::Ref<StdFont> font_;
  std::vector<ControlRef> controls_;  // listed controls, in load order
  std::vector<ObjectRef> objects_;    // what the form's code sees, same order
  // Where each listed control stands in controls_. Whether a control is
  // listed, which the focus walk and the painting ask for every child, is
  // the control's own mark (Control::listed_on_), kept with this map.
  std::unordered_map<const Control*, std::size_t> listed_;
  // The listed controls by name and index, for FindControl.
  ControlNames names_{[this](const Control& c) { return listed_.at(&c); }};
  platform::HWND hwnd_ = 0;
  bool loaded_ = false;
  bool visible_ = false;
  bool modal_ = false;
  bool changed_ = false;
  DesignTime design_time_ = DesignTime::kDrawnOnly;
};

using FormRef = platform::Ref<Form>;

}  // namespace vitrelle::host
