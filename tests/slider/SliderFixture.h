// A host for CleraSlider tests: a desktop and an application (run mode unless
// told otherwise), Form1 with a picture whose every pixel is its own colour,
// sliders placed as a form file places them (moved to their rectangle, then
// loaded from a bag or initialised), and an event spy on each (the host
// fixture's log(): one "Name.Event args" line an event).
//
// The form is not shown until the test says so (ShowForm), so that the first
// activation, and the capture it makes, happen under the test's eyes.
//
// Points are given in twips of a slider (Point) and turned into pixels of
// the form's client area, where the host fixture's mouse helpers work.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/CaptureInProgress.h"
#include "core/CycleProbe.h"
#include "host/controls/Shape.h"
#include "host/forms/Extender.h"
#include "host/forms/Focus.h"
#include "host/forms/Form.h"
#include "host/forms/HostFixture.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdPicture.h"
#include "host/runtime/Variant.h"
#include "platform/Picture.h"
#include "platform/Png.h"
#include "slider/CleraSlider.h"

namespace vitrelle::slider::testing {

using host::testing::HostFixture;
using host::testing::HostOptions;

// Where a slider goes, in twips of its container.
struct Placement {
  int left = 240;
  int top = 240;
  int width = 1680;
  int height = 285;
};

inline HostOptions Hidden(host::Application::Mode mode = host::Application::Mode::kRun) {
  HostOptions options;
  options.mode = mode;
  options.show = false;
  return options;
}

// The object the form's code sees for the control.
inline host::Object& Ext(CleraSlider& control) { return *control.Extender(); }

using Entries = std::vector<std::pair<std::string, host::Variant>>;

// A bag with the given entries (key, value), in order.
inline host::PropertyBag Bag(const Entries& entries = {}) {
  host::PropertyBag bag;
  for (const auto& [key, value] : entries) bag.Put(key, value);
  return bag;
}

inline host::Variant Long(std::int32_t v) { return host::Variant::Long(v); }

// The parts of a slider shown at `area` (form pixels) that are not its
// background: the groove, the thumb, the focus cue's rows and columns, and,
// when shown, two pixels round the edge for the border (its slanted lines
// drop by one on the way).
inline std::vector<platform::Rect> SliderParts(const CleraSlider& s, const platform::Rect& area) {
  const platform::Rect thumb = s.Picture1()->PixelRect();
  std::vector<platform::Rect> parts{
      {area.left + 6, area.top + 7, area.left + s.TrackEnd() / 15, area.top + 12},
      platform::Rect::FromXYWH(area.left + thumb.left, area.top + thumb.top, thumb.Width(),
                               thumb.Height())};
  const int x1 = area.left + 2, x2 = area.left + (s.Width() - 45) / 15;
  const int y1 = area.top + 2, y2 = area.top + 16;
  parts.push_back({x1, y1, x2 + 1, y1 + 1});
  parts.push_back({x1, y2, x2 + 1, y2 + 1});
  parts.push_back({x1, y1, x1 + 1, y2 + 1});
  parts.push_back({x2, y1, x2 + 1, y2 + 1});
  if (s.BorderStyle() != core::kBorderNone) {
    parts.push_back({area.left, area.top, area.right, area.top + 2});
    parts.push_back({area.left, area.bottom - 2, area.right, area.bottom});
    parts.push_back({area.left, area.top, area.left + 2, area.bottom});
    parts.push_back({area.right - 2, area.top, area.right, area.bottom});
  }
  return parts;
}

class SliderFixture : public HostFixture {
 public:
  explicit SliderFixture(const HostOptions& options = Hidden())
      : HostFixture(options), background_(core::cycle_test::Background(320, 240)) {
    core::ResetCaptureInProgress();
    form().SetPicture(host::StdPicture::Wrap(platform::Picture::FromPixels(
        background_.width, background_.height, background_.pixels.data(), background_.width * 4)));
  }

  const platform::Image& background() const { return background_; }

  // A slider loaded from saved properties, as a form file loads it: named,
  // sited (in the container, the form when null), moved, ReadProperties.
  CleraSlider& Load(const std::string& name, const host::PropertyBag& bag = {},
                    const Placement& at = {}, host::Container* in = nullptr) {
    CleraSliderRef control = Make(name, at, in);
    host::PropertyBag copy = bag;
    control->ReadProperties(copy);
    return *control;
  }
  // A slider placed new: InitProperties instead of a bag.
  CleraSlider& PlaceNew(const std::string& name, const Placement& at = {}) {
    CleraSliderRef control = Make(name, at, nullptr);
    control->InitProperties();
    return *control;
  }

  // The control with the keyboard focus, or null.
  host::Control* Focused() { return app().focus().Focused(form()); }

  void ShowForm() {
    form().Show();
    DoEvents();
  }

  // A control's rectangle in pixels of the form's client area.
  static platform::Rect RectOnForm(const host::Control& control) {
    platform::Rect r = control.PixelRect();
    for (host::Container* c = control.ContainerOf(); c;) {
      auto* parent = dynamic_cast<host::Control*>(c);
      if (!parent) break;
      const platform::Rect p = parent->PixelRect();
      r = platform::Rect::FromXYWH(r.left + p.left, r.top + p.top, r.Width(), r.Height());
      c = parent->ContainerOf();
    }
    return r;
  }
  // The pixel of the form's client area at (x, y) twips of the slider.
  static platform::Point Point(const CleraSlider& slider, int x, int y) {
    const platform::Rect area = RectOnForm(slider);
    return {area.left + x / 15, area.top + y / 15};
  }

  // The mouse on a slider, at twips of the slider (rounded down to a pixel).
  void PressOn(const CleraSlider& s, int x, int y = 150, std::int16_t button = host::kLeftButton) {
    const platform::Point p = Point(s, x, y);
    Press(p.x, p.y, button);
  }
  void MoveOn(const CleraSlider& s, int x, int y = 150) {
    const platform::Point p = Point(s, x, y);
    MoveTo(p.x, p.y);
  }
  void ReleaseOn(const CleraSlider& s, int x, int y = 150,
                 std::int16_t button = host::kLeftButton) {
    const platform::Point p = Point(s, x, y);
    Release(p.x, p.y, button);
  }

  // The events the spy saw starting with the prefix ("Slider1.Scroll").
  std::vector<std::string> Events(const std::string& prefix) const { return log().About(prefix); }
  // The log without the focus events (which the first press brings).
  std::vector<std::string> EventsSeen() const {
    std::vector<std::string> seen;
    for (const std::string& line : log().lines()) {
      if (line.find("Focus") == std::string::npos) seen.push_back(line);
    }
    return seen;
  }

 private:
  CleraSliderRef Make(const std::string& name, const Placement& at, host::Container* in) {
    CleraSliderRef control = CleraSlider::Create();
    control->SetName(name);
    host::Object& listed = form().AddControl(control, in);
    control->Move(at.left, at.top, at.width, at.height);
    host::testing::LogEvents(listed, name, log());
    return control;
  }

  platform::Image background_;
};

class SliderTest : public ::testing::Test, public SliderFixture {};

}  // namespace vitrelle::slider::testing
