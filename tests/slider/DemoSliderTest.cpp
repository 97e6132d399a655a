// The bundled demo form's sliders, loaded and run as `vitrelle render` runs
// it: a transparent one over the picture, which shows the picture's exact
// pixels around its track and thumb, and an opaque one with a border, which
// shows its BackColor there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SliderFixture.h"
#include "examples/DemoBackground.h"
#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/forms/Application.h"
#include "host/runtime/MessageLoop.h"
#include "platform/PinnedFont.h"
#include "platform/TextRenderer.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::slider::testing {
namespace {

class DemoSliderTest : public ::testing::Test {
 protected:
  DemoSliderTest() : desktop_({640, 480, platform::ColorDepth::k32, 96}), app_(desktop_) {
    desktop_.text().PinFace(test_support::kPinnedFont, test_support::kPinnedBoldFont);
    form_ = &host::FormFile::Load(app_, registry_,
                                  std::string(VITRELLE_SOURCE_DIR) + "/examples/demo.vform");
  }
  ~DemoSliderTest() override {
    for (const auto& f : app_.Forms()) f->Unload();
  }

  CleraSlider& Slider(const char* name) {
    auto* ext = dynamic_cast<host::Extender*>(form_->FindControl(name));
    EXPECT_NE(ext, nullptr) << name;
    return dynamic_cast<CleraSlider&>(ext->Control());
  }

  platform::Desktop desktop_;
  host::Application app_;
  host::ControlRegistry registry_ = typelib::MakeControlRegistry();
  host::Form* form_ = nullptr;
};

TEST_F(DemoSliderTest, TheTransparentSliderShowsThePictureAndTheOpaqueOneItsColour) {
  form_->Show();
  app_.loop().AdvanceBy(500);
  form_->FindControl("txtGreeting")->Call("SetFocus");
  app_.DoEvents();
  const platform::Image shown = platform::SnapshotClient(form_->hWnd());
  const platform::Image background =
      examples::DemoBackground(examples::kDemoWidth, examples::kDemoHeight);

  struct Expected {
    const char* name;
    bool transparent;
    bool border;
  };
  for (const Expected& e :
       {Expected{"sldClear", true, false}, Expected{"sldOpaque", false, true}}) {
    SCOPED_TRACE(e.name);
    CleraSlider& s = Slider(e.name);
    EXPECT_EQ(s.BackStyleProperty() == core::kTransparent, e.transparent);
    EXPECT_EQ(s.BorderStyle() != core::kBorderNone, e.border);
    const platform::Rect area = s.PixelRect();
    const std::vector<platform::Rect> parts = SliderParts(s, area);
    const platform::COLORREF colour = form_->ResolveColor(s.Look().BackColor());
    int wrong = 0, compared = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        bool in_part = false;
        for (const platform::Rect& p : parts) in_part = in_part || p.Contains({x, y});
        if (in_part) continue;
        ++compared;
        const platform::COLORREF want = e.transparent ? background.ColorAt(x, y) : colour;
        if (shown.ColorAt(x, y) != want && wrong++ < 3) ADD_FAILURE() << "at " << x << "," << y;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(compared, area.Width() * 6);  // most of the control
    if (e.border) {
      EXPECT_EQ(shown.ColorAt(area.left + 40, area.top), platform::RGB(0, 0, 0));
    }
  }
}

}  // namespace
}  // namespace vitrelle::slider::testing
