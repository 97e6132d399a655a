// PictureBox: background, picture inside the border, the border kinds,
// AutoSize, the controls inside it, focus and mouse events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/controls/Frame.h"
#include "host/controls/Label.h"
#include "host/controls/PictureBox.h"
#include "host/runtime/HostError.h"
#include "host/runtime/StdPicture.h"
#include "platform/Picture.h"
#include "platform/SystemColors.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host {
namespace {

using platform::COLORREF;
using platform::GetSysColor;
using platform::RGB;

// The back colour differs from the picture colour, so a sampled pixel shows whether the picture or
// the bare box was painted there.
constexpr COLORREF kBack = RGB(0, 0, 120);
constexpr COLORREF kPicture = RGB(250, 200, 0);

StdPictureRef Solid(int w, int h, COLORREF color) {
  // The cast comes before the multiplication so that the pixel count is computed as size_t, not
  // int.
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * h, platform::ColorrefToPixel(color));
  // The last argument is the row stride in bytes, four per pixel.
  return StdPicture::Wrap(platform::Picture::FromPixels(w, h, px.data(), w * 4));
}

// The box is placed in twips, 15 to the pixel, while Pixel and Click take form pixels: 1500 x 900
// twips is 100 x 60 pixels. Border style and appearance keep their defaults, which the tests below
// rely on as a 2-pixel edge.
class PictureBoxTest : public testing::HostTest {
 protected:
  // Picture1 at (10, 10), 100 x 60 pixels.
  PictureBoxTest() : box_(platform::Ref<PictureBox>::Adopt(new PictureBox())) {
    box_->SetName("Picture1");
    testing::Place(form(), box_, 150, 150, 1500, 900);
    box_->SetBackColor(kBack);
    box_->SetPicture(Solid(20, 10, kPicture));
    // Connected after the properties are set, so the log does not hear the setup.
    testing::LogEvents(*box_, "Picture1", log_);
    DoEvents();
  }
  PictureBox& box() { return *box_; }

  platform::Ref<PictureBox> box_;
  testing::EventLog log_;
};

TEST_F(PictureBoxTest, ThePictureSitsInsideTheBorder) {
  struct Case {
    std::int16_t border_style;
    std::int16_t appearance;
    COLORREF corner;
    int inset;
  };
  // The last case keeps appearance 1 and still expects inset 0: without a border the appearance
  // adds no edge.
  const Case cases[] = {{1, 1, GetSysColor(platform::COLOR_BTNSHADOW), 2},
                        {1, 0, GetSysColor(platform::COLOR_WINDOWFRAME), 1},
                        {0, 1, kPicture, 0}};
  for (const Case& c : cases) {
    box().SetBorderStyle(c.border_style);
    box().SetAppearance(c.appearance);
    DoEvents();
    EXPECT_EQ(Pixel(10, 10), c.corner) << c.border_style << c.appearance;
    EXPECT_EQ(Pixel(10 + c.inset, 10 + c.inset), kPicture) << c.border_style << c.appearance;
    // The last picture pixel, then the first ones past it to the right and below. With inset 2 the
    // picture covers x 12..31 and y 12..21, so (32, 12) and (12, 22) show the back colour.
    EXPECT_EQ(Pixel(10 + c.inset + 19, 10 + c.inset + 9), kPicture);
    EXPECT_EQ(Pixel(10 + c.inset + 20, 10 + c.inset), kBack);
    EXPECT_EQ(Pixel(10 + c.inset, 10 + c.inset + 10), kBack);
  }
}

TEST_F(PictureBoxTest, AutoSizeTakesThePictureAndTheBorder) {
  box().SetAutoSize(true);
  // The picture plus 2 pixels of border on both sides: 24 pixels, or 360 twips. No DoEvents runs
  // in this test, so each setter must resize the box at once.
  EXPECT_EQ(box().Width(), (20 + 4) * 15);
  EXPECT_EQ(box().Height(), (10 + 4) * 15);
  box().SetBorderStyle(0);
  EXPECT_EQ(box().Width(), 20 * 15);
  box().SetPicture(Solid(30, 30, kPicture));
  EXPECT_EQ(box().Height(), 30 * 15);
}

TEST_F(PictureBoxTest, ControlsInsideAreDrawnOverThePicture) {
  auto label = platform::Ref<Label>::Adopt(new Label());
  label->SetName("Label1");
  testing::Place(form(), label, 150, 75, 300, 300, &box());  // (10, 5) inside the box
  label->SetCaption("");
  label->SetBackColor(RGB(0, 200, 0));
  DoEvents();
  // Positions inside the box count from its outer corner, not from inside the border: the label
  // starts at x 20, and x 19 still shows the picture.
  EXPECT_EQ(Pixel(10 + 10, 10 + 5), RGB(0, 200, 0));
  EXPECT_EQ(Pixel(10 + 9, 10 + 5), kPicture);
  // Only the box is hidden, yet the label must disappear with it.
  box().SetVisible(false);
  DoEvents();
  EXPECT_NE(Pixel(10 + 10, 10 + 5), RGB(0, 200, 0));
}

TEST_F(PictureBoxTest, APictureBoxTakesTheFocusAndRaisesItsEvents) {
  // The click is 50 and 30 pixels from the box's corner, which the mouse events report as 750 and
  // 450 twips.
  Click(60, 40);
  EXPECT_TRUE(box().HasFocus());
  EXPECT_EQ(log_.lines(),
            (std::vector<std::string>{"Picture1.GotFocus", "Picture1.MouseDown 1 0 750 450",
                                      "Picture1.MouseUp 1 0 750 450", "Picture1.Click"}));
  // Without this the four lines of the click would precede the key events in the exact comparison
  // below.
  log_.Clear();
  Key('A', kShiftMask, 'A');
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"Picture1.KeyDown 65 1", "Picture1.KeyPress 65",
                                                    "Picture1.KeyUp 65 1"}));
}

TEST_F(PictureBoxTest, BadValuesRaise380) {
  for (const char* property : {"BorderStyle", "Appearance"}) {
    try {
      // Both properties accept 0 and 1 in the border test, so 2 is the first value past the range.
      box().Set(property, Variant::Integer(2));
      ADD_FAILURE() << property << " accepted 2";
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), 380) << property;
    }
  }
}

}  // namespace
}  // namespace vitrelle::host
