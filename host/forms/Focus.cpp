// The keyboard focus and the tab order (the walk and the order of the focus
// events are described in Focus.h).
#include "host/forms/Focus.h"

#include <algorithm>

#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"

namespace vitrelle::host {

namespace {

UserControl* AsUserControl(Control* c) { return c ? c->AsUserControl() : nullptr; }

// Whether c lies inside ancestor (through any containers).
bool IsInside(const Control& c, const Control& ancestor) {
  for (Container* k = c.ContainerOf(); k;) {
    Control* parent = k->AsControl();
    if (!parent) return false;
    if (parent == &ancestor) return true;
    k = parent->ContainerOf();
  }
  return false;
}

}  // namespace

Control* Focus::Focused(const Form& form) const {
  auto it = focused_.find(&form);
  return it == focused_.end() ? nullptr : it->second.get();
}

Control* Focus::FocusedFormControl(const Form& form) const {
  Control* c = Focused(form);
  return c ? Chain(*c).back() : nullptr;
}

Focus::ControlChain Focus::Chain(Control& control) {
  ControlChain chain;
  chain.push_back(&control);
  Form* form = control.FormOf();
  Control* c = &control;
  while (!(form && form->IsFormControl(*c))) {
    Container* container = c->ContainerOf();
    Control* parent = container ? container->AsControl() : nullptr;
    if (!parent) break;
    if (AsUserControl(parent)) chain.push_back(parent);
    c = parent;
  }
  return chain;
}

// --- tab order ---------------------------------------------------------------

void Focus::Walk(Form& form, Container& container, bool constituents_only, bool form_controls_only,
                 std::vector<Control*>& out) const {
  std::vector<Control*> children;
  for (const ControlRef& c : container.Children()) {
    bool listed = form.IsFormControl(*c);
    if ((constituents_only && listed) || (form_controls_only && !listed)) continue;
    children.push_back(c.get());
  }
  std::stable_sort(children.begin(), children.end(),
                   [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
  for (Control* child : children) {
    if (UserControl* uc = AsUserControl(child)) {
      if (uc->TabStop()) {
        Walk(form, *uc, true, false, out);
        out.push_back(uc);  // the surface, taken only when no constituent can be
      }
      Walk(form, *uc, false, true, out);
      continue;
    }
    if (child->TabStop()) out.push_back(child);
    if (auto* inner = dynamic_cast<Container*>(child)) Walk(form, *inner, false, false, out);
  }
}

const TabOrder& Focus::OrderOf(Form& form) const {
  TabOrder& order = orders_[&form];
  if (!order.IsCurrent()) {
    order.Make([&](std::vector<Control*>& out) { Walk(form, form, false, false, out); });
  }
  return order;
}

int Focus::PlaceOf(const TabOrder& order, Control& control) {
  return PlaceOf(order, Chain(control));
}

int Focus::PlaceOf(const TabOrder& order, const ControlChain& chain) {
  for (Control* c : chain) {
    if (int at = order.PositionOf(c); at >= 0) return at;
  }
  return -1;
}

std::vector<Control*> Focus::TabStops(Form& form) const { return OrderOf(form).Stops(); }

bool Focus::Takes(Control& stop) const {
  // Nothing without a window takes the focus (a user control's surface is a
  // window): most stops of a form of user controls are their windowless
  // constituents, passed over here before the type is asked.
  if (!stop.IsWindowed()) return false;
  if (UserControl* uc = AsUserControl(&stop)) {
    // The plain test first: a stop passed over is mostly a hidden one, and
    // asking the constituents would go through each of them.
    return uc->Control::CanFocus() && uc->SurfaceTakesFocus();
  }
  return stop.CanFocus();
}

Control* Focus::Resolve(Control& control) const {
  UserControl* uc = AsUserControl(&control);
  if (!uc) return control.CanFocus() ? &control : nullptr;
  if (!uc->Control::CanFocus()) return nullptr;
  Form* form = uc->FormOf();
  if (!form) return nullptr;
  std::vector<Control*> inner;
  Walk(*form, *uc, true, false, inner);
  for (Control* c : inner) {
    if (c != uc && Takes(*c)) return c;
  }
  // Constituents without a tab stop still take the focus given to their
  // user control.
  for (Control* c : uc->Constituents()) {
    if (Control* r = Resolve(*c)) return r;
  }
  return uc->CanGetFocus() ? uc : nullptr;
}

// --- moves -------------------------------------------------------------------

void Focus::MoveTo(Control& control) {
  Form* form = control.FormOf();
  Control* target = form ? Resolve(control) : nullptr;
  if (!target) Raise(kErrCantMoveFocus);
  Move(*form, target);
}

void Focus::Clear(Form& form) { Move(form, nullptr); }

bool Focus::FocusFirst(Form& form) {
  Control* first =
      OrderOf(form).FirstWindowedFrom(-1, false, [this](Control* stop) { return Takes(*stop); });
  if (!first) return false;
  Move(form, first);
  return true;
}

bool Focus::Next(Form& form, bool backwards) {
  const TabOrder& order = OrderOf(form);
  const std::vector<Control*>& stops = order.Stops();
  if (stops.empty()) return false;
  int n = static_cast<int>(stops.size());
  int at = backwards ? n : -1;
  if (Control* current = Focused(form)) {
    if (int place = PlaceOf(order, *current); place >= 0) at = place;
  }
  Control* next =
      order.FirstWindowedFrom(at, backwards, [this](Control* stop) { return Takes(*stop); });
  if (!next) return false;
  Move(form, next);
  return true;
}

void Focus::MoveOnFrom(Form& form, Control& from, Control* going) {
  const TabOrder& order = OrderOf(form);
  ControlChain from_chain = Chain(from);  // the move leaves it, when from has the focus
  Control* next = order.FirstWindowedFrom(PlaceOf(order, from_chain), false, [&](Control* stop) {
    if (stop == &from || (going && (stop == going || IsInside(*stop, *going)))) return false;
    return Takes(*stop);
  });
  Move(form, next, &from_chain);
}

void Focus::ControlStateChanged(Control& control) {
  if (Form* form = control.FormOf()) ControlStateChangedOn(*form);
}

void Focus::ControlStateChangedOn(Form& form) {
  if (!form.Visible()) return;  // the form refocuses when shown
  Control* focused = Focused(form);
  if (!focused) return;
  bool keeps = AsUserControl(focused) ? focused->Control::CanFocus() : focused->CanFocus();
  if (!keeps) MoveOnFrom(form, *focused, nullptr);
}

void Focus::ControlUnsiting(Control& control) {
  Form* form = control.FormOf();
  if (!form) return;
  Control* focused = Focused(*form);
  if (!focused || (focused != &control && !IsInside(*focused, control))) return;
  MoveOnFrom(*form, *focused, &control);
}

void Focus::Refocus(Form& form) {
  Control* focused = Focused(form);
  if (focused) {
    bool keeps = AsUserControl(focused) ? focused->Control::CanFocus() : focused->CanFocus();
    if (keeps) return;
  }
  if (!FocusFirst(form) && focused) Move(form, nullptr);
}

void Focus::Move(Form& form, Control* to, ControlChain* from_chain) {
  Control* from = Focused(form);
  if (from == to) return;
  ControlRef keep_to(to);
  const bool known = from && from_chain && !from_chain->empty() && (*from_chain)[0] == from;
  const ControlChain old_chain = known  ? std::move(*from_chain)
                                 : from ? Chain(*from)
                                        : ControlChain();
  const ControlChain new_chain = to ? Chain(*to) : ControlChain();
  // Every control the focus leaves or enters stays alive to the end of the
  // move, and one that a handler takes off the form meanwhile gets no more
  // focus events: a handler may unload any of them, or the form.
  SmallList<ControlRef, 8> keep;
  for (Control* c : old_chain) keep.emplace_back(c);
  for (Control* c : new_chain) keep.emplace_back(c);
  const auto on_form = [&form](Control* c) { return c->FormOf() == &form; };

  if (from) {
    if (!AsUserControl(from)) {
      from->HandleLostFocus();
      from->RaiseEvent("LostFocus");
    } else if (new_chain.Contains(from)) {
      from->HandleLostFocus();  // from its surface to one of its constituents
    }
    for (Control* c : old_chain) {
      UserControl* uc = AsUserControl(c);
      if (!uc || new_chain.Contains(c) || !on_form(c)) continue;
      if (c == from) uc->HandleLostFocus();
      uc->OnExitFocus();
      uc->RaiseEvent("LostFocus");
    }
  }

  if (to && !on_form(to)) {
    // A LostFocus handler took it off the form.
    focused_.erase(&form);
    FocusFirst(form);
    return;
  }
  if (to) {
    focused_[&form] = keep_to;
  } else {
    focused_.erase(&form);
  }
  if (!to) return;

  SmallList<UserControl*, 4> entered;
  for (Control* c : new_chain) {
    if (UserControl* uc = AsUserControl(c); uc && !old_chain.Contains(c)) entered.push_back(uc);
  }
  for (std::size_t i = entered.size(); i-- > 0;) {
    entered[i]->OnEnterFocus();
    if (entered[i] == to) entered[i]->HandleGotFocus();
  }
  if (!AsUserControl(to)) {
    to->HandleGotFocus();
    to->RaiseEvent("GotFocus");
  } else if (old_chain.Contains(to)) {
    to->HandleGotFocus();  // back to its surface from a constituent
  }
  for (UserControl* uc : entered) {
    if (on_form(uc)) uc->RaiseEvent("GotFocus");
  }

  Control* old_top = old_chain.empty() ? nullptr : old_chain.back();
  Control* new_top = new_chain.back();
  if (new_top != old_top && Focused(form) == to) {
    if (Object* object = form.ObjectOf(*new_top)) app_.NotifyFocus(form, *object, new_top->Name());
  }
}

}  // namespace vitrelle::host
