// What a form's activation does to its sliders, on the virtual clock: the
// capture at once unless the slider sits in a CleraFrame, Timer1's capture
// 50 ms later (for a slider in a CleraFrame also when it is opaque), Timer2's
// focus 100 ms after that for the slider first in tab order; and the writes
// that capture again.
#include <gtest/gtest.h>

#include "SliderFixture.h"
#include "core/ClassIds.h"
#include "host/forms/Timer.h"

namespace vitrelle::slider::testing {
namespace {

using core::cycle_test::FrameProbe;

class ActivationTest : public SliderTest {
 protected:
  // A container answering CleraFrame's default interface, on the form.
  host::Container* Frame() {
    if (!frame_) {
      frame_ = FrameProbe::Make();
      frame_->SetName("Frame1");
      form().AddControl(frame_);
      frame_->Move(120, 120, 4200, 2400);
    }
    return frame_.get();
  }

 private:
  platform::Ref<FrameProbe> frame_;
};

struct ActivationCase {
  const char* name;
  bool in_frame;
  std::int32_t back_style;
  bool captures_at_once;
  bool starts_timer1;
};

void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }

class ActivationRowTest : public ActivationTest,
                          public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationRowTest, TheSlidersRowOfTheRefreshCycle) {
  const ActivationCase& c = GetParam();
  CleraSlider& s = Load("Slider1", Bag({{"BackStyle", Long(c.back_style)}}), {240, 240, 1680, 285},
                        c.in_frame ? Frame() : nullptr);
  ASSERT_EQ(s.Cycle().ContainerIsFrame(), c.in_frame);
  const host::StdPicture* from_load = s.Picture().get();
  ShowForm();
  EXPECT_EQ(s.Picture().get() != from_load, c.captures_at_once);
  EXPECT_EQ(s.Timer1()->Enabled(), c.starts_timer1);
  EXPECT_FALSE(core::CaptureInProgress());
  EXPECT_TRUE(s.Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ActivationRowTest,
    ::testing::Values(ActivationCase{"TransparentOnTheForm", false, 0, true, true},
                      ActivationCase{"OpaqueOnTheForm", false, 1, false, false},
                      ActivationCase{"TransparentInAFrame", true, 0, false, true},
                      // Unlike a check box, an opaque slider in a frame starts Timer1.
                      ActivationCase{"OpaqueInAFrame", true, 1, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivationTest, InAFrameTheCaptureComesFromTimer1At50Ms) {
  CleraSlider& s = Load("Slider1", Bag(), {240, 240, 1680, 285}, Frame());
  ShowForm();
  const host::StdPicture* before = s.Picture().get();
  Advance(49);
  EXPECT_EQ(s.Picture().get(), before);
  Advance(1);
  EXPECT_NE(s.Picture().get(), before);
  EXPECT_FALSE(s.Timer1()->Enabled());
}

TEST_F(ActivationTest, TheFirstInTabOrderGetsTheFocusAt150Ms) {
  // Opaque in a frame: nothing is captured, yet the timers run.
  CleraSlider& s = Load("Slider1", Bag({{"BackStyle", Long(1)}}), {240, 240, 1680, 285}, Frame());
  CleraSlider& other = Load("Slider2", Bag({{"BackStyle", Long(1)}}), {240, 2880, 1680, 285});
  s.SetTabIndex(0);
  other.SetTabIndex(1);
  ShowForm();
  other.SetFocus();
  const std::int64_t start = app().loop().NowMs();
  Advance(50);
  EXPECT_TRUE(s.Timer2()->Enabled());
  EXPECT_FALSE(s.Picture());
  Advance(start + 149 - app().loop().NowMs());
  EXPECT_EQ(Focused(), &other);
  Advance(1);
  EXPECT_EQ(Focused(), &s);
  EXPECT_FALSE(s.Timer2()->Enabled());
}

TEST_F(ActivationTest, AnotherTabIndexStartsNoFocusTimer) {
  CleraSlider& s = Load("Slider1");
  s.SetTabIndex(3);
  ShowForm();
  Advance(50);
  EXPECT_FALSE(s.Timer1()->Enabled());
  EXPECT_FALSE(s.Timer2()->Enabled());
}

TEST_F(ActivationTest, BorderStyleAndBackStyleWritesCaptureATransparentSliderAgain) {
  CleraSlider& s = Load("Slider1");
  ShowForm();
  Advance(500);
  const host::StdPicture* before = s.Picture().get();
  Ext(s).Set("BorderStyle", Long(1));
  EXPECT_NE(s.Picture().get(), before);
  before = s.Picture().get();
  Ext(s).Set("BorderStyle", Long(0));
  EXPECT_NE(s.Picture().get(), before);
  before = s.Picture().get();
  // Opaque keeps the last capture until the next activation; a write of
  // another property captures nothing.
  Ext(s).Set("BackStyle", Long(1));
  Ext(s).Set("Value", Long(40));
  EXPECT_EQ(s.Picture().get(), before);
  Ext(s).Set("BackStyle", Long(0));
  EXPECT_NE(s.Picture().get(), before);
}

TEST_F(ActivationTest, ResizingCapturesNothing) {
  CleraSlider& s = Load("Slider1");
  ShowForm();
  Advance(500);
  const host::StdPicture* before = s.Picture().get();
  Ext(s).Set("Width", Long(2400));
  DoEvents();
  EXPECT_EQ(s.Picture().get(), before);
}

}  // namespace
}  // namespace vitrelle::slider::testing
