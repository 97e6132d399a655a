// Soak: activations and refreshes, 100,000 in all, over the form of every
// class (every-class.vform: transparent and opaque, nested in frames), on a
// 32-bit screen and, for a fifth of them, on an 8-bit one (whose captures
// carry a palette). Every few steps the clock runs past the timers (the
// delayed captures, the focus); then the desktop must hold exactly the
// objects it held once the form had settled (device contexts, bitmaps,
// palettes, regions, pictures, fonts: the controls' own, one captured
// picture for each transparent control), and memory must stay flat: the
// heap in use and the resident size, measured before the first step (the
// form settled), after the first tenth and at the end, are printed, and the
// heap may not grow from the tenth to the end (the first steps fill the
// caches; the sanitizers' allocator keeps no such figure: there the leak
// check at exit stands in). CTest runs it with malloc's per-thread caches
// off (tests/CMakeLists.txt), which would count as heap in use; run by hand,
// set GLIBC_TUNABLES=glibc.malloc.tcache_count=0 likewise.
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "StressHost.h"
#include "StressRuns.h"
#include "host/forms/Control.h"
#include "host/forms/Form.h"
#include "host/runtime/MessageLoop.h"

#if defined(__SANITIZE_ADDRESS__)
#define VITRELLE_STRESS_HEAP_FIGURES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VITRELLE_STRESS_HEAP_FIGURES 0
#endif
#endif
#ifndef VITRELLE_STRESS_HEAP_FIGURES
#define VITRELLE_STRESS_HEAP_FIGURES 1
#endif

namespace vitrelle::stress {
namespace {

constexpr std::int64_t kSteps = 100000;
constexpr int kClockEvery = 10;    // steps between two runs of the clock
constexpr int kCheckEvery = 1000;  // steps between two counts
constexpr int kClockMs = 200;      // past Timer1 (50 ms) and Timer2 (100 ms after)

struct Memory {
  std::int64_t heap = 0;      // bytes malloc has handed out and not had back
  std::int64_t resident = 0;  // bytes of the process in memory
};

Memory Measure() {
  Memory m;
#if VITRELLE_STRESS_HEAP_FIGURES
  m.heap = static_cast<std::int64_t>(mallinfo2().uordblks);
#endif
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, pages = 0;
  statm >> size >> pages;
  m.resident = pages * sysconf(_SC_PAGESIZE);
  return m;
}

std::string Kib(std::int64_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

struct Figures {
  Memory before, warm, end;  // before the first step, after a tenth, at the end
};

// Runs `steps` steps on a fresh host of the given depth.
Figures Soak(const std::string& form_text, platform::ColorDepth depth, std::int64_t steps) {
  StressHost host(640, 480, host::Application::Mode::kRun, depth);
  host::Application& app = host.app();
  host::Form& form = host.Load(form_text, kEveryClassForm);
  form.Show();
  app.loop().AdvanceBy(500);
  const platform::ObjectCounts settled = host.desktop().Counts();
  std::vector<host::Object*> library;
  for (const host::ObjectRef& o : form.Controls()) {
    if (Registry().ClassNameOf(*host::Form::ControlOf(o.get())).rfind("Vitrelle.", 0) == 0) {
      library.push_back(o.get());
    }
  }
  Figures f;
  f.before = Measure();
  for (std::int64_t i = 1; i <= steps; ++i) {
    if (i % 2) {
      app.Deactivate(form);
      app.Activate(form);
    } else {
      library[static_cast<std::size_t>(i / 2) % library.size()]->Call("Refresh");
    }
    app.DoEvents();
    if (i % kClockEvery == 0) app.loop().AdvanceBy(kClockMs);
    if (i % kCheckEvery == 0 || i == steps) {
      if (i % kClockEvery) app.loop().AdvanceBy(kClockMs);
      EXPECT_EQ(host.desktop().Counts(), settled) << "after " << i << " steps";
      if (::testing::Test::HasFailure()) break;
    }
    if (i == steps / 10) f.warm = Measure();
  }
  f.end = Measure();
  form.Unload();
  EXPECT_EQ(host.CountsAfterTheApplication(), host.fresh()) << "once the form has gone";
  return f;
}

TEST(SoakTest, ActivationsAndRefreshesLeaveNoObjectBehindAndMemoryFlat) {
  const std::string form = EveryClassFormText();
  ASSERT_FALSE(form.empty());
  const std::int64_t steps = Scaled(kSteps, 200);
  struct Run {
    platform::ColorDepth depth;
    std::int64_t steps;
  };
  for (const Run& run : {Run{platform::ColorDepth::k32, steps - steps / 5},
                         Run{platform::ColorDepth::k8, steps / 5}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(run.depth)) + "-bit screen");
    const auto [before, warm, end] = Soak(form, run.depth, run.steps);
    std::cout << "[ soak     ] " << static_cast<int>(run.depth) << "-bit, " << run.steps
              << " steps: heap in use " << Kib(before.heap) << " before, " << Kib(warm.heap)
              << " after a tenth, " << Kib(end.heap) << " at the end; resident "
              << Kib(before.resident) << ", " << Kib(warm.resident) << ", " << Kib(end.resident)
              << "\n";
#if VITRELLE_STRESS_HEAP_FIGURES
    // Flat: what a step leaked would add up to many kilobytes by the end.
    if (!::testing::Test::HasFailure()) {
      EXPECT_LE(end.heap - warm.heap, 64 * 1024) << "the heap grew";
    }
#endif
  }
}

}  // namespace
}  // namespace vitrelle::stress
