// The live window while the user drags: a press on the demo form, then mouse
// moves through Input, each followed by the messages and a present; the
// form's MouseMove handler drags the check box along, as a program moving a
// control with the mouse does. SDL runs on its dummy video driver unless
// SDL_VIDEODRIVER says otherwise.
//
// Figures, from one run:
//   fps                    frames presented per second;
//   upload_B/frame         bytes sent to the window's texture per frame;
//   damage_B/frame         bytes of the screen repainted per frame;
//   upload/damage          the two above: 1 when exactly the repainted
//                          pixels are sent;
//   frame/screen_memcpy    a frame's time (the input, the repaint, the
//                          present) against the floor, a memcpy of the whole
//                          screen measured here;
//   present/screen_memcpy  the present's part of it (the upload, drawing the
//                          texture into the window, presenting).
#if VITRELLE_HAVE_SDL2

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/DemoCommand.h"
#include "app/LiveSession.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/forms/Input.h"
#include "platform/Screen.h"

namespace vitrelle::app {
namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds of one memcpy of the whole screen, the fastest of many.
double ScreenMemcpyNs(const platform::Screen& screen) {
  const std::size_t bytes = static_cast<std::size_t>(screen.StrideBytes()) * screen.Height();
  std::vector<std::uint8_t> to(bytes);
  double best = 1e300;
  for (int i = 0; i < 200; ++i) {
    auto start = Clock::now();
    std::memcpy(to.data(), screen.Pixels(), bytes);
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  return best;
}

void BM_LiveDragPresent(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  LiveSession live(DemoCommand::DemoFormPath(), HeadlessOptions{});
  live.Start();
  host::Application& app = live.app();
  host::Form& form = live.form();
  host::Control* dragged = host::Form::ControlOf(form.FindControl("chkSun"));
  if (!dragged) {
    state.SkipWithError("the demo form has no chkSun to drag");
    return;
  }
  form.Connect("MouseMove", [&](host::EventArgs& args) {
    if (args[0].ToInteger() != host::kLeftButton) return;
    dragged->Move(static_cast<int>(args[2].ToDouble()) - 600, static_cast<int>(args[3].ToDouble()),
                  dragged->Width(), dragged->Height());
  });
  const double memcpy_ns = ScreenMemcpyNs(app.desktop().screen());

  host::Input& input = app.input();
  // The press lands on the form itself (y 157 is bare between the weather
  // frame and the check box at x 100), so that the form keeps the moves.
  auto at = [&](int client_x) { return live.session().ClientToScreen({client_x, 157}); };
  input.PostMouse(at(100), host::MouseAction::kDown, host::kLeftButton);
  app.DoEvents();
  live.backend().Present();
  const PresentTotals before = live.backend().totals();

  int x = 100, step = 3;
  double present_ns = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    x += step;
    if (x < 100 || x > 300) step = -step;
    input.PostMouse(at(x), host::MouseAction::kMove, host::kLeftButton);
    app.DoEvents();
    auto present_start = Clock::now();
    live.backend().Present();
    present_ns += std::chrono::duration<double, std::nano>(Clock::now() - present_start).count();
  }
  const double elapsed_ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  input.PostMouse(at(x), host::MouseAction::kUp, host::kLeftButton);
  app.DoEvents();

  const PresentTotals& after = live.backend().totals();
  const double frames = static_cast<double>(after.frames - before.frames);
  const double uploaded = static_cast<double>(after.uploaded_bytes - before.uploaded_bytes);
  const double damaged = static_cast<double>(after.damaged_bytes - before.damaged_bytes);
  if (frames <= 0) {
    state.SkipWithError("nothing was presented while dragging");
    return;
  }
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["upload_B/frame"] = uploaded / frames;
  state.counters["damage_B/frame"] = damaged / frames;
  state.counters["upload/damage"] = damaged > 0 ? uploaded / damaged : 0;
  state.counters["frame/screen_memcpy"] = elapsed_ns / frames / memcpy_ns;
  state.counters["present/screen_memcpy"] = present_ns / frames / memcpy_ns;
}
BENCHMARK(BM_LiveDragPresent)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace vitrelle::app

#endif  // VITRELLE_HAVE_SDL2
