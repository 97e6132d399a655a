// The bundled demo form's sliders, loaded and run as `vitrelle render` runs
// it: a transparent one over the picture, which shows the picture's exact
// pixels around its track and thumb, and an opaque one with a border, which
// shows its BackColor there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SliderFixture.h"
#include "check/DemoFixture.h"

namespace vitrelle::slider::testing {
namespace {

class DemoSliderTest : public vitrelle::testing::DemoFixture {
 protected:
  CleraSlider& Slider(const char* name) { return Named<CleraSlider>(name); }
};

TEST_F(DemoSliderTest, TheTransparentSliderShowsThePictureAndTheOpaqueOneItsColour) {
  Run();
  const platform::Image shown = Shown();
  const platform::Image background = Background();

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
