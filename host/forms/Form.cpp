// A form: its window, its list of controls (in load order, beside the objects
// the form's code sees for them) and its life cycle. The window's frame is
// measured once after creation, so the client area is exactly ClientWidth x
// ClientHeight converted to pixels whatever frame the window system draws.
#include "host/forms/Form.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "host/forms/Application.h"
#include "host/forms/Extender.h"
#include "host/forms/Focus.h"
#include "host/forms/InputEvents.h"
#include "host/forms/ModalLoop.h"
#include "host/forms/TabOrder.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/MessageText.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Picture.h"
#include "platform/SystemColors.h"
#include "platform/Window.h"

namespace vitrelle::host {

namespace {

// Asked before a window is destroyed: with no current desktop the destroy call is skipped and only
// the form's own state is dropped.
bool DesktopAlive() { return platform::Desktop::CurrentOrNull() != nullptr; }

// Unsites a control and, first, everything inside it.
void UnsiteTree(Control& control) {
  if (auto* container = dynamic_cast<Container*>(&control)) {
    // A copy holding references, so the loop does not depend on the container's list staying
    // unchanged while its children are unsited from it.
    std::vector<ControlRef> children = container->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) UnsiteTree(**it);
  }
  // Comes after the children have gone but before Unsite, so the user control is still sited while
  // it terminates.
  if (auto* uc = dynamic_cast<UserControl*>(&control)) uc->Terminate();
  control.Unsite();
}

// A command button's caption without its access-key marks.
std::string PlainCaption(Control& button) {
  std::string caption = button.Get("Caption").ToString(), out;
  for (size_t i = 0; i < caption.size(); ++i) {
    // A mark is dropped and the character after it kept unread: "&Save" gives "Save" and "Save &&
    // Exit" gives "Save & Exit". A lone mark at the very end has nothing after it and stays.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// A form shown modally: done when hidden or unloaded. Headless, an answer
// presses the command button with that caption (with or without its
// access-key marks: "&System Info..." or "System Info..."); "ok" and "yes" fall back to
// the Default button, "cancel" and "no" to the Cancel button; no answer
// presses the OK button or else the Default button.
class FormModalSession : public ModalSession {
 public:
  explicit FormModalSession(Form& form) : form_(form) {}
  platform::HWND Window() const override { return form_.hWnd(); }
  // Show sets the visible flag before it runs the session; otherwise this would be true at once
  // and the modal loop would have nothing to wait for.
  bool Done() const override { return !form_.Visible() || !form_.Loaded(); }
  // A matching caption wins over the Default and Cancel roles, which are tried only for the four
  // words below. Any other answer without a matching button, such as "retry", raises an error
  // instead of leaving the form waiting.
  void Answer(const std::optional<std::string>& answer) override {
    std::string wanted = answer.value_or("ok");
    Control* button = Find([&](Control& c) {
      return NameEquals(PlainCaption(c), wanted) || NameEquals(c.Get("Caption").ToString(), wanted);
    });
    if (!button && (NameEquals(wanted, "ok") || NameEquals(wanted, "yes")))
      button = Find([](Control& c) { return c.IsDefaultButton(); });
    if (!button && (NameEquals(wanted, "cancel") || NameEquals(wanted, "no")))
      button = Find([](Control& c) { return c.IsCancelButton(); });
    if (!button)
      Raise(kErrInvalidProcedureCall, "No button of " + form_.Name() + " answers " + wanted);
    button->Press();
  }

 private:
  template <typename Pred>
  Control* Find(Pred pred) const {
    // Goes through the listed objects in load order, so the first match wins and buttons that are
    // constituents of user controls are not considered. The predicate is tested last, so it only
    // ever reads the caption of a visible, enabled command button.
    for (const ObjectRef& o : form_.Controls()) {
      Control* c = Form::ControlOf(o.get());
      if (c && c->ClassName() == "CommandButton" && c->Visible() && c->Enabled() && pred(*c))
        return c;
    }
    return nullptr;
  }
  Form& form_;
};

// Clears a flag when the scope ends, however it ends.
struct ResetOnExit {
  bool& flag;
  // Runs on an exception too, so a modal loop that throws does not leave the form marked as modal.
  ~ResetOnExit() { flag = false; }
};

// By reference is the default because event handlers can write to their arguments: Unload reads
// Cancel back after its event. The Modal argument of Show is passed by value.
Param P(std::string name, VarType type, bool by_ref = true) {
  Param p;
  p.name = std::move(name);
  p.type = TypeRef{type, ""};
  p.by_ref = by_ref;
  return p;
}

// Climbs from container to container until one is no control, as with the form itself. The test is
// strict: a control is not inside itself, and one without a container is inside nothing.
bool Inside(Control& control, Control& ancestor) {
  for (Container* c = control.ContainerOf(); c;) {
    Control* as_control = c->AsControl();
    if (!as_control) return false;
    if (as_control == &ancestor) return true;
    c = as_control->ContainerOf();
  }
  return false;
}

}  // namespace

// The caption starts as a copy of name_, not of the parameter, which has been moved from by then.
// This relies on name_ being declared before caption_ in the class.
Form::Form(Application& app, std::string name)
    : app_(app), name_(std::move(name)), caption_(name_), font_(StdFont::Create()) {
  platform::WindowDesc desc;
  desc.frame = platform::WindowFrame::kFramed;
  desc.title = caption_;
  desc.rect = {0, 0, 200, 200};  // room for the frame, so that it can be measured
  desc.visible = false;
  // The painter holds a bare pointer to the form, so the window must not go on painting after the
  // form has gone; the destructor destroys a window that is still there.
  desc.painter = [this](platform::HDC hdc, const platform::Rect&) { Paint(hdc); };
  desc.opaque = true;  // the paint begins with the fill (or a picture covering it)
  hwnd_ = platform::CreateDesktopWindow(desc);
  if (hwnd_ == 0) Raise(kErrOutOfMemory, "Cannot create the window of " + name_);
  // Replaces the measuring size with the default client area: 4680 x 3195 twips is 312 x 213
  // pixels where a pixel is 15 twips.
  PlaceWindow();
}

Form::~Form() {
  // The mark is a plain pointer to this form, so a control that outlives the form must not keep
  // it.
  for (const ControlRef& c : controls_) c->listed_on_ = nullptr;  // one may live on
  // The handle is already 0 after Unload or Destroy, so the window is not destroyed twice.
  if (hwnd_ != 0 && DesktopAlive()) platform::DestroyWindow(hwnd_);
}

// --- properties --------------------------------------------------------------

void Form::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  platform::SetWindowTitle(hwnd_, caption_);
}

void Form::SetClientSize(int width_twips, int height_twips) {
  // A client area of no pixel could not be drawn, captured or saved as a
  // picture, and a form file holding one would not load again.
  for (auto [name, twips] : {std::pair<const char*, int>{"ClientWidth", width_twips},
                             std::pair<const char*, int>{"ClientHeight", height_twips}}) {
    if (TwipsToPixelsX(twips) < 1) {
      Raise(kErrInvalidPropertyValue,
            fmt::format("Invalid property value: a {} of {} twips makes no pixel at {} twips a "
                        "pixel (a form's client area needs at least one pixel each way)",
                        name, twips, TwipsPerPixelX()));
    }
  }
  // Stored only once both sides have passed, so a refused size leaves the old width and height in
  // place.
  client_width_ = width_twips;
  client_height_ = height_twips;
  PlaceWindow();
}

void Form::SetPosition(int left_twips, int top_twips) {
  left_ = left_twips;
  top_ = top_twips;
  PlaceWindow();
}

// Works from the stored position and size, so callers set the fields first. If a 200 x 200 window
// has a 184 x 161 client area, the frame adds 16 and 39, and a client area of 312 x 213 needs a
// window of 328 x 252.
void Form::PlaceWindow() {
  int w = TwipsToPixelsX(client_width_);
  int h = TwipsToPixelsY(client_height_);
  platform::Rect window, client;
  platform::GetWindowRect(hwnd_, &window);
  platform::GetClientRect(hwnd_, &client);
  // What the frame adds, whatever the window's size is now.
  int extra_w = window.Width() - client.Width();
  int extra_h = window.Height() - client.Height();
  platform::MoveWindow(hwnd_, TwipsToPixelsX(left_), TwipsToPixelsY(top_), w + extra_w, h + extra_h,
                       platform::TRUE);
}

void Form::SetBackColor(platform::OLE_COLOR color) {
  // Refused before it is stored, so the form keeps its previous colour when the value does not
  // resolve.
  if (!app_.desktop().colors().Resolve(color)) Raise(kErrInvalidPropertyValue);
  back_color_ = color;
  platform::InvalidateRect(hwnd_, nullptr, platform::TRUE);
}

platform::Ref<StdPicture> Form::Picture() const { return picture_; }

void Form::SetPicture(platform::Ref<StdPicture> picture) {
  picture_ = std::move(picture);
  platform::InvalidateRect(hwnd_, nullptr, platform::TRUE);
}

platform::Ref<StdFont> Form::Font() const { return font_; }

void Form::SetFont(platform::Ref<StdFont> font) {
  // Unlike the picture, the font cannot be taken away: the form starts with one of its own and a
  // null is refused here.
  if (!font) Raise(kErrInvalidPropertyValue);
  font_ = std::move(font);
}

platform::COLORREF Form::ResolveColor(platform::OLE_COLOR color) const {
  return app_.desktop().colors().Resolve(color).value_or(platform::RGB(0, 0, 0));
}

void Form::Paint(platform::HDC hdc) {
  platform::Rect client;
  platform::GetClientRect(hwnd_, &client);
  // An opaque picture over the whole client area leaves nothing of the fill.
  if (!picture_ || picture_->IsEmpty() || !picture_->picture()->Covers(0, 0, client)) {
    // Needed with no picture, an empty one or one that leaves a part bare, such as 100 x 100
    // pixels on a 312 x 213 client area. The window is declared opaque, so the form has to cover
    // that part itself.
    platform::FillSolidRect(hdc, client, ResolveColor(back_color_));
  }
  if (picture_) picture_->Render(hdc, 0, 0);
  // Drawn last, so that neither the fill nor the picture covers the windowless controls.
  PaintWindowlessChildren(hdc);
}

void Form::Refresh() {
  platform::InvalidateRect(hwnd_, nullptr, platform::TRUE);
  // Invalidating only marks the window as needing paint; this has the painting done before Refresh
  // returns.
  platform::UpdateWindow(hwnd_);
}

MessageLoop& Form::Loop() { return app_.loop(); }

// --- controls ----------------------------------------------------------------

Object& Form::AddControl(ControlRef control, Container* in) {
  // All the checks come before the first change, so a refused control leaves the lists and its own
  // TabIndex as they were.
  if (!control) Raise(kErrObjectVariableNotSet);
  Container* target = in ? in : this;
  if (target->FormOf() != this) Raise(kErrInvalidProcedureCall, "The container is on another form");
  if (auto* holder = dynamic_cast<Control*>(target); holder && !holder->HoldsControls()) {
    Raise(kErrInvalidProcedureCall, Abbreviate(holder->Name()) + " cannot hold controls");
  }
  // The new control's TabIndex is the present count. Were kMaxTabIndex 9, a form with nine
  // controls would take a tenth at index 9 and refuse an eleventh.
  if (controls_.size() > static_cast<std::size_t>(Control::kMaxTabIndex)) {
    Raise(kErrInvalidPropertyValue,
          fmt::format("A form holds at most {} controls (TabIndex runs from 0 to {})",
                      Control::kMaxTabIndex + 1, Control::kMaxTabIndex));
  }
  ObjectRef object = control;
  if (auto* uc = dynamic_cast<UserControl*>(control.get())) object = uc->Extender();
  control->SetTabIndex(static_cast<int>(controls_.size()));
  controls_.push_back(control);
  objects_.push_back(object);
  // Must come before the name is added: names_ gets a control's place through listed_.at, which
  // throws for a control that is not in the map. When siting fails, the name is likewise removed
  // before the map entry.
  listed_.emplace(control.get(), controls_.size() - 1);
  const Form* was_listed_on = std::exchange(control->listed_on_, this);
  names_.Add(*control);  // the tab order changes as the control is sited
  try {
    // The control is listed first, so code that runs while it is being sited can already find it
    // through the form.
    control->Site(target);
  } catch (const HostError&) {
    names_.Remove(*control);
    listed_.erase(control.get());
    // As the map has it: off this form, still on another form listing it.
    control->listed_on_ = was_listed_on == this ? nullptr : was_listed_on;
    TabOrder::Changed();
    controls_.pop_back();
    objects_.pop_back();
    throw;
  }
  return *object;
}

void Form::RemoveControl(Control& control) {
  // The lists may hold the last references to the control, and it is still used after they have
  // let go of it.
  ControlRef keep(&control);
  // The focus leaves the whole tree at once, while it is whole, and the
  // tree leaves the list, before anything is unsited: the focus events'
  // handlers neither meet a control half taken apart (its constituents
  // gone) nor find one through the form.
  ControlUnsiting(control);
  // Goes from the end, so erasing an entry moves only entries already looked at. Until
  // ReindexListed runs, listed_ keeps the old positions, which names_ can still ask for; the
  // remaining controls stand in the same order in both.
  const auto unlist = [&](auto going) {
    for (size_t i = controls_.size(); i-- > 0;) {
      if (!going(*controls_[i])) continue;
      names_.Remove(*controls_[i]);
      controls_[i]->listed_on_ = nullptr;
      controls_.erase(controls_.begin() + static_cast<std::ptrdiff_t>(i));
      objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    ReindexListed();
  };
  const std::vector<ObjectRef> alive = objects_;  // until the tree is unsited
  // Inside follows the container links, so this has to run before UnsiteTree cuts them. The
  // control is named separately because it does not count as inside itself.
  unlist([&](Control& c) { return &c == &control || Inside(c, control); });
  UnsiteTree(control);
  // A second pass with a different test: it drops a control that is still listed but was left
  // without a container while the tree was taken apart.
  unlist([](Control& c) { return !c.ContainerOf(); });
}

// Erasing one entry shifts the position of every later one, so the whole map is made again, once
// after a batch of removals.
void Form::ReindexListed() {
  listed_.clear();
  for (size_t i = 0; i < controls_.size(); ++i) listed_.emplace(controls_[i].get(), i);
  TabOrder::Changed();
}

Object* Form::FindControl(std::string_view name, std::optional<int> index) const {
  Control* c = names_.Find(name, index);
  // The lookup relies on names_ and listed_ holding the same controls, so whatever changes one
  // must change the other.
  return c ? objects_[listed_.at(c)].get() : nullptr;
}

void Form::ControlRenamed(Control& control, std::string_view old_name,
                          std::optional<int> old_index) {
  // Constituents of user controls are not in names_, so their renaming is ignored here.
  if (IsFormControl(control)) names_.Rename(control, old_name, old_index);
}

// A null object gives null, since both casts pass it through.
Control* Form::ControlOf(Object* object) {
  if (auto* ext = dynamic_cast<Extender*>(object)) return &ext->Control();
  return dynamic_cast<Control*>(object);
}

bool Form::IsFormControl(const Control& control) const { return control.listed_on_ == this; }

Object* Form::ObjectOf(Control& control) const {
  if (auto it = listed_.find(&control); it != listed_.end()) return objects_[it->second].get();
  // An unlisted user control, such as a constituent or one just taken off the list, is still seen
  // through its extender if it has one.
  if (UserControl* uc = control.AsUserControl(); uc && uc->HasExtender())
    return uc->Extender().get();
  return &control;
}

Variant Form::Get(std::string_view name) {
  // The form's own members win: a control named "Caption" is not reached this way, only through
  // FindControl. A name that is neither goes on to the base class.
  if (!Members().Find(name)) {
    if (Object* control = FindControl(name)) return Variant::Object(ObjectRef(control));
  }
  return Object::Get(name);
}

// --- life cycle --------------------------------------------------------------

void Form::Load() {
  if (loaded_) return;
  // Set before the event, so a Load handler that calls Show or Load does not raise Load again.
  loaded_ = true;
  if (Runs()) RaiseEvent("Load");
}

void Form::Show(ShowMode mode) {
  // A form that is only drawn ignores the mode: no modal loop runs even for kModal. An unloaded
  // form fails this test and reaches the error below in design mode too.
  if (!Runs() && hwnd_ != 0) {
    platform::ShowWindow(hwnd_, platform::SW_SHOW);
    visible_ = true;
    return;
  }
  if (hwnd_ == 0) Raise(kErrInvalidProcedureCall, "The form " + name_ + " was unloaded");
  // Only a modal request is refused on a visible form; a modeless one brings it to the front and
  // activates it again.
  if (mode == ShowMode::kModal && visible_) Raise(kErrFormAlreadyDisplayed);
  // A Load handler or the modal loop may unload the form, which drops it from the application
  // while this method still uses its members.
  platform::Ref<Form> keep(this);
  Load();
  if (!loaded_) return;  // unloaded from its Load handler
  Form* owner = app_.ActiveForm();
  platform::ShowWindow(hwnd_, platform::SW_SHOW);
  platform::BringWindowToTop(hwnd_);
  // Has to be set before the modal session runs, which counts a form that is not visible as done.
  visible_ = true;
  app_.Activate(*this);
  if (mode == ShowMode::kModeless) return;
  {
    modal_ = true;
    ResetOnExit reset{modal_};
    FormModalSession session(*this);
    ModalRecord record;
    record.kind = ModalKind::kForm;
    record.text = name_;
    record.title = caption_;
    app_.modal().Run(session, record);
  }
  if (owner && owner != this && owner->Visible()) app_.Activate(*owner);
}

bool Form::Runs() const { return app_.UserMode() || design_time_ == DesignTime::kRuns; }

void Form::Hide() {
  if (!visible_) return;
  platform::ShowWindow(hwnd_, platform::SW_HIDE);
  // This also ends a modal loop running for the form, since its session checks the flag.
  visible_ = false;
  if (app_.ActiveForm() == this) app_.Deactivate(*this);
}

void Form::Unload() {
  // RemoveForm drops the form from the application, so this reference keeps it alive until the
  // method returns.
  platform::Ref<Form> keep(this);
  if (loaded_ && Runs()) {
    EventArgs args{Variant::Integer(0)};
    RaiseEvent("Unload", args);
    // Nothing has been changed yet, so a handler that sets Cancel to 1 leaves the form loaded,
    // shown and with all its controls.
    if (args[0].ToInteger() != 0) return;
  }
  Hide();
  // The controls go while the form's window still exists, as it is the client window they are
  // sited in.
  UnloadControls();
  DestroyOwnWindow();
  loaded_ = false;
  app_.RemoveForm(*this);
}

// Differs from Unload in that no handler can cancel it, the form is not deactivated and it does
// not take itself out of the application's list.
void Form::Destroy() {
  platform::Ref<Form> keep(this);
  app_.focus().FormGone(*this);
  if (visible_) platform::ShowWindow(hwnd_, platform::SW_HIDE);
  visible_ = false;
  UnloadControls();
  DestroyOwnWindow();
  loaded_ = false;
}

void Form::DestroyOwnWindow() {
  if (hwnd_ != 0 && DesktopAlive()) platform::DestroyWindow(hwnd_);
  // A zero handle is what marks the form as unloaded: Show raises an error on it and the
  // destructor leaves the window alone.
  hwnd_ = 0;
}

void Form::UnloadControls() {
  app_.focus().FormGone(*this);  // no focus events while everything goes
  // Only the form's direct children are walked here, last first; UnsiteTree reaches the nested
  // ones. The copy keeps them alive while they leave the form's own list.
  std::vector<ControlRef> children = children_;
  for (auto it = children.rbegin(); it != children.rend(); ++it) UnsiteTree(**it);
  // Done while controls_ still holds the references, so each control is certain to exist when its
  // mark is cleared.
  for (const ControlRef& c : controls_) c->listed_on_ = nullptr;
  controls_.clear();
  objects_.clear();
  listed_.clear();
  TabOrder::Changed();
  names_.Clear();
}

Object* Form::ActiveControl() const {
  Control* c = app_.focus().FocusedFormControl(*this);
  return c ? ObjectOf(*c) : nullptr;
}

// --- input and notifications -------------------------------------------------

void Form::HandleMouse(MouseEvent& e) { RaiseMouseEvent(*this, e); }

void Form::HandleKey(KeyEvent& e) { RaiseKeyEvent(*this, e); }

void Form::ControlStateChanged(Control& control) { app_.focus().ControlStateChangedOn(*this); }

void Form::ControlUnsiting(Control& control) { app_.focus().ControlUnsiting(control); }

// --- members -----------------------------------------------------------------

namespace {

MemberTable MakeFormMembers() {
  MemberTable t("Form");
  t.Add(ReadOnlyProp<Form>("Name", DISPID_UNKNOWN, StringType(), &Form::Name));
  t.Add(Prop<Form>("Caption", DISPID_UNKNOWN, StringType(), &Form::Caption, &Form::SetCaption));
  t.Add(Prop<Form>("BackColor", DISPID_UNKNOWN, OleColorType(), &Form::BackColor,
                   &Form::SetBackColor));
  t.Add(Prop<Form>("Picture", DISPID_UNKNOWN, PictureType(), &Form::Picture, &Form::SetPicture));
  t.Add(Prop<Form>("Font", DISPID_UNKNOWN, FontType(), &Form::Font, &Form::SetFont, kFlagByRefPut));
  t.Add(Prop<Form>("ClientWidth", DISPID_UNKNOWN, SingleType(), &Form::ClientWidth,
                   [](Form& f, int w) { f.SetClientSize(w, f.ClientHeight()); }));
  t.Add(Prop<Form>("ClientHeight", DISPID_UNKNOWN, SingleType(), &Form::ClientHeight,
                   [](Form& f, int h) { f.SetClientSize(f.ClientWidth(), h); }));
  t.Add(ReadOnlyProp<Form>("ScaleWidth", DISPID_UNKNOWN, SingleType(), &Form::ClientWidth));
  t.Add(ReadOnlyProp<Form>("ScaleHeight", DISPID_UNKNOWN, SingleType(), &Form::ClientHeight));
  t.Add(Prop<Form>("Left", DISPID_UNKNOWN, SingleType(), &Form::Left,
                   [](Form& f, int v) { f.SetPosition(v, f.Top()); }));
  t.Add(Prop<Form>("Top", DISPID_UNKNOWN, SingleType(), &Form::Top,
                   [](Form& f, int v) { f.SetPosition(f.Left(), v); }));
  // Setting True is a modeless Show, so it can load and activate the form; setting False only
  // hides it and leaves it loaded.
  t.Add(Prop<Form>("Visible", DISPID_UNKNOWN, BooleanType(), &Form::Visible, [](Form& f, bool v) {
    if (v) {
      f.Show();
    } else {
      f.Hide();
    }
  }));
  t.Add(ReadOnlyProp<Form>("ActiveControl", DISPID_UNKNOWN, ObjectType(),
                           [](Form& f) { return ObjectRef(f.ActiveControl()); }));
  t.Add(ReadOnlyProp<Form>("hWnd", DISPID_UNKNOWN, LongType(),
                           [](Form& f) { return static_cast<std::int32_t>(f.hWnd()); }));
  Param modal = P("Modal", VarType::kInteger, false);
  modal.optional = true;
  modal.default_value = Variant::Integer(0);
  t.Add(Method<Form>("Show", DISPID_UNKNOWN,
                     [](Form& f, std::int16_t modal) {
                       // Any non-zero value means modal: "Show 1" runs the modal loop, while
                       // "Show" alone takes the default 0 and returns at once.
                       f.Show(modal ? Form::ShowMode::kModal : Form::ShowMode::kModeless);
                     },
                     {modal}));
  t.Add(Method<Form>("Hide", DISPID_UNKNOWN, &Form::Hide));
  t.Add(Method<Form>("Refresh", DISPID_UNKNOWN, &Form::Refresh));
  auto mouse = [] {
    return std::vector<Param>{P("Button", VarType::kInteger), P("Shift", VarType::kInteger),
                              P("X", VarType::kSingle), P("Y", VarType::kSingle)};
  };
  auto keys = [] {
    return std::vector<Param>{P("KeyCode", VarType::kInteger), P("Shift", VarType::kInteger)};
  };
  t.AddEvent({"Load", DISPID_UNKNOWN, {}});
  t.AddEvent({"Activate", DISPID_UNKNOWN, {}});
  t.AddEvent({"Deactivate", DISPID_UNKNOWN, {}});
  // Passed by reference, as Unload decides by the value the handler leaves in it.
  t.AddEvent({"Unload", DISPID_UNKNOWN, {P("Cancel", VarType::kInteger)}});
  t.AddEvent({"Click", DISPID_UNKNOWN, {}});
  t.AddEvent({"DblClick", DISPID_UNKNOWN, {}});
  t.AddEvent({"MouseDown", DISPID_UNKNOWN, mouse()});
  t.AddEvent({"MouseMove", DISPID_UNKNOWN, mouse()});
  t.AddEvent({"MouseUp", DISPID_UNKNOWN, mouse()});
  t.AddEvent({"KeyDown", DISPID_UNKNOWN, keys()});
  t.AddEvent({"KeyPress", DISPID_UNKNOWN, {P("KeyAscii", VarType::kInteger)}});
  t.AddEvent({"KeyUp", DISPID_UNKNOWN, keys()});
  return t;
}

}  // namespace

const MemberTable& Form::Members() const {
  // Built on the first call and shared by all forms; it describes members and holds no state of
  // any one form.
  static const MemberTable table = MakeFormMembers();
  return table;
}

}  // namespace vitrelle::host
