// The frame's row of the refresh cycle on the virtual clock: a transparent
// frame on a form captures when the form becomes active, without raising
// CaptureInProgress; a check box inside it skips that immediate capture and
// copies the frame's fresh background 50 ms later; a transparent frame
// inside another CleraFrame captures during its load and once more 50 ms
// later, never on an activation; and an explicit Refresh recaptures the
// frame alone.
#include <gtest/gtest.h>

#include <string>

#include "FrameFixture.h"
#include "core/CaptureInProgress.h"
#include "host/controls/CheckBox.h"
#include "host/controls/Frame.h"
#include "host/forms/Timer.h"
#include "host/runtime/MessageLoop.h"

namespace vitrelle::frame::testing {
namespace {

using check::CleraCheck;
using check::testing::Saved;

// The picture with every colour turned round: a capture taken after the
// form shows it is told apart from one taken before.
platform::Image Inverted(const platform::Image& image) {
  platform::Image out = image;
  for (std::uint32_t& p : out.pixels) p = 0xFF000000u | (~p & 0x00FFFFFFu);
  return out;
}

class ActivationTest : public FrameTest {
 protected:
  // Whether the check box shows the form's first picture around its box
  // and caption.
  bool CheckShowsThePicture(const CleraCheck& c) {
    return Mismatches(RectOnForm(c), {RectOnForm(*c.Check1()), RectOnForm(*c.lblCaption())})
        .empty();
  }
};

TEST_F(ActivationTest, ACheckBoxInsideCopiesTheFramesFreshBackground50msAfterTheActivation) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  CleraCheck& check = LoadCheck("Check1", Saved("Inside"), {240, 480, 1680, 255}, &frame);
  const host::StdPicture* frame_at_load = frame.Picture().get();
  const host::StdPicture* check_at_load = check.Picture().get();

  ShowForm();
  EXPECT_NE(frame.Picture().get(), frame_at_load) << "the frame did not capture on activation";
  EXPECT_FALSE(frame.Timer1()->Enabled());
  EXPECT_EQ(check.Picture().get(), check_at_load) << "the check box captured at once";
  EXPECT_TRUE(check.Timer1()->Enabled());
  EXPECT_FALSE(CheckShowsThePicture(check)) << "it shows what it took while loading";

  // The form's picture changes behind the frame, which keeps showing what
  // it captured; the check box then copies the frame, not the form.
  Advance(10);
  form().SetPicture(PictureOf(Inverted(background())));
  DoEvents();
  Advance(39);
  EXPECT_EQ(check.Picture().get(), check_at_load) << "captured before 50 ms";
  Advance(1);
  EXPECT_NE(check.Picture().get(), check_at_load) << "not captured at 50 ms";
  EXPECT_TRUE(CheckShowsThePicture(check));
}

TEST_F(ActivationTest, TheFramesCaptureRaisesNoCaptureInProgress) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  CleraCheck& check = LoadCheck("Check1", Saved("Beside"), {240, 2880, 1680, 255});
  ShowForm();
  for (core::CleraControl* control :
       {static_cast<core::CleraControl*>(&frame), static_cast<core::CleraControl*>(&check)}) {
    SCOPED_TRACE(control->Name());
    bool hidden = false, flag = false;
    app().loop().Post([&] {
      hidden = !control->Visible();
      flag = core::CaptureInProgress();
    });
    control->Cycle().Refresh();
    EXPECT_TRUE(hidden) << "the work did not run inside the capture";
    EXPECT_EQ(flag, control == &check);
  }
}

TEST_F(ActivationTest, AnExplicitRefreshRecapturesTheFrameAlone) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  CleraCheck& check = LoadCheck("Check1", Saved("Inside"), {240, 480, 1680, 255}, &frame);
  ShowForm();
  Advance(200);
  const host::StdPicture* frame_before = frame.Picture().get();
  const host::StdPicture* check_before = check.Picture().get();
  frame.Extender()->Call("Refresh");
  EXPECT_NE(frame.Picture().get(), frame_before);
  EXPECT_EQ(check.Picture().get(), check_before);
  EXPECT_FALSE(check.Timer1()->Enabled());
}

// Where a transparent frame sits, and what its container makes it do.
struct Nesting {
  const char* name;
  enum class In { kForm, kIntrinsicFrame, kCleraFrame, kOpaqueCleraFrame } in;
  bool transparent;
  bool captures_on_activation;
  bool timer_after_load;
};

void PrintTo(const Nesting& c, std::ostream* os) { *os << c.name; }

class NestingTest : public ActivationTest, public ::testing::WithParamInterface<Nesting> {
 protected:
  host::Container* Container() {
    const At outer{120, 120, 4200, 3000};
    switch (GetParam().in) {
      case Nesting::In::kForm:
        return nullptr;
      case Nesting::In::kIntrinsicFrame: {
        auto box = platform::Ref<host::Frame>::Adopt(new host::Frame());
        box->SetName("Box1");
        form().AddControl(box);
        box->Move(outer.left, outer.top, outer.width, outer.height);
        return box.get();
      }
      case Nesting::In::kCleraFrame:
        return &LoadFrame("Outer", SavedFrame("Outer"), outer);
      case Nesting::In::kOpaqueCleraFrame:
        return &LoadFrame("Outer", SavedFrame("Outer", {{"BackStyle", Variant::Long(1)}}), outer);
    }
    return nullptr;
  }
};

TEST_P(NestingTest, TheContainerDecidesWhenTheFrameCaptures) {
  const Nesting& c = GetParam();
  host::Container* in = Container();
  CleraFrame& frame = LoadFrame(
      "Frame1", SavedFrame("Inner", {{"BackStyle", Variant::Long(c.transparent ? 0 : 1)}}),
      {240, 480, 2400, 1200}, in);
  EXPECT_EQ(frame.Picture() != nullptr, c.transparent) << "the load's own capture";
  EXPECT_EQ(frame.Timer1()->Enabled(), c.timer_after_load);
  const host::StdPicture* at_load = frame.Picture().get();

  ShowForm();
  EXPECT_EQ(frame.Picture().get() != at_load, c.captures_on_activation);
  const host::StdPicture* at_activation = frame.Picture().get();
  Advance(49);
  EXPECT_EQ(frame.Picture().get(), at_activation);
  Advance(1);
  EXPECT_EQ(frame.Picture().get() != at_activation, c.timer_after_load)
      << "the second capture, 50 ms after the load";
  EXPECT_FALSE(frame.Timer1()->Enabled());

  // Later activations: once transparent, the frame on a form does not
  // capture again at once; the nested one never starts its timer again.
  const host::StdPicture* settled = frame.Picture().get();
  app().Deactivate(form());
  app().Activate(form());
  Advance(200);
  EXPECT_FALSE(frame.Timer1()->Enabled());
  EXPECT_EQ(frame.Picture().get(), settled);
}

INSTANTIATE_TEST_SUITE_P(
    Containers, NestingTest,
    ::testing::Values(
        Nesting{"OnTheForm", Nesting::In::kForm, true, true, false},
        Nesting{"InAnIntrinsicFrame", Nesting::In::kIntrinsicFrame, true, true, false},
        Nesting{"InACleraFrame", Nesting::In::kCleraFrame, true, false, true},
        Nesting{"InAnOpaqueCleraFrame", Nesting::In::kOpaqueCleraFrame, true, false, true},
        Nesting{"OpaqueInACleraFrame", Nesting::In::kCleraFrame, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrelle::frame::testing
