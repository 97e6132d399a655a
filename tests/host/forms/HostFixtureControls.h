// Probe controls for the host's tests: a plain control (windowed or
// windowless, one colour) and a user control with configurable constituents,
// both reporting what reaches them to an EventLog, one line a fact:
//   "A.MouseDown 1 0 30 45"   an event raised, with its arguments
//   "U.Resize 1200 600"       a user control entry point, with what it saw
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/forms/Control.h"
#include "host/forms/Extender.h"
#include "host/forms/Form.h"
#include "host/forms/UserControl.h"
#include "host/runtime/MemberBinding.h"
#include "platform/Gdi.h"
#include "tests/host/forms/HostFixture.h"

namespace vitrelle::host::testing {

// The order button, shift, x, y is the one Probe's mouse events and the surface mouse lines share,
// so expected log text depends on it. A left press 10 pixels inside a control at 96 dpi logs as "1
// 0 150 150".
inline EventArgs MouseArgs(const MouseEvent& e) {
  return {Variant::Integer(e.button), Variant::Integer(e.shift), Variant::Single(e.x),
          Variant::Single(e.y)};
}

// --- a plain control -------------------------------------------------------

struct ProbeOptions {
  platform::COLORREF color = platform::RGB(200, 0, 0);
  // Read when the control is sited: a windowed probe gets its own window then, a windowless one is
  // drawn through PaintWindowless.
  bool windowless = false;
  int pointer = 0;              // MousePointerAt
  bool default_button = false;  // IsDefaultButton: Press raises Click
  bool cancel_button = false;
};

// A Probe writes to no log itself; its events show up there only once LogEvents is connected to
// it.
class Probe : public Control {
 public:
  static platform::Ref<Probe> Make(std::string name, int left, int top, int width, int height,
                                   const ProbeOptions& options = {}) {
    // The constructor is private, so a Probe starts life here, held by a Ref. Its name and
    // rectangle are set before it is sited.
    auto p = platform::Ref<Probe>::Adopt(new Probe(options));
    p->SetName(std::move(name));
    p->Move(left, top, width, height);
    return p;
  }

  const MemberTable& Members() const override {
    // Built on the first call and shared by every Probe, so nothing that differs between instances
    // may go into it.
    static const MemberTable table = [] {
      MemberTable t("Probe");
      t.Inherit(Control::CommonMembers());
      for (const char* e : {"Click", "DblClick", "MouseDown", "MouseMove", "MouseUp", "KeyDown",
                            "KeyPress", "KeyUp", "GotFocus", "LostFocus"})
        t.AddEvent({e, DISPID_UNKNOWN, {}});
      return t;
    }();
    return table;
  }

  void Site(Container* container) override {
    Control::Site(container);
    if (!options_.windowless) {
      // The painter captures this and reads the colour at each paint, so it must not run once the
      // Probe is gone.
      CreateWindowFor([this](platform::HDC hdc, const platform::Rect& client) {
        platform::FillSolidRect(hdc, client, options_.color);
      });
    }
  }
  void PaintWindowless(platform::HDC hdc) override {
    // With no window of its own the probe fills PixelRect(), its place on the container's surface,
    // where the windowed painter fills its client rectangle.
    platform::FillSolidRect(hdc, PixelRect(), options_.color);
  }

