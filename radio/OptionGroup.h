// OptionGroup: what an option button does among the other controls of its
// form, worked out from the form's Controls each time (nothing is cached, so
// a control added at run time or moved to another container takes part at
// once). Every routine works at run time only, reaches the other controls
// by late binding (their Name, Index, Container, TabIndex, TabStop, Enabled,
// Value and SetFocus), and ignores the host errors it meets: a write that
// fails is skipped, and a read that fails inside a test takes that test's
// branch, except where a routine says such a control is skipped.
//
// The group of a CleraRadio X: every CleraRadio or intrinsic OptionButton
// of the form whose container has the same Name as X's container (names,
// not identity: two frames of one control array hold one group).
//
//   Update                  X was just written True: X (by Name, and by
//                           Index in a control array) gets TabStop True,
//                           every other member TabStop False, then Value
//                           False, so Tab enters the group at its selected
//                           member.
//   FocusNextControl        the enabled control with a tab stop property in
//                           X's container whose TabIndex is the lowest above
//                           X's, else the lowest of the container (wrap),
//                           gets the focus; 30000 stands for none found.
//   FocusPreviousControl    the mirror image, highest below X's, else the
//                           highest; -30000 stands for none found.
//   ApplyStartupFocus       X gets the focus unless, with TabIndex 0, a
//                           member of its group is selected, or, with another
//                           TabIndex, some control of the form with a tab
//                           stop has a lower TabIndex.
// For keyboard movement a control shares X's container when both containers
// are forms, or when the containers' Names are equal.
#pragma once

#include <string>

namespace vitrelle::host {
class Form;
class Object;
}  // namespace vitrelle::host

namespace vitrelle::radio {

class CleraRadio;

class OptionGroup {
 public:
  explicit OptionGroup(CleraRadio& radio) : radio_(radio) {}

  void Update();
  void FocusNextControl();
  void FocusPreviousControl();
  void ApplyStartupFocus();

 private:
  // The form whose Controls are walked; null outside run time or off a form.
  host::Form* RunTimeForm() const;
  // Moves the focus by the arrow keys' rule (direction +1 or -1).
  void FocusBy(int direction);

  CleraRadio& radio_;
};

}  // namespace vitrelle::radio
