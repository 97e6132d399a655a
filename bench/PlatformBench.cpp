// Platform benchmarks, each reporting a ratio against a floor measured in the
// same run:
//   BM_BitBltFromScreen   BitBlt of a 112 x 17 window area into a memory DC,
//                         against memcpy of the same rows (ratio = blit / memcpy)
//   BM_RepaintAfterHide   hiding a 200 x 30 control and pumping on a 3840 x 2160
//                         screen, against the same on 640 x 480 (ratio = large /
//                         small; about 1 when the cost follows the damage)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace vitrelle::platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBatch = 64;

double Ns(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

HWND SolidWindow(HWND parent, const Rect& rect, COLORREF color) {
  WindowDesc desc;
  desc.parent = parent;
  desc.rect = rect;
  desc.visible = true;
  desc.painter = [color](HDC hdc, const Rect& client) { FillSolidRect(hdc, client, color); };
  return CreateDesktopWindow(desc);
}

void BM_BitBltFromScreen(benchmark::State& state) {
  constexpr int kW = 112, kH = 17;
  Desktop desktop({640, 480, ColorDepth::k32, 96});
  HWND form = SolidWindow(0, {0, 0, 640, 480}, RGB(10, 200, 30));
  HWND control = SolidWindow(form, Rect::FromXYWH(100, 100, kW, kH), RGB(200, 10, 30));
  desktop.Pump();
  HDC wdc = GetWindowDC(control);
  HDC mem = CreateCompatibleDC(wdc);
  const HBITMAP bmp = CreateCompatibleBitmap(wdc, kW, kH);
  const HGDIOBJ old = SelectObject(mem, bmp);

  const Screen& screen = desktop.screen();
  const int stride = screen.StrideBytes() / 4;
  const std::uint32_t* src = screen.Pixels() + 100 * stride + 100;
  std::vector<std::uint32_t> dst(kW * kH);
  double blit_ns = 0, copy_ns = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      benchmark::DoNotOptimize(BitBlt(mem, 0, 0, kW, kH, wdc, 0, 0, SRCCOPY));
    }
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      for (int y = 0; y < kH; ++y) {
        std::memcpy(dst.data() + y * kW, src + y * stride, kW * 4);
      }
      benchmark::DoNotOptimize(dst.data());
      benchmark::ClobberMemory();
    }
    const auto t2 = Clock::now();
    blit_ns += Ns(t1 - t0);
    copy_ns += Ns(t2 - t1);
  }
  const double n = static_cast<double>(state.iterations()) * kBatch;
  state.counters["bitblt_ns"] = blit_ns / n;
  state.counters["memcpy_ns"] = copy_ns / n;
  state.counters["ratio"] = blit_ns / copy_ns;
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(control, wdc);
}
BENCHMARK(BM_BitBltFromScreen);

// A form filling the screen with a 200 x 30 control on it.
struct HideScene {
  explicit HideScene(int w, int h) : desktop({w, h, ColorDepth::k32, 96}) {
    form = SolidWindow(0, {0, 0, w, h}, RGB(10, 200, 30));
    control = SolidWindow(form, Rect::FromXYWH(300, 200, 200, 30), RGB(200, 10, 30));
    desktop.Pump();
  }
  // Time of hiding the control and pumping; shows it again untimed.
  double HideAndPump() {
    DesktopScope scope(desktop);
    const auto t0 = Clock::now();
    ShowWindow(control, SW_HIDE);
    benchmark::DoNotOptimize(desktop.Pump());
    const auto t1 = Clock::now();
    ShowWindow(control, SW_SHOW);
    desktop.Pump();
    return Ns(t1 - t0);
  }
  Desktop desktop;
  HWND form = 0;
  HWND control = 0;
};

void BM_RepaintAfterHide(benchmark::State& state) {
  HideScene small(640, 480);
  HideScene large(3840, 2160);
  double small_ns = 0, large_ns = 0;
  for (auto _ : state) {
    small_ns += small.HideAndPump();
    large_ns += large.HideAndPump();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["small_ns"] = small_ns / n;
  state.counters["large_ns"] = large_ns / n;
  state.counters["ratio"] = large_ns / small_ns;
}
BENCHMARK(BM_RepaintAfterHide);

}  // namespace
}  // namespace vitrelle::platform
