#include "host/forms/TabOrder.h"

#include <algorithm>
#include <atomic>

#include "host/forms/Control.h"

namespace vitrelle::host {
namespace {

// One counter for every form of every thread: a change anywhere makes every
// order be made again, which costs a walk and is never wrong.
std::atomic<std::uint64_t> g_generation{1};
// Numbers every making of an order, so that a place a control keeps from an
// older order (of this form or another) is never taken for a current one.
std::atomic<std::uint64_t> g_makings{0};

}  // namespace

std::uint64_t TabOrder::Generation() { return g_generation.load(std::memory_order_relaxed); }

void TabOrder::Changed() { g_generation.fetch_add(1, std::memory_order_relaxed); }

void TabOrder::Make(const std::function<void(std::vector<Control*>&)>& walk) {
  // Read first: a change made while walking leaves the order out of date.
  generation_ = Generation();
  made_id_ = g_makings.fetch_add(1, std::memory_order_relaxed) + 1;
  stops_.clear();
  positions_.clear();
  windowed_.clear();
  walk(stops_);
  positions_.reserve(stops_.size());
  for (int i = 0; i < static_cast<int>(stops_.size()); ++i) {
    positions_.emplace(stops_[i], i);
    Control& stop = *stops_[i];
    if (stop.tab_order_made_ != made_id_) {  // a stop listed twice keeps its first place
      stop.tab_order_made_ = made_id_;
      stop.tab_place_ = i;
    }
    if (stop.IsWindowed()) windowed_.push_back(i);
  }
  made_ = true;
}

std::size_t TabOrder::FirstWindowedIndex(int at, bool backwards) const {
  const std::size_t m = windowed_.size();
  if (!backwards) {
    return static_cast<std::size_t>(std::upper_bound(windowed_.begin(), windowed_.end(), at) -
                                    windowed_.begin()) %
           m;
  }
  const auto below = std::lower_bound(windowed_.begin(), windowed_.end(), at);
  return below == windowed_.begin() ? m - 1
                                    : static_cast<std::size_t>(below - windowed_.begin()) - 1;
}

int TabOrder::PositionOf(const Control* control) const {
  if (control && made_id_ != 0 && control->tab_order_made_ == made_id_) return control->tab_place_;
  auto it = positions_.find(control);
  return it == positions_.end() ? -1 : it->second;
}

}  // namespace vitrelle::host
