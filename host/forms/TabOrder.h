// TabOrder: a form's tab stops in order, kept from one focus move to the
// next. Every change that can alter a tab order (a control sited in or taken
// off a container, a form's list of controls changing, a TabIndex or TabStop
// set to another value) moves the tab-order generation on; an order made at
// an older generation is made again, once, the next time it is asked for.
// Showing, hiding, enabling and disabling a control leave the order as it is:
// it lists the stops whether or not they can take the focus now, and the
// focus tests that as it steps. A focus move, a Tab or an arrow-key step
// finds its place in the order in constant time, and steps only over the
// stops that have a window (a control gaining or losing its window moves
// the generation on too): one without a window never takes the focus.
#pragma once

#include <cstddef>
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
  // The first stop with a window that `take` (a callable taking a Control*
  // and answering bool) accepts, asked in the order of a step from place
  // `at` (forwards: at + 1, at + 2, ..., wrapping round to at itself last;
  // backwards the mirror image), each at most once; null when it accepts
  // none. `at` may be -1 (forwards) or the number of stops (backwards) to
  // start from the first or the last. The test is called directly, not
  // through a std::function: every focus move asks it once or twice.
  template <typename Take>
  Control* FirstWindowedFrom(int at, bool backwards, Take&& take) const {
    const std::size_t m = windowed_.size();
    if (m == 0) return nullptr;
    std::size_t k = FirstWindowedIndex(at, backwards);
    for (std::size_t step = 0; step < m; ++step) {
      Control* stop = stops_[static_cast<std::size_t>(windowed_[k])];
      if (take(stop)) return stop;
      k = backwards ? (k + m - 1) % m : (k + 1) % m;
    }
    return nullptr;
  }

 private:
  // The index in windowed_ of the first windowed place after `at` in the
  // direction of the step; windowed_ is not empty.
  std::size_t FirstWindowedIndex(int at, bool backwards) const;

  bool made_ = false;
  std::uint64_t generation_ = 0;
  std::vector<Control*> stops_;
  std::vector<int> windowed_;  // the places of the stops with a window, ascending
  std::unordered_map<const Control*, int> positions_;
  // Which making this order is (unique for the process, 0 before the first):
  // each stop keeps its place with this number, so finding a place mostly
  // reads the control instead of a table as large as the form. The table
  // answers when the control's mark is another order's (two orders of one
  // form, made one after the other) or the control is no stop.
  std::uint64_t made_id_ = 0;
};

}  // namespace vitrelle::host
