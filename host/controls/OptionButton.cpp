/*
 * Keeps at most one option button selected per container and lets the tab stops follow that
 * choice. Sited buttons share one GroupState through a shared_ptr, joined in Site() and replaced
 * by a private one in Unsite(). Clicks, arrow keys and property writes all end in SetValue(),
 * which updates the record through TakeSelection() or GiveUpSelection(). ApplyTabStop() then
 * derives each button's effective tab stop from its own wish and the record, so value_ and the
 * record must be up to date before it runs.
 */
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
    // Published from the button's own wish, because Control's tab stop holds the group's outcome,
    // which can be False where True was set.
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
  // Stable, so buttons with equal TabIndex keep the container's order.
  std::stable_sort(group.begin(), group.end(), [](const OptionButton* a, const OptionButton* b) {
    return a->TabIndex() < b->TabIndex();
  });
  return group;
}

void OptionButton::SetValue(bool value) {
  if (value == value_) return;
  // Stored before the record changes, since ApplyTabStop() reads it.
  value_ = value;
  if (value) {
    TakeSelection();
  } else {
    GiveUpSelection();
  }
  Invalidate();
  // Raised once the group is settled, so a handler finds the previous button already cleared.
  if (value) RaiseEvent("Click");
}

void OptionButton::TakeSelection() {
  OptionButton* before = group_->selected;
  // Set before the old button's ApplyTabStop(), which must see that the group still has a
  // selection.
  group_->selected = this;
  if (before && before != this) {
    before->value_ = false;
    before->Invalidate();
    before->ApplyTabStop();
  } else if (!before && container_) {
    ApplyGroupTabStops(*container_);  // every other button stops being a tab stop
    return;
  }
  ApplyTabStop();
}

void OptionButton::GiveUpSelection() {
  if (group_->selected != this) {
    ApplyTabStop();
    return;
  }
  group_->selected = nullptr;
  if (container_) {
    ApplyGroupTabStops(*container_);  // each button has its own tab stop again
  } else {
    ApplyTabStop();
  }
}

void OptionButton::SetAlignment(std::int16_t alignment) {
  if (alignment != 0 && alignment != 1) Raise(kErrInvalidPropertyValue);
  alignment_ = alignment;
  Invalidate();
}

void OptionButton::SyncOwnTabStop() {
  // A difference means someone wrote the tab stop since the last ApplyTabStop(): with False
  // applied and True found, the button's own wish becomes True.
  if (tab_stop_ != applied_tab_stop_) own_tab_stop_ = tab_stop_;
}

bool OptionButton::OwnTabStop() const {
  const_cast<OptionButton*>(this)->SyncOwnTabStop();
  return own_tab_stop_;
}

void OptionButton::SetOwnTabStop(bool v) {
  SyncOwnTabStop();
  own_tab_stop_ = v;
  ApplyTabStop();
}

void OptionButton::ApplyTabStop() {
  // Must come first, or a direct write would be overwritten below unnoticed.
  SyncOwnTabStop();
  // With A selected and B not, both wishing a tab stop, A gets True and B False; once nothing is
  // selected, both get True.
  const bool stop = own_tab_stop_ && (value_ || !group_->selected);
  applied_tab_stop_ = stop;
  SetTabStop(stop);
}

void OptionButton::ApplyGroupTabStops(Container& container) {
  ++group_walks_;
  // Done outside the loop, which skips this button, so it is handled exactly once whether or not
  // the list holds it.
  ApplyTabStop();
  for (const ControlRef& child : container.Children()) {
    auto* option = dynamic_cast<OptionButton*>(child.get());
    if (option && option != this) option->ApplyTabStop();
  }
}

void OptionButton::JoinGroup() {
  const std::vector<ControlRef>& children = container_->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* before = dynamic_cast<OptionButton*>(it->get());
    if (!before || before == this) continue;
    group_ = before->group_;
    // A form file's loader writes each control's TabStop directly once it
    // has placed it, past the group's rule; the rule holds again for that
    // button now that the next one arrives.
    before->ApplyTabStop();
    return;
  }
  // A new record has no selection, so a button selected before siting meets the none-to-one case
  // in TakeSelection().
  group_ = std::make_shared<GroupState>();
}

void OptionButton::Site(Container* container) {
  ButtonControl::Site(container);
  const bool selected = value_;
  JoinGroup();
  if (selected) {
    TakeSelection();  // selected before it was sited: it takes the group's selection
  } else {
    ApplyTabStop();
  }
}

void OptionButton::Unsite() {
  // Both are saved up front: the old group must still be mended after this button has left its
  // container and taken a new record.
  Container* from = container_;
  std::shared_ptr<GroupState> group = group_;
  ButtonControl::Unsite();
  group_ = std::make_shared<GroupState>();
  if (value_) group_->selected = this;
  if (group->selected != this) return;
  group->selected = nullptr;  // the group lost its selected button
  if (!from) return;
  for (const ControlRef& child : from->Children()) {
    if (auto* option = dynamic_cast<OptionButton*>(child.get())) {
      // One remaining button is enough, as its walk reaches the others.
      option->ApplyGroupTabStops(*from);
      return;
    }
  }
}

void OptionButton::OnKey(KeyEvent& e) {
  // Without this, the release of an arrow key would move the selection a second time.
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
    // The remainder keeps the sign of a negative number, hence the added n: from index 0 of 3, a
    // step of -1 gives -1, then 2, the last button. As i stops at n - 1, the search never returns
    // to this button.
    OptionButton* next = group[((at + step * i) % n + n) % n];
    if (!next->CanFocus()) continue;
    // The group holds bare pointers, and handlers run by the focus change or by Click could
    // release the button between these calls.
    platform::Ref<OptionButton> keep(next);
    next->SetFocus();
    next->SetValue(true);
    return;
  }
}

void OptionButton::Paint(platform::HDC hdc, const platform::Rect& client) {
  OptionGlyph glyph{value_, DrawState(), static_cast<host::Appearance>(Appearance()), Pushed()};
  // The lambda receives only a position; the glyph's state was gathered beforehand, and the
  // alignment test tells the shared painter which side it goes on.
  PaintGlyphControl(hdc, client, alignment_ == 1, GlyphFill::kLeavesHoles,
                    [&](platform::Point at) { ControlLook::DrawOptionGlyph(hdc, at, glyph); });
}

}  // namespace vitrelle::host
