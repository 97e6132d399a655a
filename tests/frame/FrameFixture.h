// A host for CleraFrame tests: the check box tests' host (a desktop, an
// application in run mode unless told otherwise, Form1 with a picture that
// changes colour at every pixel, an event spy), with frames and check boxes
// placed as a form file places them: on the form or inside a container,
// loaded from a bag or placed new.
//
// The form is not shown until the test says so (ShowForm), so that the
// first activation happens under the test's eyes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/CheckFixture.h"
#include "check/CleraCheck.h"
#include "frame/CleraFrame.h"
#include "host/controls/Line.h"
#include "host/forms/Container.h"
#include "host/runtime/PropertyBag.h"
#include "platform/SystemColors.h"

namespace vitrelle::frame::testing {

using check::testing::Bag;
using check::testing::Entries;
using check::testing::Hidden;
using check::testing::PictureOf;
using host::Variant;

// Where a control goes, twips of its container.
struct At {
  int left = 240;
  int top = 240;
  int width = 3600;
  int height = 2400;
};

// What a frame placed on a form in MS Sans Serif 8.25 saves, with the caption
// given, then the entries given (which replace the same keys).
inline host::PropertyBag SavedFrame(const std::string& caption, const Entries& more = {}) {
  host::PropertyBag bag = Bag({{"Caption", Variant::String(caption)},
                               {"FontSize", Variant::Single(8.25f)},
                               {"FontName", Variant::String("MS Sans Serif")}});
  for (const auto& [key, value] : more) bag.Put(key, value);
  return bag;
}

class FrameFixture : public check::testing::CheckFixture {
 public:
  explicit FrameFixture(const host::testing::HostOptions& options = Hidden())
      : CheckFixture(options) {}

  // Loaded from saved properties as a form file loads a control: named,
  // listed in its container, placed, ReadProperties, placed again.
  CleraFrame& LoadFrame(const std::string& name, const host::PropertyBag& bag, const At& at = {},
                        host::Container* in = nullptr) {
    return Load(CleraFrame::Create(), name, &bag, at, in);
  }
  check::CleraCheck& LoadCheck(const std::string& name, const host::PropertyBag& bag, const At& at,
                               host::Container* in = nullptr) {
    return Load(check::CleraCheck::Create(), name, &bag, at, in);
  }
  // Placed new: InitProperties instead of a bag.
  CleraFrame& PlaceFrame(const std::string& name, const At& at = {},
                         host::Container* in = nullptr) {
    return Load(CleraFrame::Create(), name, nullptr, at, in);
  }

  // What the screen shows at a pixel of the control's own rectangle.
  platform::COLORREF PixelIn(const host::Control& control, int x, int y) const {
    const platform::Rect r = RectOnForm(control);
    return Pixel(r.left + x, r.top + y);
  }
  platform::COLORREF SysColor(int index) { return desktop().colors().Get(index); }

 private:
  template <typename T>
  T& Load(platform::Ref<T> control, const std::string& name, const host::PropertyBag* bag,
          const At& at, host::Container* in) {
    control->SetName(name);
    host::Object& listed = form().AddControl(control, in);
    control->Move(at.left, at.top, at.width, at.height);
    if (bag) {
      host::PropertyBag copy = *bag;
      control->ReadProperties(copy);
    } else {
      control->InitProperties();
    }
    control->Move(at.left, at.top, at.width, at.height);
    host::testing::LogEvents(listed, name, log());
    return *control;
  }
};

class FrameTest : public ::testing::Test, public FrameFixture {};

}  // namespace vitrelle::frame::testing
