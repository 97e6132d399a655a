// How activation and repainting scale with the number of controls, each
// against a floor measured in the same run:
//   BM_ScaleActivation/N    a form of N transparent controls of every class
//                           (CleraCheck, CleraRadio, CleraSlider and CleraFrame
//                           in turn), deactivated with no control transparent,
//                           then activated and run through its timers: time
//                           per control against one transparent refresh cycle
//                           of one CleraCheck on a small form (ratio =
//                           per control / one refresh cycle); the counter
//                           transparent counts the controls that captured
//   BM_ScalePump/N          a form of N plain windows; one 8 x 8 pixel damage
//                           repainted by a pump (what a control's invalidation
//                           costs); ratio = the pump on N windows / the same
//                           pump on 10 windows, so it stays near 1 when a pump
//                           visits only the windows near the damage
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchForms.h"
#include "check/CleraCheck.h"
#include "core/CleraControl.h"
#include "frame/CleraFrame.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdPicture.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Picture.h"
#include "platform/Window.h"
#include "radio/CleraRadio.h"
#include "slider/CleraSlider.h"

namespace vitrelle {
namespace {

using Clock = std::chrono::steady_clock;
double Ns(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

constexpr int kWidthTwips = 1680, kHeightTwips = 255;  // 112 x 17 pixels at 96 dpi
constexpr int kWidthPx = 112, kHeightPx = 17;

platform::Ref<core::CleraControl> MakeControl(int i) {
  switch (i % 4) {
    case 0:
      return check::CleraCheck::Create();
    case 1:
      return radio::CleraRadio::Create();
    case 2:
      return slider::CleraSlider::Create();
    default:
      return frame::CleraFrame::Create();
  }
}

// A desktop and a form of `count` controls on a patterned picture, in rows
// of at most 100, each loaded as a form file loads it.
class ScaleForm {
 public:
  ScaleForm(int count, bool every_class)
      : columns_(count < 100 ? count : 100),
        rows_((count + columns_ - 1) / columns_),
        desktop_({columns_ * kWidthPx + 40, rows_ * kHeightPx + 60, platform::ColorDepth::k32, 96}),
        app_(desktop_) {
    form_ = &app_.AddForm("Form1");
    form_->SetClientSize(columns_ * kWidthTwips, rows_ * kHeightTwips);
    bench::SetNoisePicture(*form_, columns_ * kWidthPx, rows_ * kHeightPx);
    host::PropertyBag bag = bench::CaptionFontBag();
    for (int i = 0; i < count; ++i) {
      platform::Ref<core::CleraControl> c =
          every_class ? MakeControl(i)
                      : platform::Ref<core::CleraControl>(check::CleraCheck::Create());
      c->SetName("Control" + std::to_string(i + 1));
      bag.Put("Caption", host::Variant::String(c->Name()));
      form_->AddControl(c);
      host::PropertyBag copy = bag;
      c->ReadProperties(copy);
      c->Move((i % columns_) * kWidthTwips, (i / columns_) * kHeightTwips, kWidthTwips,
              kHeightTwips);
      controls_.push_back(c.get());
    }
  }
  ~ScaleForm() {
    form_->Unload();
    app_.DoEvents();
  }

  host::Application& app() { return app_; }
  host::Form& form() { return *form_; }
  const std::vector<core::CleraControl*>& controls() const { return controls_; }

 private:
  int columns_, rows_;
  platform::Desktop desktop_;
  host::Application app_;
  host::Form* form_ = nullptr;
  std::vector<core::CleraControl*> controls_;
};

// One transparent refresh cycle of one CleraCheck, in ns (the floor).
double RefreshCycleNs() {
  constexpr int kCycles = 2000;
  ScaleForm one(1, false);
  one.form().Show();
  one.app().loop().AdvanceBy(500);
  core::CleraControl& c = *one.controls().front();
  c.Cycle().Refresh();
  const auto t0 = Clock::now();
  for (int i = 0; i < kCycles; ++i) c.Cycle().Refresh();
  return Ns(Clock::now() - t0) / kCycles;
}

void BM_ScaleActivation(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ScaleForm bench(count, true);
  bench.form().Show();
  bench.app().loop().AdvanceBy(500);
  double cycle_ns = 0, refresh_ns = 0;
  int transparent = 0;
  for (auto _ : state) {
    cycle_ns += bench::TimedFirstActivation(state, bench.app(), bench.form(), bench.controls());
    state.PauseTiming();
    transparent = 0;
    for (core::CleraControl* c : bench.controls()) transparent += c->Cycle().IsTransparent();
    refresh_ns += RefreshCycleNs();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["controls"] = count;
  state.counters["transparent"] = transparent;
  state.counters["per_control_us"] = cycle_ns / n / count / 1000;
  state.counters["refresh_cycle_us"] = refresh_ns / n / 1000;
  state.counters["ratio"] = (cycle_ns / count) / refresh_ns;
}
BENCHMARK(BM_ScaleActivation)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A desktop with one form of `count` plain child windows, 112 x 17 pixels
// each in rows of 100.
class WindowForm {
 public:
  explicit WindowForm(int count) : desktop_({11240, 1760, platform::ColorDepth::k32, 96}) {
    platform::WindowDesc form;
    form.rect = platform::Rect::FromXYWH(0, 0, 11240, 1760);
    form.frame = platform::WindowFrame::kFramed;
    form.visible = true;
    form.painter = [](platform::HDC hdc, const platform::Rect& client) {
      platform::FillSolidRect(hdc, client, platform::RGB(200, 200, 200));
    };
    form_ = platform::CreateDesktopWindow(form);
    for (int i = 0; i < count; ++i) {
      platform::WindowDesc child;
      child.parent = form_;
      child.rect = platform::Rect::FromXYWH((i % 100) * kWidthPx, (i / 100) * kHeightPx, kWidthPx,
                                            kHeightPx);
      child.visible = true;
      child.painter = [](platform::HDC hdc, const platform::Rect& client) {
        platform::FillSolidRect(hdc, client, platform::RGB(255, 255, 255));
      };
      platform::CreateDesktopWindow(child);
    }
    desktop_.Pump();
  }

  // One small damage in the middle of the first row, repainted, `times` times.
  double PumpNs(int times) {
    const platform::Rect damage = platform::Rect::FromXYWH(300, 30, 8, 8);
    platform::DesktopScope scope(desktop_);
    const auto t0 = Clock::now();
    for (int i = 0; i < times; ++i) {
      platform::InvalidateRect(0, &damage, platform::TRUE);
      benchmark::DoNotOptimize(desktop_.Pump());
    }
    return Ns(Clock::now() - t0);
  }

 private:
  platform::Desktop desktop_;
  platform::HWND form_ = 0;
};

void BM_ScalePump(benchmark::State& state) {
  constexpr int kBatch = 64;
  const int count = static_cast<int>(state.range(0));
  WindowForm small(10);
  WindowForm large(count);
  double small_ns = 0, large_ns = 0;
  for (auto _ : state) {
    large_ns += large.PumpNs(kBatch);
    small_ns += small.PumpNs(kBatch);
  }
  const double n = static_cast<double>(state.iterations()) * kBatch;
  state.counters["windows"] = count;
  state.counters["pump_ns"] = large_ns / n;
  state.counters["pump_10_windows_ns"] = small_ns / n;
  state.counters["ratio"] = large_ns / small_ns;
}
BENCHMARK(BM_ScalePump)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vitrelle
