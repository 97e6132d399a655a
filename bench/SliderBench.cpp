// CleraSlider benchmarks, each against a floor measured in the same run:
//   BM_SliderDrag   a drag of 1,000 mouse moves, one pixel each, back and
//                   forth across a transparent slider over a patterned
//                   picture, then the same moves across an opaque one, in one
//                   run. Each move puts the thumb (6 x 13 pixels) one pixel
//                   further, so it should repaint the thumb's old and new
//                   area only, the same for both backgrounds.
//                   Counters: pixels repainted per move for each slider, and
//                   that against the thumb's area (px_ratio); time per move
//                   for each, against memcpy of the thumb's old and new
//                   pixels (ratio), and the transparent slider's time against
//                   the opaque one's (clear_vs_opaque).
//                   The slider that has the focus shows its cue, whose dashes
//                   are lines the surface keeps and draws again in every
//                   paint, whatever the area repainted: on this 560-pixel
//                   slider they are most of a move's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "host/controls/Shape.h"
#include "host/forms/Application.h"
#include "host/forms/Control.h"
#include "host/forms/Form.h"
#include "host/forms/Input.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdPicture.h"
#include "platform/Compositor.h"
#include "platform/Desktop.h"
#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "slider/CleraSlider.h"

namespace vitrelle::slider {
namespace {

using Clock = std::chrono::steady_clock;
double Ns(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

constexpr int kMoves = 1000;
constexpr int kWidthPx = 560, kTravelPx = 500, kStartPx = 30;
constexpr int kThumbWidthPx = 6, kThumbHeightPx = 13;
constexpr int kThumbPx = kThumbWidthPx * kThumbHeightPx;

// A form with a patterned picture, a transparent slider above and an opaque
// one below, both loaded as a form file loads them.
class Bench {
 public:
  Bench() : desktop_({kWidthPx + 80, 160, platform::ColorDepth::k32, 96}), app_(desktop_) {
    form_ = &app_.AddForm("Form1");
    form_->SetClientSize((kWidthPx + 40) * 15, 100 * 15);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(kWidthPx + 40) * 100);
    for (size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    form_->SetPicture(host::StdPicture::Wrap(
        platform::Picture::FromPixels(kWidthPx + 40, 100, pixels.data(), (kWidthPx + 40) * 4)));
    clear_ = Add("Clear", 0, 20);
    opaque_ = Add("Opaque", 1, 60);
    form_->Show();
    app_.loop().AdvanceBy(500);
    desktop_.compositor().TakePresentedDamage();
  }
  ~Bench() {
    form_->Unload();
    app_.DoEvents();
  }

  CleraSlider& clear() { return *clear_; }
  CleraSlider& opaque() { return *opaque_; }

  struct Drag {
    double ns = 0;
    std::int64_t pixels = 0;
  };
  // A press on the slider's track, kMoves moves of one pixel back and forth,
  // a release; the time and the pixels repainted by the moves.
  Drag DragAcross(CleraSlider& slider) {
    const int y = slider.Top() / 15 + 10;
    int x = kStartPx;
    Post(x, y, host::MouseAction::kDown, host::kLeftButton);
    desktop_.compositor().TakePresentedDamage();
    Drag d;
    int step = 1;
    const auto t0 = Clock::now();
    for (int i = 0; i < kMoves; ++i) {
      if (x + step < kStartPx || x + step > kStartPx + kTravelPx) step = -step;
      x += step;
      Post(x, y, host::MouseAction::kMove, host::kLeftButton);
      d.pixels += desktop_.compositor().TakePresentedDamage().Area();
    }
    d.ns = Ns(Clock::now() - t0);
    Post(x, y, host::MouseAction::kUp, host::kLeftButton);
    return d;
  }

  // memcpy of the thumb's old and new pixels, `times` times.
  double CopyNs(int times) {
    const platform::Screen& screen = desktop_.screen();
    const int stride = screen.StrideBytes() / 4;
    const std::uint32_t* src = screen.Pixels() + 30 * stride + 40;
    const auto t0 = Clock::now();
    for (int i = 0; i < times; ++i) {
      for (int y = 0; y < kThumbHeightPx; ++y) {
        std::memcpy(copy_.data() + y * kThumbWidthPx * 2, src + y * stride, kThumbWidthPx * 8);
      }
      benchmark::DoNotOptimize(copy_.data());
      benchmark::ClobberMemory();
    }
    return Ns(Clock::now() - t0);
  }

 private:
  CleraSlider* Add(const char* name, int back_style, int top_px) {
    CleraSliderRef s = CleraSlider::Create();
    s->SetName(name);
    form_->AddControl(s);
    s->Move(15 * 15, top_px * 15, kWidthPx * 15, 285);
    host::PropertyBag bag;
    bag.Put("BackStyle", host::Variant::Long(back_style));
    bag.Put("Max", host::Variant::Long(kTravelPx));
    s->ReadProperties(bag);
    return s.get();
  }
  void Post(int x, int y, host::MouseAction action, std::int16_t button) {
    platform::Point p{x, y};
    platform::ClientToScreen(form_->hWnd(), &p);
    app_.input().PostMouse(p, action, button);
    app_.DoEvents();
  }

  platform::Desktop desktop_;
  host::Application app_;
  host::Form* form_ = nullptr;
  CleraSlider* clear_ = nullptr;
  CleraSlider* opaque_ = nullptr;
  std::vector<std::uint32_t> copy_ = std::vector<std::uint32_t>(kThumbPx * 2);
};

void BM_SliderDrag(benchmark::State& state) {
  Bench bench;
  Bench::Drag clear, opaque;
  double copy_ns = 0;
  for (auto _ : state) {
    const Bench::Drag c = bench.DragAcross(bench.clear());
    const Bench::Drag o = bench.DragAcross(bench.opaque());
    clear.ns += c.ns;
    clear.pixels += c.pixels;
    opaque.ns += o.ns;
    opaque.pixels += o.pixels;
    copy_ns += bench.CopyNs(kMoves);
  }
  const double moves = static_cast<double>(state.iterations()) * kMoves;
  state.counters["thumb_px"] = kThumbPx;
  state.counters["clear_px_per_move"] = clear.pixels / moves;
  state.counters["opaque_px_per_move"] = opaque.pixels / moves;
  state.counters["clear_px_ratio"] = clear.pixels / moves / kThumbPx;
  state.counters["opaque_px_ratio"] = opaque.pixels / moves / kThumbPx;
  state.counters["clear_us_per_move"] = clear.ns / moves / 1000;
  state.counters["opaque_us_per_move"] = opaque.ns / moves / 1000;
  state.counters["clear_ratio"] = clear.ns / copy_ns;
  state.counters["opaque_ratio"] = opaque.ns / copy_ns;
  state.counters["clear_vs_opaque"] = clear.ns / opaque.ns;
}
BENCHMARK(BM_SliderDrag)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vitrelle::slider
