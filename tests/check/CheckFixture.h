// A host for CleraCheck tests: a desktop and an application (run mode unless
// told otherwise), Form1 with a background picture of our own making, check
// boxes placed as a form file places them, and an event spy on each (the
// host fixture's log(): one "Name.Event args" line an event).
//
// The form is not shown until the test says so (ShowForm), so that the first
// activation, and the capture it makes, happen under the test's eyes.
//
// The background (Background) changes colour at every pixel, in both
// directions, so that a picture shifted by one pixel, scaled, or taken from
// the wrong window never matches it by accident.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "check/CleraCheck.h"
#include "core/CaptureInProgress.h"
#include "host/controls/Label.h"
#include "host/forms/Extender.h"
#include "host/forms/Focus.h"
#include "host/forms/Form.h"
#include "host/forms/HostFixture.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdPicture.h"
#include "host/runtime/Variant.h"
#include "platform/Picture.h"
#include "platform/Png.h"

namespace vitrelle::check::testing {

using host::testing::HostFixture;
using host::testing::HostOptions;

// The form's picture: a diagonal gradient crossed by a checkerboard of
// 3-pixel cells, with a dark ring; every pixel differs from its right and
// lower neighbours.
inline platform::Image Background(int width, int height) {
  platform::Image image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool cell = ((x / 3) + (y / 3)) % 2 == 0;
      const int dx = x - width / 2, dy = y - height / 2;
      const bool ring = dx * dx + dy * dy > 60 * 60 && dx * dx + dy * dy < 66 * 66;
      std::uint32_t r = static_cast<std::uint32_t>((x * 5 + y) % 200 + (cell ? 40 : 10));
      std::uint32_t g = static_cast<std::uint32_t>((y * 7 + x * 3) % 190 + (cell ? 50 : 0));
      std::uint32_t b = ring ? 20u : static_cast<std::uint32_t>(255 - (x + y) % 120);
      image.pixels.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
    }
  }
  return image;
}

inline host::StdPictureRef PictureOf(const platform::Image& image) {
  return host::StdPicture::Wrap(platform::Picture::FromPixels(
      image.width, image.height, image.pixels.data(), image.width * 4));
}

// Where a check box goes, in twips of the form.
struct Placement {
  int left = 240;
  int top = 240;
  int width = 1680;
  int height = 255;
};

inline HostOptions Hidden(host::Application::Mode mode = host::Application::Mode::kRun) {
  HostOptions options;
  options.mode = mode;
  options.show = false;
  return options;
}

// The object the form's code sees for the control.
inline host::Object& Ext(CleraCheck& control) { return *control.Extender(); }

class CheckFixture : public HostFixture {
 public:
  explicit CheckFixture(const HostOptions& options = Hidden())
      : HostFixture(options), background_(Background(320, 240)) {
    core::ResetCaptureInProgress();
    form().SetPicture(PictureOf(background_));
  }

  const platform::Image& background() const { return background_; }

  // A check box loaded from saved properties, as a form file loads it:
  // named, sited, ReadProperties, then moved.
  CleraCheck& Load(const std::string& name, const host::PropertyBag& bag,
                   const Placement& at = {}) {
    CleraCheckRef control = CleraCheck::Create();
    control->SetName(name);
    host::Object& listed = form().AddControl(control);
    host::PropertyBag copy = bag;
    control->ReadProperties(copy);
    control->Move(at.left, at.top, at.width, at.height);
    host::testing::LogEvents(listed, name, log());
    return *control;
  }
  // A check box placed new: InitProperties instead of a bag.
  CleraCheck& PlaceNew(const std::string& name, const Placement& at = {}) {
    CleraCheckRef control = CleraCheck::Create();
    control->SetName(name);
    host::Object& listed = form().AddControl(control);
    control->InitProperties();
    control->Move(at.left, at.top, at.width, at.height);
    host::testing::LogEvents(listed, name, log());
    return *control;
  }

  // The control with the keyboard focus, or null.
  host::Control* Focused() { return app().focus().Focused(form()); }

  void ShowForm() {
    form().Show();
    DoEvents();
  }

  // The events the spy (log()) saw starting with the prefix ("Check1.Click").
  std::vector<std::string> Events(const std::string& prefix) const { return log().About(prefix); }

  // A control's rectangle in pixels of the form's client area.
  static platform::Rect RectOnForm(const host::Control& control) {
    platform::Rect r = control.PixelRect();
    for (host::Container* c = control.ContainerOf(); c;) {
      auto* parent = dynamic_cast<host::Control*>(c);
      if (!parent) break;
      platform::Rect p = parent->PixelRect();
      r = platform::Rect::FromXYWH(r.left + p.left, r.top + p.top, r.Width(), r.Height());
      c = parent->ContainerOf();
    }
    return r;
  }

  // The points of the control's rectangle where the screen does not show the
  // form's picture, outside the excluded rectangles (form pixels).
  std::vector<platform::Point> Mismatches(const platform::Rect& area,
                                          const std::vector<platform::Rect>& excluded) const {
    std::vector<platform::Point> out;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        bool skip = false;
        for (const platform::Rect& e : excluded) skip = skip || e.Contains({x, y});
        if (skip) continue;
        if (Pixel(x, y) != background_.ColorAt(x, y)) out.push_back({x, y});
      }
    }
    return out;
  }

 private:
  platform::Image background_;
};

class CheckTest : public ::testing::Test, public CheckFixture {};

using Entries = std::vector<std::pair<std::string, host::Variant>>;

// A bag with the given entries (key, value), in order.
inline host::PropertyBag Bag(const Entries& entries = {}) {
  host::PropertyBag bag;
  for (const auto& [key, value] : entries) bag.Put(key, value);
  return bag;
}

// What a check box placed on a form in MS Sans Serif 8.25 saves, with the
// caption given, then the entries given (which replace the same keys).
inline host::PropertyBag Saved(const std::string& caption, const Entries& more = {}) {
  host::PropertyBag bag = Bag({{"Caption", host::Variant::String(caption)},
                               {"FontSize", host::Variant::Single(8.25f)},
                               {"FontName", host::Variant::String("MS Sans Serif")}});
  for (const auto& [key, value] : more) bag.Put(key, value);
  return bag;
}

}  // namespace vitrelle::check::testing
