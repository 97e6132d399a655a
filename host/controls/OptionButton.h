// OptionButton: a windowed option with a caption; Value is a Boolean.
//
// The option buttons sited in one container form one group: setting Value
// True clears the others of the group (without events on them) and raises
// "Click" on the one that became selected; a write that leaves Value as it
// was raises nothing. A click selects the button; Left/Up and Right/Down move
// the focus and the selection to the previous / next button of the group in
// tab order (among those that can take the focus, wrapping around).
//
// Tab stops: while a button of the group is selected, it alone is the
// group's tab stop (if its TabStop is True); with none selected every button
// keeps its own TabStop. TabStop reads back as it was set.
//
// The group's state: the buttons of one container share one record of which
// of them is selected. A button joins it when it is sited, through the
// button sited before it in the container (the nearest one back in the
// container's list: placing buttons one after another looks at each child
// once in all); so placing a button, or loading it unselected, looks at no
// other member of its group. Only a change of the group's selection from
// none to one or from one to none walks the group (every other member's tab
// stop changes then); moving the selection from one button to another
// touches those two.
//
// Events: Click, DblClick, GotFocus, LostFocus, KeyDown, KeyPress, KeyUp,
// MouseDown, MouseMove, MouseUp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/controls/ButtonControl.h"

namespace vitrelle::host {

class OptionButton : public ButtonControl {
 public:
  OptionButton();

  const MemberTable& Members() const override;

  bool Value() const { return value_; }
  void SetValue(bool value);
  // 0 glyph at the left, 1 at the right; other values raise 380.
  std::int16_t Alignment() const { return alignment_; }
  void SetAlignment(std::int16_t alignment);
  // TabStop as set, whatever the group makes of it.
  bool OwnTabStop() const;
  void SetOwnTabStop(bool v);

  // The option buttons of this one's container, in tab order (this one
  // alone when not sited).
  std::vector<OptionButton*> Group() const;
  // How many times this button has walked its group to set the tab stops
  // (the group's selection came or went): what placing and loading cost.
  int GroupWalks() const { return group_walks_; }

  void Site(Container* container) override;
  void Unsite() override;

 protected:
  void OnActivate() override { SetValue(true); }
  void OnKey(KeyEvent& e) override;
  void OnDoubleClick() override { RaiseEvent("DblClick"); }
  void Paint(platform::HDC hdc, const platform::Rect& client) override;

 private:
  // What the buttons of one container share.
  struct GroupState {
    OptionButton* selected = nullptr;
  };

  // Shares the state of the button sited before this one in the container,
  // or starts the container's own.
  void JoinGroup();
  // This button became selected: the one selected before is cleared, and
  // the tab stops follow.
  void TakeSelection();
  // This button was cleared by a write of Value.
  void GiveUpSelection();
  // Sets the tab stop the group's rule gives this button.
  void ApplyTabStop();
  // Applies the rule to every button of the container.
  void ApplyGroupTabStops(Container& container);
  // Notices a TabStop written directly through Control::SetTabStop.
  void SyncOwnTabStop();
  void MoveInGroup(int step);

  bool value_ = false;
  std::int16_t alignment_ = 0;
  bool own_tab_stop_ = true;
  bool applied_tab_stop_ = true;  // what ApplyTabStop last wrote
  std::shared_ptr<GroupState> group_ = std::make_shared<GroupState>();
  int group_walks_ = 0;
};

}  // namespace vitrelle::host
