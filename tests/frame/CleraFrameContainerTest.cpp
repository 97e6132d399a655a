// The frame as a container: the controls placed in it move with it, are
// clipped to it and hide with it; Controls is the surface's collection;
// Enabled False at run time keeps every input from the frame and what is in
// it while the children's own Enabled stays True; the frame's mouse events
// come from its surface only, it never takes the focus and raises no key
// events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "host/controls/CheckBox.h"
#include "host/controls/Label.h"
#include "host/forms/ControlCollection.h"
#include "host/forms/Extender.h"
#include "host/forms/Focus.h"
#include "host/forms/Input.h"

namespace vitrelle::frame::testing {
namespace {

using check::CleraCheck;
using check::testing::Saved;

constexpr platform::OLE_COLOR kRed = 0x000000E0u;
constexpr platform::COLORREF kRedPixel = 0x000000E0u;

// Form1 with Frame1 at (16, 16) pixels, 240 x 160, holding Check1 at (16,
// 32) inside it; both loaded from saved properties, the form shown.
class ContainerTest : public FrameTest {
 protected:
  void SetUp() override {
    frame_ = &LoadFrame("Frame1", SavedFrame("Options"));
    check_ = &LoadCheck("Check1", Saved("Inside"), {240, 480, 1680, 255}, frame_);
    ShowForm();
    Advance(50);  // the check box's delayed capture
  }
  // A pixel of the form's client area inside the frame, as the frame's own
  // twips place it.
  platform::Point InFrame(int x_twips, int y_twips) const {
    const platform::Rect r = RectOnForm(*frame_);
    return {r.left + x_twips / 15, r.top + y_twips / 15};
  }
  void ClickInFrame(int x_twips, int y_twips) {
    const platform::Point p = InFrame(x_twips, y_twips);
    Click(p.x, p.y);
  }
  // The check box's box, in pixels of the form.
  platform::Point OnBox() const {
    const platform::Rect box = RectOnForm(*check_->Check1());
    return {box.left + box.Width() / 2, box.top + box.Height() / 2};
  }

  CleraFrame* frame_ = nullptr;
  CleraCheck* check_ = nullptr;
};

TEST_F(ContainerTest, ChildrenMoveWithTheFrameAreClippedToItAndHideWithIt) {
  // An opaque red check box reaching past the frame's right edge.
  CleraCheck& red = LoadCheck(
      "Red", Saved("", {{"BackStyle", Variant::Long(1)}, {"BackColor", Variant::Long(kRed)}}),
      {3000, 1200, 1200, 255}, frame_);
  DoEvents();
  const platform::Rect frame_px = RectOnForm(*frame_);
  const int row = RectOnForm(red).top + 8;
  EXPECT_EQ(Pixel(frame_px.right - 2, row), kRedPixel);
  EXPECT_EQ(Pixel(frame_px.right + 2, row), background().ColorAt(frame_px.right + 2, row))
      << "not clipped to the frame";

  frame_->Extender()->Set("Left", Variant::Long(240 + 600));
  DoEvents();
  EXPECT_EQ(Pixel(frame_px.right - 2 + 40, row), kRedPixel) << "did not move with the frame";

  frame_->Extender()->Set("Visible", Variant::Boolean(false));
  DoEvents();
  EXPECT_EQ(Pixel(frame_px.right - 2 + 40, row), background().ColorAt(frame_px.right + 38, row))
      << "did not hide with the frame";
  EXPECT_TRUE(red.Extender()->Get("Visible").ToBool()) << "its own Visible stays";
}

TEST_F(ContainerTest, ControlsIsTheSurfacesCollectionOfTheControlsPlacedInIt) {
  CleraFrame& inner = LoadFrame("Frame2", SavedFrame("Nested"), {240, 960, 3000, 1200}, frame_);
  const Variant read = frame_->Extender()->Get("Controls");
  ASSERT_TRUE(read.IsObject());
  EXPECT_EQ(read.ToObject().get(), frame_->Controls().get());
  host::Object& controls = *read.ToObject();
  EXPECT_EQ(controls.Get("Count").ToLong(), 2);
  EXPECT_EQ(controls.Call("Item", {Variant::Long(0)}).ToObject().get(), check_->Extender().get());
  EXPECT_EQ(controls.Call("Item", {Variant::String("Frame2")}).ToObject().get(),
            inner.Extender().get());
  EXPECT_EQ(inner.Extender()->Get("Controls").ToObject()->Get("Count").ToLong(), 0);
}

TEST_F(ContainerTest, DisabledAtRunTimeNoInputReachesTheFrameOrWhatIsInIt) {
  const platform::Point box = OnBox();
  frame_->Extender()->Set("Enabled", Variant::Boolean(false));
  EXPECT_TRUE(check_->Extender()->Get("Enabled").ToBool()) << "the child's own Enabled changed";
  log().Clear();
  Click(box.x, box.y);
  ClickInFrame(1800, 1800);
  EXPECT_EQ(check_->Value(), 0);
  EXPECT_EQ(Events("Frame1."), std::vector<std::string>{});
  EXPECT_EQ(Events("Check1."), std::vector<std::string>{});

  frame_->Extender()->Set("Enabled", Variant::Boolean(true));
  Click(box.x, box.y);
  EXPECT_EQ(check_->Value(), 1);
}

TEST_F(ContainerTest, OnlyTheSurfaceRaisesTheFramesMouseEvents) {
  struct Place {
    const char* what;
    int x, y;  // twips of the frame
    bool raises;
  };
  const host::Label& caption = *frame_->lblCaption();
  const Place places[] = {
      {"the caption", caption.Left() + caption.Width() / 2, caption.Height() / 2, false},
      {"the left border", 0, 1200, true},
      {"the bottom border", 1800, 2400 - 15, true},
      {"the empty area", 1800, 1800, true},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    Advance(1000);  // not a double click with the one before
    log().Clear();
    ClickInFrame(p.x, p.y);
    const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
    const std::vector<std::string> expected =
        p.raises ? std::vector<std::string>{"Frame1.MouseDown 1 0 " + at,
                                            "Frame1.MouseUp 1 0 " + at, "Frame1.Click"}
                 : std::vector<std::string>{};
    EXPECT_EQ(Events("Frame1."), expected);
  }
  Advance(1000);
  log().Clear();
  const platform::Point p = InFrame(1800, 1800);
  DblClick(p.x, p.y);
  EXPECT_EQ(Events("Frame1."), (std::vector<std::string>{
                                   "Frame1.MouseDown 1 0 1800 1800", "Frame1.MouseUp 1 0 1800 1800",
                                   "Frame1.Click", "Frame1.MouseDown 1 0 1800 1800",
                                   "Frame1.DblClick", "Frame1.MouseUp 1 0 1800 1800"}));
}

TEST_F(ContainerTest, TheFrameNeverTakesTheFocusAndRaisesNoKeyEvents) {
  // The check box's delayed capture took it off the screen, and the focus
  // with it; a click gives it back.
  const platform::Point box = OnBox();
  Click(box.x, box.y);
  ASSERT_EQ(Focused(), check_->Check1());
  ClickInFrame(1800, 1800);
  EXPECT_EQ(Focused(), check_->Check1()) << "a click on the frame moved the focus";
  EXPECT_FALSE(frame_->CanFocus());
  log().Clear();
  Key(host::vk::kTab);
  Key('A', 0, 'a');
  EXPECT_EQ(Events("Frame1."), std::vector<std::string>{});
  EXPECT_EQ(Focused(), check_->Check1()) << "Tab found another place than the only check box";
}

}  // namespace
}  // namespace vitrelle::frame::testing
