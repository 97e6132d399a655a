// Painting benchmarks, each against a floor measured in the same run:
//   BM_RepaintArea   a repaint of a 200 x 30 pixel area of a form holding a
//                    check box, a label and an image with a picture, against
//                    a pixman fill plus a pixman blit of the same 200 x 30
//                    pixels (ratio = repaint / floor)
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "host/controls/CheckBox.h"
#include "host/controls/Image.h"
#include "host/controls/Label.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/runtime/StdPicture.h"
#include "platform/Compositor.h"
#include "platform/Desktop.h"
#include "platform/Picture.h"
#include "platform/Region.h"
#include "platform/WindowSystem.h"

namespace vitrelle::host {
namespace {

using Clock = std::chrono::steady_clock;
double Ns(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

constexpr int kAreaW = 200, kAreaH = 30;  // pixels
constexpr int kTwips = 15;                // per pixel at 96 dpi
constexpr int kBatch = 16;

// The area's controls, in pixels from the area's top-left corner at (20, 20)
// of the form's client area: a check box, a label and a 32 x 24 picture.
class Scene {
 public:
  Scene() : desktop_({640, 480, platform::ColorDepth::k32, 96}), app_(desktop_) {
    form_ = &app_.AddForm("Form1");
    form_->SetClientSize(400 * kTwips, 200 * kTwips);
    auto at = [](int px) { return (20 + px) * kTwips; };

    auto check = platform::Ref<CheckBox>::Adopt(new CheckBox());
    check->SetName("Check1");
    form_->AddControl(check);
    check->Move(at(4), at(6), 100 * kTwips, 17 * kTwips);
    check->SetCaption("Check1");
    check->SetValue(1);

    auto label = platform::Ref<Label>::Adopt(new Label());
    label->SetName("Label1");
    form_->AddControl(label);
    label->Move(at(110), at(8), 50 * kTwips, 13 * kTwips);
    label->SetCaption("Label1");

    std::vector<std::uint32_t> pixels(32 * 24);
    for (size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    auto image = platform::Ref<Image>::Adopt(new Image());
    image->SetName("Image1");
    form_->AddControl(image);
    image->Move(at(164), at(3), 32 * kTwips, 24 * kTwips);
    image->SetPicture(
        StdPicture::Wrap(platform::Picture::FromPixels(32, 24, pixels.data(), 32 * 4)));

    form_->Show();
    app_.DoEvents();
    const platform::Window* w = desktop_.windows().Find(form_->hWnd());
    const platform::Rect client = desktop_.windows().ClientScreenRect(*w);
    area_ = platform::Rect::FromXYWH(client.left + 20, client.top + 20, kAreaW, kAreaH);
  }
  ~Scene() {
    form_->Unload();
    app_.DoEvents();
  }

  std::int64_t Repaint() {
    platform::DesktopScope scope(desktop_);
    return desktop_.compositor().Repaint(platform::Region(area_));
  }

 private:
  platform::Desktop desktop_;
  Application app_;
  Form* form_ = nullptr;
  platform::Rect area_;
};

// A pixman fill of the area, then a pixman blit of the area from another
// image: the least any repaint of it costs.
class Floor {
 public:
  Floor() : target_(kAreaW * kAreaH), source_(kAreaW * kAreaH, 0xFF336699u) {}
  void Run() {
    pixman_fill(target_.data(), kAreaW, 32, 0, 0, kAreaW, kAreaH, 0xFFC0C0C0u);
    pixman_blt(source_.data(), target_.data(), kAreaW, kAreaW, 32, 32, 0, 0, 0, 0, kAreaW, kAreaH);
    benchmark::DoNotOptimize(target_.data());
    benchmark::ClobberMemory();
  }

 private:
  std::vector<std::uint32_t> target_;
  std::vector<std::uint32_t> source_;
};

void BM_RepaintArea(benchmark::State& state) {
  Scene scene;
  Floor floor;
  double repaint_ns = 0, floor_ns = 0;
  std::int64_t pixels = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) pixels += scene.Repaint();
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) floor.Run();
    const auto t2 = Clock::now();
    repaint_ns += Ns(t1 - t0);
    floor_ns += Ns(t2 - t1);
  }
  const double n = static_cast<double>(state.iterations()) * kBatch;
  state.counters["repaint_us"] = repaint_ns / n / 1000;
  state.counters["floor_ns"] = floor_ns / n;
  state.counters["pixels"] = static_cast<double>(pixels) / n;
  state.counters["ratio"] = repaint_ns / floor_ns;
}
BENCHMARK(BM_RepaintArea)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vitrelle::host
