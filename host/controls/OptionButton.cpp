#include "host/controls/OptionButton.h"

#include <algorithm>

#include "host/forms/Container.h"
#include "host/forms/Input.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"

namespace vitrelle::host {

namespace {

const MemberTable& OptionButtonMembers() {
  static const MemberTable table = [] {
    using C = OptionButton;
    MemberTable t("OptionButton");
    t.Add(Prop<C>("Value", DISPID_VALUE, BooleanType(), &C::Value, &C::SetValue, kFlagDefault));
    t.Add(Prop<C>(
        "Caption", DISPID_UNKNOWN, StringType(), [](C& c) { return c.Caption(); }, &C::SetCaption));
    t.Add(Prop<C>("Alignment", DISPID_UNKNOWN, IntegerType(), &C::Alignment, &C::SetAlignment));
    t.Add(Prop<C>("Appearance", DISPID_UNKNOWN, IntegerType(), &C::Appearance, &C::SetAppearance));
    t.Add(Prop<C>("TabStop", DISPID_UNKNOWN, BooleanType(), &C::OwnTabStop, &C::SetOwnTabStop));
    C::AddLookMembers(t);
    C::AddClickEvents(t);
    C::AddFocusEvents(t);
    C::AddKeyEvents(t);
    C::AddMouseEvents(t);
    t.Inherit(Control::CommonMembers());
    return t;
  }();
  return table;
}

}  // namespace

OptionButton::OptionButton() : ButtonControl(0x8000000Fu, 0x80000012u) {}

const MemberTable& OptionButton::Members() const { return OptionButtonMembers(); }

std::vector<OptionButton*> OptionButton::Group() const {
  std::vector<OptionButton*> group;
  if (!container_) {
    group.push_back(const_cast<OptionButton*>(this));
    return group;
  }
  for (const ControlRef& child : container_->Children()) {
    if (auto* option = dynamic_cast<OptionButton*>(child.get())) group.push_back(option);
  }
  std::stable_sort(group.begin(), group.end(), [](const OptionButton* a, const OptionButton* b) {
    return a->TabIndex() < b->TabIndex();
  });
  return group;
}

void OptionButton::SetValue(bool value) {
  if (value == value_) return;
  value_ = value;
  if (value) {
    for (OptionButton* other : Group()) {
      if (other != this && other->value_) {
        other->value_ = false;
        other->Invalidate();
      }
    }
  }
  Invalidate();
  UpdateGroupTabStops();
  if (value) RaiseEvent("Click");
}

void OptionButton::SetAlignment(std::int16_t alignment) {
  if (alignment != 0 && alignment != 1) Raise(kErrInvalidPropertyValue);
  alignment_ = alignment;
  Invalidate();
}

void OptionButton::SyncOwnTabStop() {
  if (tab_stop_ != applied_tab_stop_) own_tab_stop_ = tab_stop_;
}

bool OptionButton::OwnTabStop() const {
  const_cast<OptionButton*>(this)->SyncOwnTabStop();
  return own_tab_stop_;
}

void OptionButton::SetOwnTabStop(bool v) {
  SyncOwnTabStop();
  own_tab_stop_ = v;
  UpdateGroupTabStops();
}

void OptionButton::UpdateGroupTabStops() {
  std::vector<OptionButton*> group = Group();
  for (OptionButton* b : group) b->SyncOwnTabStop();
  bool any_selected =
      std::any_of(group.begin(), group.end(), [](const OptionButton* b) { return b->value_; });
  for (OptionButton* b : group) {
    bool stop = b->own_tab_stop_ && (!any_selected || b->value_);
    b->applied_tab_stop_ = stop;
    b->SetTabStop(stop);
  }
}

void OptionButton::Site(Container* container) {
  ButtonControl::Site(container);
  UpdateGroupTabStops();
}

void OptionButton::Unsite() {
  std::vector<OptionButton*> group = Group();
  ButtonControl::Unsite();
  for (OptionButton* b : group) {
    if (b == this) continue;
    b->UpdateGroupTabStops();  // the group may have lost its selected button
    break;
  }
}

void OptionButton::OnKey(KeyEvent& e) {
  if (e.action != KeyAction::kDown) return;
  switch (e.key_code) {
    case vk::kLeft:
    case vk::kUp:
      MoveInGroup(-1);
      break;
    case vk::kRight:
    case vk::kDown:
      MoveInGroup(+1);
      break;
    default:
      break;
  }
}

void OptionButton::MoveInGroup(int step) {
  std::vector<OptionButton*> group = Group();
  auto self = std::find(group.begin(), group.end(), this);
  if (self == group.end()) return;
  int n = static_cast<int>(group.size());
  int at = static_cast<int>(self - group.begin());
  for (int i = 1; i < n; ++i) {
    OptionButton* next = group[((at + step * i) % n + n) % n];
    if (!next->CanFocus()) continue;
    platform::Ref<OptionButton> keep(next);
    next->SetFocus();
    next->SetValue(true);
    return;
  }
}

void OptionButton::Paint(platform::HDC hdc, const platform::Rect& client) {
  OptionGlyph glyph{value_, DrawState(), static_cast<host::Appearance>(Appearance()), Pushed()};
  PaintGlyphControl(hdc, client, alignment_ == 1,
                    [&](platform::Point at) { ControlLook::DrawOptionGlyph(hdc, at, glyph); });
}

}  // namespace vitrelle::host
