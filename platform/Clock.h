// Time sources. Milliseconds since the clock's start.
//
// VirtualClock moves only when told (headless runs and tests: "50 ms later" is
// exact); RealClock follows the steady system clock (live runs).
#pragma once

#include <chrono>
#include <cstdint>

namespace vitrelle::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t NowMs() const = 0;
  virtual bool IsVirtual() const = 0;
};

class VirtualClock : public Clock {
 public:
  std::int64_t NowMs() const override { return now_; }
  bool IsVirtual() const override { return true; }
  void AdvanceTo(std::int64_t ms) {
    if (ms > now_) now_ = ms;
  }

 private:
  std::int64_t now_ = 0;
};

class RealClock : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  std::int64_t NowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }
  bool IsVirtual() const override { return false; }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace vitrelle::platform
