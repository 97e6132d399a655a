// CleraCheck benchmarks, each against a floor measured in the same run:
//   BM_TransparentRefresh   one refresh cycle of a transparent 1680 x 255 twip
//                           check box (hide, repaint, capture, show, repaint),
//                           against memcpy of its 112 x 17 pixels
//                           (ratio = refresh / memcpy)
//   BM_Activation/N         a form with N transparent check boxes made active
//                           and run through the cycle (the capture at once,
//                           Timer1's at 50 ms, Timer2's focus at 150 ms):
//                           time per control, which stays flat as N grows when
//                           every capture costs its own area only; ratio = per
//                           control / memcpy of one control's pixels
//   BM_ActivationFocusElsewhere/N  the same with the focus on an opaque check
//                           box first in tab order, which no capture hides:
//                           the host's focus moves are left out, what stays is
//                           the captures and the timers
//   BM_PicturesAfterRefreshes  10,000 refreshes of one check box: the pictures
//                           and bitmaps alive before and after (must not grow)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchForms.h"
#include "check/CleraCheck.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdPicture.h"
#include "platform/Desktop.h"
#include "platform/Picture.h"
#include "platform/Screen.h"

namespace vitrelle::check {
namespace {

using Clock = std::chrono::steady_clock;
double Ns(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

constexpr int kWidthTwips = 1680, kHeightTwips = 255;  // 112 x 17 pixels at 96 dpi
constexpr int kWidthPx = 112, kHeightPx = 17;

// A desktop and a form of `columns` x `rows` check boxes on a patterned
// picture, each loaded as a form file loads it; the first one opaque when
// asked.
enum class First { kTransparent, kOpaque };

class Bench {
 public:
  Bench(int columns, int rows, First first = First::kTransparent)
      : desktop_({columns * kWidthPx + 40, rows * kHeightPx + 60, platform::ColorDepth::k32, 96}),
        app_(desktop_) {
    form_ = &app_.AddForm("Form1");
    form_->SetClientSize(columns * kWidthTwips, rows * kHeightTwips);
    bench::SetNoisePicture(*form_, columns * kWidthPx, rows * kHeightPx);
    host::PropertyBag bag = bench::CaptionFontBag();
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        CleraCheckRef check = CleraCheck::Create();
        check->SetName("Check" + std::to_string(checks_.size() + 1));
        bag.Put("Caption", host::Variant::String(check->Name()));
        form_->AddControl(check);
        host::PropertyBag copy = bag;
        if (first == First::kOpaque && checks_.empty()) {
          copy.Put("BackStyle", host::Variant::Integer(1));
        }
        check->ReadProperties(copy);
        check->Move(c * kWidthTwips, r * kHeightTwips, kWidthTwips, kHeightTwips);
        checks_.push_back(check.get());
      }
    }
  }
  ~Bench() {
    form_->Unload();
    app_.DoEvents();
  }

  platform::Desktop& desktop() { return desktop_; }
  host::Application& app() { return app_; }
  host::Form& form() { return *form_; }
  const std::vector<CleraCheck*>& checks() const { return checks_; }

  // memcpy of one control's rows of the screen, `times` times.
  double CopyNs(int times) {
    const platform::Screen& screen = desktop_.screen();
    const int stride = screen.StrideBytes() / 4;
    const std::uint32_t* src = screen.Pixels() + 30 * stride + 10;
    const auto t0 = Clock::now();
    for (int i = 0; i < times; ++i) {
      for (int y = 0; y < kHeightPx; ++y) {
        std::memcpy(copy_.data() + y * kWidthPx, src + y * stride, kWidthPx * 4);
      }
      benchmark::DoNotOptimize(copy_.data());
      benchmark::ClobberMemory();
    }
    return Ns(Clock::now() - t0);
  }

 private:
  platform::Desktop desktop_;
  host::Application app_;
  host::Form* form_ = nullptr;
  std::vector<CleraCheck*> checks_;
  std::vector<std::uint32_t> copy_ = std::vector<std::uint32_t>(kWidthPx * kHeightPx);
};

void BM_TransparentRefresh(benchmark::State& state) {
  constexpr int kBatch = 16;
  Bench bench(1, 1);
  bench.form().Show();
  bench.app().loop().AdvanceBy(500);
  CleraCheck& check = *bench.checks().front();
  double refresh_ns = 0, copy_ns = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) check.Cycle().Refresh();
    refresh_ns += Ns(Clock::now() - t0);
    copy_ns += bench.CopyNs(kBatch);
  }
  const double n = static_cast<double>(state.iterations()) * kBatch;
  state.counters["refresh_us"] = refresh_ns / n / 1000;
  state.counters["memcpy_ns"] = copy_ns / n;
  state.counters["ratio"] = refresh_ns / copy_ns;
}
BENCHMARK(BM_TransparentRefresh)->Unit(benchmark::kMicrosecond);

void RunActivation(benchmark::State& state, First first) {
  const int count = static_cast<int>(state.range(0));
  const int columns = count < 10 ? count : 10;
  Bench bench(columns, count / columns, first);
  bench.form().Show();
  bench.app().loop().AdvanceBy(500);
  double cycle_ns = 0, copy_ns = 0;
  for (auto _ : state) {
    cycle_ns += bench::TimedFirstActivation(state, bench.app(), bench.form(), bench.checks());
    state.PauseTiming();
    copy_ns += bench.CopyNs(count);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations()) * count;
  state.counters["controls"] = count;
  state.counters["per_control_us"] = cycle_ns / n / 1000;
  state.counters["ratio"] = cycle_ns / copy_ns;
}

void BM_Activation(benchmark::State& state) { RunActivation(state, First::kTransparent); }
BENCHMARK(BM_Activation)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ActivationFocusElsewhere(benchmark::State& state) { RunActivation(state, First::kOpaque); }
BENCHMARK(BM_ActivationFocusElsewhere)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PicturesAfterRefreshes(benchmark::State& state) {
  constexpr int kRefreshes = 10000;
  Bench bench(1, 1);
  bench.form().Show();
  bench.app().loop().AdvanceBy(500);
  CleraCheck& check = *bench.checks().front();
  const platform::ObjectCounts before = bench.desktop().Counts();
  double copy_ns = 0, refresh_ns = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kRefreshes; ++i) check.Cycle().Refresh();
    refresh_ns += Ns(Clock::now() - t0);
    copy_ns += bench.CopyNs(kRefreshes);
  }
  const platform::ObjectCounts after = bench.desktop().Counts();
  state.counters["pictures_before"] = before.pictures;
  state.counters["pictures_after"] = after.pictures;
  state.counters["bitmaps_before"] = before.bitmaps;
  state.counters["bitmaps_after"] = after.bitmaps;
  state.counters["dcs_after"] = after.dcs;
  state.counters["ratio"] = refresh_ns / copy_ns;
}
BENCHMARK(BM_PicturesAfterRefreshes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vitrelle::check