  void HandleMouse(MouseEvent& e) override {
    // Click and DblClick carry no arguments and leave early; whatever is neither of these nor a
    // press or release is raised as MouseMove.
    switch (e.action) {
      case MouseAction::kClick:
        RaiseEvent("Click");
        return;
      case MouseAction::kDblClick:
        RaiseEvent("DblClick");
        return;
      default:
        break;
    }
    EventArgs args = MouseArgs(e);
    RaiseEvent(e.action == MouseAction::kDown ? "MouseDown"
               : e.action == MouseAction::kUp ? "MouseUp"
                                              : "MouseMove",
               args);
  }
  void HandleKey(KeyEvent& e) override {
    // KeyPress carries one argument, the character, while KeyDown and KeyUp carry key code and
    // shift: K gives "KeyDown 75 0". What a handler writes to the arguments is not copied back to
    // the event.
    if (e.action == KeyAction::kPress) {
      EventArgs args{Variant::Integer(e.key_ascii)};
      RaiseEvent("KeyPress", args);
      return;
    }
    EventArgs args{Variant::Integer(e.key_code), Variant::Integer(e.shift)};
    RaiseEvent(e.action == KeyAction::kDown ? "KeyDown" : "KeyUp", args);
  }
  int MousePointerAt(platform::Point) const override { return options_.pointer; }
  bool IsDefaultButton() const override { return options_.default_button; }
  bool IsCancelButton() const override { return options_.cancel_button; }
  // Raises Click alone, with no mouse or key events around it, so a log can tell a button pressed
  // through Enter or Escape from one that was clicked.
  void Press() override { RaiseEvent("Click"); }

 private:
  explicit Probe(const ProbeOptions& options) : options_(options) {}
  ProbeOptions options_;
};

// --- a user control --------------------------------------------------------

struct ConstituentOptions {
  // Serves both as the key for Constituent() and as the middle of the log prefix, as L1 in
  // "U.L1.Click".
  std::string name;
  int left = 0, top = 0, width = 300, height = 300;  // twips
  int tab_index = 0;
  ProbeOptions probe;
};

struct ProbeUserControlOptions {
  platform::OLE_COLOR back_color = platform::RGB(0, 0, 200);
  bool has_enabled_member = false;  // publishes Enabled (the extender forwards it)
  bool can_get_focus = true;
  // A container of form controls too, as a frame made as a user control is.
  bool holds_controls = true;
  // Sited in this order, and a later windowless one lies over an earlier one where they overlap.
  std::vector<ConstituentOptions> constituents;
  // Called from OnResize after the log line (e.g. to write Height back).
  std::function<void(class ProbeUserControl&)> on_resize;
};

class ProbeUserControl : public UserControl {
 public:
  static platform::Ref<ProbeUserControl> Make(std::string name, EventLog& log,
                                              ProbeUserControlOptions options = {}) {
    auto c = platform::Ref<ProbeUserControl>::Adopt(new ProbeUserControl(log, std::move(options)));
    // The name has to be set before Initialize runs, which builds the constituents' log prefixes
    // from it.
    c->SetName(std::move(name));
    return c;
  }

  const MemberTable& Members() const override {
    // Both tables are made on the first call whatever the options say, and live on, so the
    // returned reference stays valid.
    static const MemberTable plain = MakeTable(false);
    static const MemberTable with_enabled = MakeTable(true);
    return options_.has_enabled_member ? with_enabled : plain;
  }

  bool HoldsControls() const override { return options_.holds_controls; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) {
    caption_ = std::move(caption);
    // Comes after the store, so an observer that reads Caption back gets the new text. An equal
    // caption is reported too.
    PropertyChanged("Caption");
  }
  bool ControlEnabled() const { return Enabled(); }
  void SetControlEnabled(bool v) {
    // Logged ahead of the change, so this line precedes any that the change itself causes.
    Log("SetEnabled " + std::string(v ? "True" : "False"));
    SetEnabled(v);
  }
  // Raises Changed(ByRef Value) and returns what the handlers left in Value.
  std::int32_t Fire(std::int32_t value) {
    EventArgs args{Variant::Long(value)};
    // Handlers may replace args[0]: with Fire(21) and a handler that doubles it, 42 is logged and
    // returned. The lines below still use the control, so it has to outlive a handler that unloads
    // it.
    RaiseEvent("Changed", args);
    Log("after Changed " + args[0].ToString());
    return args[0].ToLong();
  }
  Probe* Constituent(std::string_view name) const {
    for (Control* c : Constituents()) {
      // The match is exact, case included. The result is null when no constituent has the name,
      // and also when the one that has it is not a Probe.
      if (c->Name() == name) return dynamic_cast<Probe*>(c);
    }
    return nullptr;
  }

