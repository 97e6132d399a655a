// CleraFrame benchmarks, each against a floor measured in the same run:
//   BM_LayoutFrame          one LayoutFrame of a 3600 x 2400 twip etched frame
//                           with a caption (figures, caption move, ten lines),
//                           against the ten lines given the same colours, end
//                           points and visibility directly (ratio = layout /
//                           lines written): what the layout adds to the
//                           constituent writes any border needs
//   BM_FrameActivation      a form with a frame holding 100 transparent check
//                           boxes made active and run through the cycle (the
//                           frame's capture at once, the boxes' at 50 ms),
//                           against the same form with the frame opaque, in
//                           the same iterations (ratio = transparent frame /
//                           opaque frame): what the frame's own capture adds
//                           to the hundred captures of its children. The
//                           focus is on an opaque check box below the frame,
//                           first in tab order, which no capture hides: the
//                           host's focus moves (a focused box hidden for its
//                           capture hands the focus on) are left out
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "check/CleraCheck.h"
#include "frame/CleraFrame.h"
#include "frame/FrameBorder.h"
#include "host/controls/Label.h"
#include "host/controls/Line.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdPicture.h"
#include "platform/Desktop.h"
#include "platform/Picture.h"
#include "platform/Screen.h"

namespace vitrelle::frame {
namespace {

using Clock = std::chrono::steady_clock;
double Ns(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

constexpr int kCheckWidth = 1680, kCheckHeight = 255;  // 112 x 17 pixels at 96 dpi
constexpr int kColumns = 10, kRows = 10;
constexpr int kMargin = 240;

host::PropertyBag Bag(const std::string& caption, std::int32_t back_style) {
  host::PropertyBag bag;
  bag.Put("Caption", host::Variant::String(caption));
  bag.Put("FontSize", host::Variant::Single(8.25f));
  bag.Put("FontName", host::Variant::String("MS Sans Serif"));
  bag.Put("BackStyle", host::Variant::Long(back_style));
  return bag;
}

// A desktop and a form on a patterned picture holding one frame with
// `checks` transparent check boxes in rows of ten, each loaded as a form
// file loads it.
class Bench {
 public:
  Bench(int checks, core::BackStyleConstants frame_style)
      : desktop_(
            {FrameWidth() / 15 + 40, FrameHeight(checks) / 15 + 60, platform::ColorDepth::k32, 96}),
        app_(desktop_) {
    form_ = &app_.AddForm("Form1");
    form_->SetClientSize(FrameWidth(), FrameHeight(checks) + kCheckHeight);
    const int w = FrameWidth() / 15, h = (FrameHeight(checks) + kCheckHeight) / 15;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    form_->SetPicture(
        host::StdPicture::Wrap(platform::Picture::FromPixels(w, h, pixels.data(), w * 4)));

    CleraFrameRef frame = CleraFrame::Create();
    frame->SetName("Frame1");
    form_->AddControl(frame);
    frame->Move(0, 0, FrameWidth(), FrameHeight(checks));
    host::PropertyBag bag = Bag("Frame1", frame_style);
    frame->ReadProperties(bag);
    frame_ = frame.get();
    for (int i = 0; i < checks; ++i) {
      check::CleraCheckRef check = check::CleraCheck::Create();
      check->SetName("Check" + std::to_string(i + 1));
      form_->AddControl(check, frame_);
      const int left = kMargin + (i % kColumns) * kCheckWidth;
      const int top = 2 * kMargin + (i / kColumns) * kCheckHeight;
      check->Move(left, top, kCheckWidth, kCheckHeight);
      host::PropertyBag check_bag = Bag(check->Name(), core::kTransparent);
      check->ReadProperties(check_bag);
      checks_.push_back(check.get());
    }
    check::CleraCheckRef focus = check::CleraCheck::Create();
    focus->SetName("Focus");
    form_->AddControl(focus);
    focus->Move(0, FrameHeight(checks), kCheckWidth, kCheckHeight);
    host::PropertyBag focus_bag = Bag("Focus", core::kOpaque);
    focus->ReadProperties(focus_bag);
    focus->SetTabIndex(0);
    frame_->SetTabIndex(1);
    form_->Show();
    app_.loop().AdvanceBy(500);
  }
  ~Bench() {
    form_->Unload();
    app_.DoEvents();
  }

  // The form made active as if shown for the first time (nothing
  // transparent yet), and the cycle run to its end; nanoseconds.
  double Activation() {
    // Two benches live side by side: this one's desktop is the current one
    // while it runs.
    platform::DesktopScope scope(desktop_);
    app_.Deactivate(*form_);
    frame_->Cycle().SetTransparent(false);
    for (check::CleraCheck* c : checks_) c->Cycle().SetTransparent(false);
    app_.DoEvents();
    const auto t0 = Clock::now();
    app_.Activate(*form_);
    app_.loop().AdvanceBy(200);
    return Ns(Clock::now() - t0);
  }

  CleraFrame& frame() { return *frame_; }

 private:
  static int FrameWidth() { return 2 * kMargin + kColumns * kCheckWidth; }
  static int FrameHeight(int checks) {
    return 3 * kMargin + (checks + kColumns - 1) / kColumns * kCheckHeight;
  }

  platform::Desktop desktop_;
  host::Application app_;
  host::Form* form_ = nullptr;
  CleraFrame* frame_ = nullptr;
  std::vector<check::CleraCheck*> checks_;
};

void BM_LayoutFrame(benchmark::State& state) {
  constexpr int kBatch = 64;
  Bench bench(0, core::kTransparent);
  CleraFrame& frame = bench.frame();
  frame.Move(0, 0, 3600, 2400);
  const BorderLines lines =
      FrameBorder::Lines({}, {.width = 3600,
                              .height = 2400,
                              .t = 15,
                              .y = 97,
                              .caption_left = static_cast<float>(frame.lblCaption()->Left()),
                              .caption_width = static_cast<float>(frame.lblCaption()->Width())});
  double layout_ns = 0, lines_ns = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) frame.LayoutFrame();
    layout_ns += Ns(Clock::now() - t0);
    t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      for (int l = 0; l < kBorderLineCount; ++l) {
        host::Line& line = *frame.BorderLineOf(static_cast<BorderLine>(l));
        const LineSetting& s = lines[l];
        line.SetBorderColor(*s.color);
        line.SetEndpoints(s.ends->x1, s.ends->y1, s.ends->x2, s.ends->y2);
        line.SetVisible(s.visible);
      }
    }
    lines_ns += Ns(Clock::now() - t0);
  }
  const double n = static_cast<double>(state.iterations()) * kBatch;
  state.counters["layout_ns"] = layout_ns / n;
  state.counters["lines_ns"] = lines_ns / n;
  state.counters["ratio"] = layout_ns / lines_ns;
}
BENCHMARK(BM_LayoutFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameActivation(benchmark::State& state) {
  constexpr int kChecks = kColumns * kRows;
  Bench transparent(kChecks, core::kTransparent);
  Bench opaque(kChecks, core::kOpaque);
  double transparent_ns = 0, opaque_ns = 0;
  for (auto _ : state) {
    transparent_ns += transparent.Activation();
    opaque_ns += opaque.Activation();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["checks"] = kChecks;
  state.counters["transparent_ms"] = transparent_ns / n / 1e6;
  state.counters["opaque_ms"] = opaque_ns / n / 1e6;
  state.counters["ratio"] = transparent_ns / opaque_ns;
}
BENCHMARK(BM_FrameActivation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vitrelle::frame
