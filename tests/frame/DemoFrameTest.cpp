// The bundled demo form's frames, loaded and run as `vitrelle render` runs
// it: a transparent frame holding transparent check boxes and a nested
// transparent frame with one of its own, every one of them showing the
// background's exact pixels outside its border, captions and boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/CleraCheck.h"
#include "check/DemoFixture.h"
#include "frame/CleraFrame.h"
#include "host/controls/CheckBox.h"
#include "host/controls/Label.h"
#include "host/forms/Extender.h"
#include "host/forms/Form.h"
#include "platform/Png.h"

namespace vitrelle::frame {
namespace {

class DemoFrameTest : public vitrelle::testing::DemoFixture {};

TEST_F(DemoFrameTest, NestedTransparentFramesShowTheExactPictureBeneath) {
  Run();  // the focus outside: no focus rectangle in a frame
  const platform::Image shown = Shown();
  const platform::Image background = Background();

  CleraFrame& outer = Named<CleraFrame>("fraClera");
  CleraFrame& nested = Named<CleraFrame>("fraNested");
  EXPECT_EQ(nested.Extender()->Get("Container").ToObject().get(), outer.Extender().get());
  for (CleraFrame* frame : {&outer, &nested}) {
    EXPECT_EQ(frame->BackStyleProperty(), core::kTransparent) << frame->Name();
  }

  // What shows something of its own: the frames' borders and captions, the
  // check boxes' boxes and captions.
  std::vector<platform::Rect> drawn;
  for (CleraFrame* frame : {&outer, &nested}) {
    const platform::Rect r = OnForm(*frame);
    const platform::Rect caption = OnForm(*frame->lblCaption());
    drawn.push_back(caption);
    const int top = caption.top + caption.Height() / 2;
    drawn.push_back(platform::Rect::FromXYWH(r.left, top, r.Width(), 2));       // top edge
    drawn.push_back(platform::Rect::FromXYWH(r.left, top, 2, r.bottom - top));  // left
    drawn.push_back(platform::Rect::FromXYWH(r.right - 2, top, 2, r.bottom - top));
    drawn.push_back(platform::Rect::FromXYWH(r.left, r.bottom - 2, r.Width(), 2));
  }
  for (const char* name : {"chkWind", "chkRain", "chkSnow"}) {
    check::CleraCheck& c = Named<check::CleraCheck>(name);
    EXPECT_EQ(c.BackStyleProperty(), core::kTransparent) << name;
    drawn.push_back(OnForm(*c.Check1()));
    drawn.push_back(OnForm(*c.lblCaption()));
  }

  const platform::Rect area = OnForm(outer);
  int wrong = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      bool skip = false;
      for (const platform::Rect& d : drawn) skip = skip || d.Contains({x, y});
      if (skip || shown.ColorAt(x, y) == background.ColorAt(x, y)) continue;
      if (wrong++ < 3) ADD_FAILURE() << "at " << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace vitrelle::frame