  void Initialize() override {
    SetBackColor(options_.back_color);
    SetCanGetFocus(options_.can_get_focus);
    for (const ConstituentOptions& c : options_.constituents) {
      auto probe = Probe::Make(c.name, c.left, c.top, c.width, c.height, c.probe);
      probe->SetTabIndex(c.tab_index);
      probe->Site(this);
      // Connected after siting, so events raised while the probe is being sited are not logged.
      LogEvents(*probe, Name() + "." + c.name, log_);
    }
    Log("Initialize");
  }
  void OnResize() override {
    // The line is written before on_resize runs, so a callback that writes Height gives nested
    // lines in order: "Resize 1800 900", then "Resize 1800 255". Such a callback must stop writing
    // once the size is right.
    Log("Resize " + std::to_string(Width()) + " " + std::to_string(Height()));
    if (options_.on_resize) options_.on_resize(*this);
  }
  void OnSurfaceGotFocus() override { Log("SurfaceGotFocus"); }
  void OnSurfaceLostFocus() override { Log("SurfaceLostFocus"); }
  void OnSurfaceClick() override { Log("SurfaceClick"); }
  void OnSurfaceDblClick() override { Log("SurfaceDblClick"); }
  void OnSurfaceMouse(MouseEvent& e) override {
    std::string line = e.action == MouseAction::kDown ? "SurfaceMouseDown"
                       : e.action == MouseAction::kUp ? "SurfaceMouseUp"
                                                      : "SurfaceMouseMove";
    for (const Variant& a : MouseArgs(e)) line += " " + a.ToString();
    Log(line);
  }
  void OnSurfaceKey(KeyEvent& e) override {
    // The action is logged as the number of its enum value, not as a name.
    Log("SurfaceKey " + std::to_string(static_cast<int>(e.action)) + " " +
        std::to_string(e.key_code));
  }
  void OnEnterFocus() override { Log("EnterFocus"); }
  void OnExitFocus() override { Log("ExitFocus"); }

 private:
  ProbeUserControl(EventLog& log, ProbeUserControlOptions options)
      : log_(log), options_(std::move(options)) {}
  void Log(const std::string& what) { log_.Add(Name() + "." + what); }

  static MemberTable MakeTable(bool with_enabled) {
    MemberTable t("ProbeUserControl");
    t.Add(Prop<ProbeUserControl>("Caption", PropertyDispId(1), TypeRef{VarType::kString, ""},
                                 &ProbeUserControl::Caption, &ProbeUserControl::SetCaption));
    if (with_enabled) {
      // Goes through SetControlEnabled, so a late-bound write of Enabled leaves a SetEnabled line
      // in the log.
      t.Add(Prop<ProbeUserControl>("Enabled", PropertyDispId(2), TypeRef{VarType::kBoolean, ""},
                                   &ProbeUserControl::ControlEnabled,
                                   &ProbeUserControl::SetControlEnabled));
    }
    t.Add(Method<ProbeUserControl>("Fire", MethodDispId(3), &ProbeUserControl::Fire));
    t.AddEvent({"Changed", DISPID_UNKNOWN, {}});
    return t;
  }

  // Held by reference: the log must outlive the control, which may still write to it during
  // shutdown.
  EventLog& log_;
  ProbeUserControlOptions options_;
  std::string caption_;
};

// --- placing them ------------------------------------------------------------

// Adds the control to the form (inside `in` when given) and gives it its
// rectangle in twips; returns the control.
template <typename T>
T& Place(Form& form, platform::Ref<T> control, int left, int top, int width, int height,
         Container* in = nullptr) {
  // The control joins the form first and is moved afterwards, so the rectangle given to Make is
  // replaced. The returned reference is good only while something, normally the form, still holds
  // the control.
  form.AddControl(control, in);
  control->Move(left, top, width, height);
  return *control;
}

}  // namespace vitrelle::host::testing
