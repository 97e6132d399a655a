// A probe user control that owns a RefreshCycle (a plain surface, a
// windowless marker in its middle, Timer1 and Timer2), a container that
// answers CleraFrame's default interface, and the fixture the refresh cycle
// tests share: a form with a picture whose every pixel is its own colour.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/CaptureInProgress.h"
#include "core/ClassIds.h"
#include "core/Enumerations.h"
#include "core/RefreshCycle.h"
#include "host/forms/Ambient.h"
#include "host/forms/Application.h"
#include "host/forms/Extender.h"
#include "host/forms/Focus.h"
#include "host/forms/Form.h"
#include "host/forms/HostFixture.h"
#include "host/forms/Timer.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdPicture.h"
#include "platform/Gdi.h"
#include "platform/Picture.h"
#include "platform/Png.h"

namespace vitrelle::core::cycle_test {

using host::testing::HostFixture;
using host::testing::HostOptions;
using platform::COLORREF;
using platform::RGB;

constexpr COLORREF kSurfaceColor = RGB(200, 0, 200);
constexpr COLORREF kMarkerColor = RGB(250, 250, 0);

// The form's picture: every pixel its own colour.
inline platform::Image Background(int width, int height) {
  platform::Image image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.pixels.push_back(0xFF000000u | (static_cast<std::uint32_t>(x % 256) << 16) |
                             (static_cast<std::uint32_t>(y % 256) << 8) |
                             static_cast<std::uint32_t>((x * 7 + y * 13) % 256));
    }
  }
  return image;
}

// A windowless constituent painted in one colour.
class Marker : public host::Control {
 public:
  static platform::Ref<Marker> Make() { return platform::Ref<Marker>::Adopt(new Marker()); }
  const host::MemberTable& Members() const override {
    static const host::MemberTable table("Marker");
    return table;
  }
  void PaintWindowless(platform::HDC hdc) override {
    platform::FillSolidRect(hdc, PixelRect(), kMarkerColor);
  }
};

// A user control made of a plain surface, a windowless marker in its middle,
// and the two timers of the cycle; BackStyle is a plain field the cycle reads.
class CycleProbe : public host::UserControl {
 public:
  static platform::Ref<CycleProbe> Make(RefreshTraits traits) {
    return platform::Ref<CycleProbe>::Adopt(new CycleProbe(std::move(traits)));
  }

  const host::MemberTable& Members() const override {
    static const host::MemberTable table = [] {
      host::MemberTable t("CycleProbe");
      t.Add(host::Prop<CycleProbe>(
          "BackStyle", host::PropertyDispId(1), host::LongType(),
          [](CycleProbe& p) { return p.back_style; },
          [](CycleProbe& p, std::int32_t v) {
            p.back_style = static_cast<BackStyleConstants>(v);
          }));
      return t;
    }();
    return table;
  }

  void Initialize() override {
    SetBackColor(kSurfaceColor);
    platform::Ref<Marker> marker = Marker::Make();
    marker->SetName("Marker");
    marker->Site(this);
    marker->Move(300, 60, 150, 90);
    timer1_ = MakeTimer("Timer1", RefreshCycle::kDelayedRefreshMs);
    timer2_ = MakeTimer("Timer2", RefreshCycle::kFocusDelayMs);
    cycle_.SetTimers(timer1_, timer2_);
  }
  void ReadProperties(host::PropertyBag&) override {
    if (Ambient().UserMode()) cycle_.AttachParent();
  }

  RefreshCycle& cycle() { return cycle_; }
  host::Timer& timer1() { return *timer1_; }
  host::Timer& timer2() { return *timer2_; }

  BackStyleConstants back_style = kTransparent;

 private:
  explicit CycleProbe(RefreshTraits traits) : cycle_(*this, std::move(traits), back_style) {}

  host::Timer* MakeTimer(const char* name, int interval) {
    auto timer = platform::Ref<host::Timer>::Adopt(new host::Timer());
    timer->SetName(name);
    timer->SetEnabled(false);
    timer->SetInterval(interval);
    timer->Site(this);
    return timer.get();
  }

  host::Timer* timer1_ = nullptr;
  host::Timer* timer2_ = nullptr;
  RefreshCycle cycle_;
};

// A container user control that answers CleraFrame's default interface.
class FrameProbe : public host::UserControl {
 public:
  static platform::Ref<FrameProbe> Make() {
    return platform::Ref<FrameProbe>::Adopt(new FrameProbe());
  }
  const host::MemberTable& Members() const override {
    static const host::MemberTable table("FrameProbe", kIidCleraFrame);
    return table;
  }
  bool HoldsControls() const override { return true; }
};

inline HostOptions Options(host::Application::Mode mode, int dpi = 96) {
  HostOptions o;
  o.desktop.dpi = dpi;
  o.mode = mode;
  o.show = false;
  return o;
}

class CycleFixture : public HostFixture {
 public:
  explicit CycleFixture(const HostOptions& options)
      : HostFixture(options), background_(Background(320, 240)) {
    ResetCaptureInProgress();
    form().SetPicture(host::StdPicture::Wrap(platform::Picture::FromPixels(
        background_.width, background_.height, background_.pixels.data(), background_.width * 4)));
  }

  // Loaded as a form file loads a control with saved properties.
  CycleProbe& Load(RefreshTraits traits = {}, host::Container* in = nullptr,
                   platform::Rect twips = platform::Rect::FromXYWH(600, 450, 1500, 300)) {
    platform::Ref<CycleProbe> probe = CycleProbe::Make(std::move(traits));
    probe->SetName("Probe" + std::to_string(form().Controls().size() + 1));
    form().AddControl(probe, in);
    host::PropertyBag bag;
    probe->ReadProperties(bag);
    probe->Move(twips.left, twips.top, twips.Width(), twips.Height());
    return *probe;
  }

  // Runs on the loop at the next DoEvents: the first one inside a capture.
  void PostWork(std::function<void()> work) { app().loop().Post(std::move(work)); }

  // Whether the picture holds exactly the background under the control.
  ::testing::AssertionResult ShowsBackground(const host::StdPicture* picture,
                                             const host::Control& control) const {
    if (!picture || picture->IsEmpty()) return ::testing::AssertionFailure() << "no picture";
    const platform::Rect r = control.PixelRect();
    const platform::Picture& p = *picture->picture();
    if (p.WidthPixels() != r.Width() || p.HeightPixels() != r.Height()) {
      return ::testing::AssertionFailure()
             << "picture " << p.WidthPixels() << "x" << p.HeightPixels() << ", control "
             << r.Width() << "x" << r.Height();
    }
    const std::vector<std::uint32_t> pixels = p.Pixels();
    for (int y = 0; y < r.Height(); ++y) {
      for (int x = 0; x < r.Width(); ++x) {
        const COLORREF got = platform::PixelToColorref(pixels[y * r.Width() + x]);
        if (got != background_.ColorAt(r.left + x, r.top + y)) {
          return ::testing::AssertionFailure() << "differs at " << x << "," << y;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

 private:
  platform::Image background_;
};

class RunModeTest : public ::testing::Test, public CycleFixture {
 protected:
  RunModeTest() : CycleFixture(Options(host::Application::Mode::kRun)) {}
};

}  // namespace vitrelle::core::cycle_test
