// The bundled demo form, loaded and run as `vitrelle render` runs it: its
// background is the picture the generator draws, it holds the check boxes
// it is meant to show, and each transparent one shows the background's exact
// pixels outside its box and caption, each opaque one its BackColor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/CleraCheck.h"
#include "check/DemoFixture.h"
#include "host/controls/CheckBox.h"
#include "host/controls/Label.h"
#include "host/forms/Extender.h"
#include "host/forms/Focus.h"
#include "host/forms/Form.h"
#include "host/runtime/StdPicture.h"
#include "platform/Png.h"

namespace vitrelle::check {
namespace {

using host::Variant;

struct DemoCheck {
  const char* name;
  std::int32_t back_style;
  std::int32_t alignment;
  bool enabled;
  std::int16_t value;
};

// What the demo shows: transparent and opaque, left and right aligned, one
// disabled, one checked.
const std::vector<DemoCheck> kChecks{
    {"chkKite", 0, 0, true, 0},   {"chkChecked", 0, 0, true, 1},
    {"chkRight", 0, 1, true, 0},  {"chkDisabled", 0, 0, false, 0},
    {"chkOpaque", 1, 0, true, 0}, {"chkOpaqueRight", 1, 1, true, 0},
};

class DemoFormTest : public vitrelle::testing::DemoFixture {
 protected:
  CleraCheck& Check(const char* name) { return Named<CleraCheck>(name); }
};

TEST_F(DemoFormTest, TheBackgroundIsTheGeneratorsPicture) {
  const platform::Image expected = Background();
  ASSERT_TRUE(form_->Picture());
  const platform::Picture& picture = *form_->Picture()->picture();
  ASSERT_EQ(picture.WidthPixels(), expected.width);
  ASSERT_EQ(picture.HeightPixels(), expected.height);
  EXPECT_TRUE(picture.Pixels() == expected.pixels);
}

TEST_F(DemoFormTest, TransparentChecksShowTheExactPictureBeneathAndOpaqueOnesTheirColour) {
  Run();
  const platform::Image shown = Shown();
  const platform::Image background = Background();

  for (const DemoCheck& d : kChecks) {
    SCOPED_TRACE(d.name);
    CleraCheck& c = Check(d.name);
    host::Object& ext = *c.Extender();
    EXPECT_EQ(ext.Get("BackStyle").ToLong(), d.back_style);
    EXPECT_EQ(ext.Get("Alignment").ToLong(), d.alignment);
    EXPECT_EQ(ext.Get("Enabled").ToBool(), d.enabled);
    EXPECT_EQ(ext.Get("Value").ToInteger(), d.value);

    const platform::Rect area = c.PixelRect();
    const platform::Rect box = c.Check1()->PixelRect().Offset(area.left, area.top);
    const platform::Rect caption = c.lblCaption()->PixelRect().Offset(area.left, area.top);
    const platform::COLORREF colour = form_->ResolveColor(c.BackColor());
    int wrong = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (box.Contains({x, y}) || caption.Contains({x, y})) continue;
        const platform::COLORREF want = d.back_style == 0 ? background.ColorAt(x, y) : colour;
        if (shown.ColorAt(x, y) != want && wrong++ < 3) {
          ADD_FAILURE() << "at " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace vitrelle::check
