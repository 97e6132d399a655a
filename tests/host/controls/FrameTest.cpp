// Frame: its caption on the etched border, the controls inside it (painted
// from its top left, hidden with it), focus rules and mouse events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/controls/CheckBox.h"
#include "host/controls/Frame.h"
#include "host/controls/Label.h"
#include "host/forms/Focus.h"
#include "host/forms/Input.h"
#include "host/runtime/HostError.h"
#include "platform/SystemColors.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host {
namespace {

using platform::COLORREF;
using platform::GetSysColor;
using platform::RGB;

// Drives a frame control on a painted form and judges it by pixels read back, events logged and
// errors thrown. The fixture puts Frame1 on a white form, attaches the log and pumps events, so
// every test starts from a painted frame. Later changes are followed by another DoEvents before
// pixels are read. Positions are given in twips but pixels are probed in pixels, at 15 twips to
// the pixel.
constexpr COLORREF kFormColor = RGB(255, 255, 255);

class FrameTest : public testing::HostTest {
 protected:
  // Frame1 at (20, 20), 200 x 100 pixels.
  FrameTest() {
    form().SetBackColor(kFormColor);
    frame_ = Add<Frame>("Frame1", 300, 300, 3000, 1500);
    frame_->SetCaption("Options");
    testing::LogEvents(*frame_, "Frame1", log_);
    DoEvents();
  }
  template <typename T>
  T* Add(const std::string& name, int left, int top, int width, int height,
         Container* in = nullptr) {
    // The local reference ends on return, so the raw pointer handed back does not own the control;
    // it stays usable through the reference held where the control was placed.
    auto c = platform::Ref<T>::Adopt(new T());
    c->SetName(name);
    testing::Place(form(), c, left, top, width, height, in);
    return c.get();
  }
  int LineHeight() { return desktop().text().Measure(platform::FontDesc{}, "").line_height; }
  int TextWidth(const std::string& s) {
    return desktop().text().Measure(platform::FontDesc{}, s).width;
  }

  Frame* frame_ = nullptr;
  testing::EventLog log_;
};

TEST_F(FrameTest, TheCaptionInterruptsTheEtchedBorder) {
  // The border runs through the middle of the caption's line: a line height of 13 puts it on row
  // 26.
  const int border_y = 20 + LineHeight() / 2;
  const COLORREF shadow = GetSysColor(platform::COLOR_BTNSHADOW);
  const COLORREF face = GetSysColor(platform::COLOR_BTNFACE);
  // The groove: shadow on the border row, highlight below it.
  EXPECT_EQ(Pixel(20 + 4, border_y), shadow);
  EXPECT_EQ(Pixel(20 + 4, border_y + 1), GetSysColor(platform::COLOR_BTNHIGHLIGHT));
  // Under the caption (8 pixels in, 2 of gap before it) no groove.
  for (int x = 20 + 8 - 2; x < 20 + 8 + TextWidth("Options") + 2; ++x)
    EXPECT_NE(Pixel(x, border_y), shadow) << x;
  // The gap ends 2 pixels after the text, so 4 pixels after it the groove has resumed.
  EXPECT_EQ(Pixel(20 + 8 + TextWidth("Options") + 4, border_y), shadow);
  // BorderStyle 0: neither groove nor caption.
  frame_->SetBorderStyle(0);
  DoEvents();
  // The frame spans columns 20 to 219; this checks all but the outermost two. Its face colour
  // remains, so only the border and caption go.
  for (int x = 21; x < 219; ++x) ASSERT_EQ(Pixel(x, border_y), face) << x;
}

TEST_F(FrameTest, ControlsInsideArePositionedFromItsTopLeftAndHiddenWithIt) {
  Label* label = Add<Label>("Label1", 300, 600, 600, 300, frame_);
  label->SetBackColor(RGB(0, 0, 200));
  label->SetCaption("");
  CheckBox* check = Add<CheckBox>("Check1", 1500, 600, 900, 300, frame_);
  check->SetBackColor(RGB(200, 0, 0));
  DoEvents();
  // The label starts at 20 + 300 / 15 = 40 across and 20 + 600 / 15 = 60 down; the probe is 5
  // pixels inside it.
  EXPECT_EQ(Pixel(20 + 20 + 5, 20 + 40 + 5), RGB(0, 0, 200));
  EXPECT_EQ(Pixel(20 + 100 + 30, 20 + 40 + 2), RGB(200, 0, 0));
  EXPECT_EQ(label->ContainerOf()->ContainerObject(), frame_);
  EXPECT_EQ(check->Get("Container").ToObject().get(), frame_);

  frame_->SetVisible(false);
  DoEvents();
  EXPECT_EQ(Pixel(20 + 20 + 5, 20 + 40 + 5), kFormColor);
  EXPECT_EQ(Pixel(20 + 100 + 30, 20 + 40 + 2), kFormColor);
  EXPECT_FALSE(check->CanFocus());
}

TEST_F(FrameTest, AFrameNeverTakesTheFocus) {
  CheckBox* check = Add<CheckBox>("Check1", 300, 600, 900, 300, frame_);
  EXPECT_FALSE(frame_->CanFocus());
  try {
    frame_->SetFocus();
    ADD_FAILURE() << "a frame took the focus";
  } catch (const HostError& e) {
    EXPECT_EQ(e.Number(), 5);
  }
  check->SetFocus();
  // The check box covers rows 60 to 79, so row 100 hits bare frame.
  Click(25, 100);  // on the frame itself: the focus stays where it was
  EXPECT_EQ(app().focus().Focused(form()), check);
  EXPECT_EQ(log_.About("Frame1.Click"), (std::vector<std::string>{"Frame1.Click"}));
}

TEST_F(FrameTest, MouseEventsCarryFramePixelsInTwips) {
  // The click is 10 and 30 pixels into the frame, hence 150 and 450 twips.
  Click(30, 50);
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"Frame1.MouseDown 1 0 150 450",
                                                    "Frame1.MouseUp 1 0 150 450", "Frame1.Click"}));
}

}  // namespace
}  // namespace vitrelle::host
