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
// Events: Click, DblClick, GotFocus, LostFocus, KeyDown, KeyPress, KeyUp,
// MouseDown, MouseMove, MouseUp.
#pragma once

#include <cstdint>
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

  void Site(Container* container) override;
  void Unsite() override;

 protected:
  void OnActivate() override { SetValue(true); }
  void OnKey(KeyEvent& e) override;
  void OnDoubleClick() override { RaiseEvent("DblClick"); }
  void Paint(platform::HDC hdc, const platform::Rect& client) override;

 private:
  // Applies the group's tab-stop rule to every button of the group.
  void UpdateGroupTabStops();
  // Notices a TabStop written directly through Control::SetTabStop.
  void SyncOwnTabStop();
  void MoveInGroup(int step);

  bool value_ = false;
  std::int16_t alignment_ = 0;
  bool own_tab_stop_ = true;
  bool applied_tab_stop_ = true;  // what UpdateGroupTabStops last wrote
};

}  // namespace vitrelle::host
