// TabOrder: a form's tab stops in order, kept from one focus move to the
// next. Every change that can alter a tab order (a control sited in or taken
// off a container, a form's list of controls changing, a TabIndex or TabStop
// set to another value) moves the tab-order generation on; an order made at
// an older generation is made again, once, the next time it is asked for.
// Showing, hiding, enabling and disabling a control leave the order as it is:
// it lists the stops whether or not they can take the focus now, and the
// focus tests that as it steps. A focus move, a Tab or an arrow-key step
// finds its place in the order in constant time.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace vitrelle::host {

class Control;

class TabOrder {
 public:
  // The generation every tab order is checked against.
  static std::uint64_t Generation();
  // Called by every change that can alter a tab order.
  static void Changed();

  // Whether the order was made at the current generation.
  bool IsCurrent() const { return made_ && generation_ == Generation(); }
  // Makes the order anew from the stops that `walk` lists.
  void Make(const std::function<void(std::vector<Control*>&)>& walk);

  const std::vector<Control*>& Stops() const { return stops_; }
  // The place of the control among the stops, or -1.
  int PositionOf(const Control* control) const;

 private:
  bool made_ = false;
  std::uint64_t generation_ = 0;
  std::vector<Control*> stops_;
  std::unordered_map<const Control*, int> positions_;
};

}  // namespace vitrelle::host
