#include "host/forms/TabOrder.h"

#include <atomic>

namespace vitrelle::host {
namespace {

// One counter for every form of every thread: a change anywhere makes every
// order be made again, which costs a walk and is never wrong.
std::atomic<std::uint64_t> g_generation{1};

}  // namespace

std::uint64_t TabOrder::Generation() { return g_generation.load(std::memory_order_relaxed); }

void TabOrder::Changed() { g_generation.fetch_add(1, std::memory_order_relaxed); }

void TabOrder::Make(const std::function<void(std::vector<Control*>&)>& walk) {
  // Read first: a change made while walking leaves the order out of date.
  generation_ = Generation();
  stops_.clear();
  positions_.clear();
  walk(stops_);
  positions_.reserve(stops_.size());
  for (int i = 0; i < static_cast<int>(stops_.size()); ++i) positions_.emplace(stops_[i], i);
  made_ = true;
}

int TabOrder::PositionOf(const Control* control) const {
  auto it = positions_.find(control);
  return it == positions_.end() ? -1 : it->second;
}

}  // namespace vitrelle::host
