// What a form's activation does to its check boxes, on the virtual clock:
// the capture at once, the second capture by Timer1 50 ms later, the focus
// given by Timer2 100 ms after that to the first control in tab order; and
// what an opaque control and a control made at run time do instead.
#include <gtest/gtest.h>

#include "CheckFixture.h"
#include "core/CaptureInProgress.h"
#include "host/controls/CheckBox.h"
#include "host/forms/Application.h"
#include "host/forms/Timer.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MessageLoop.h"

namespace vitrelle::check::testing {
namespace {

using host::Variant;

// A second background, so that a capture taken after the change is told
// apart from one taken before it.
platform::Image OtherBackground() {
  platform::Image image = Background(320, 240);
  for (std::uint32_t& p : image.pixels) p = 0xFF000000u | (~p & 0x00FFFFFFu);
  return image;
}

class ActivationTest : public CheckTest {
 protected:
  // Whether the control's area shows the image outside its box and caption
  // (the focus rectangle is not there: these checks run while no control
  // has the focus, or on a control without it).
  bool ShowsImage(const CleraCheck& c, const platform::Image& image) {
    const platform::Rect area = RectOnForm(c);
    const platform::Rect box = RectOnForm(*c.Check1());
    const platform::Rect caption = RectOnForm(*c.lblCaption());
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (box.Contains({x, y}) || caption.Contains({x, y})) continue;
        if (Pixel(x, y) != image.ColorAt(x, y)) return false;
      }
    }
    return true;
  }
  void ChangeBackground(const platform::Image& image) {
    form().SetPicture(PictureOf(image));
    DoEvents();
  }
};

TEST_F(ActivationTest, TheFirstActivationCapturesAtOnceWhatTheShownFormPaints) {
  CleraCheck& a = Load("Check1", Saved("First"));
  // Loading wrote BackStyle 0, which captured the hidden form's screen area.
  const host::StdPicture* from_load = a.Picture().get();
  ShowForm();
  EXPECT_TRUE(a.Cycle().IsTransparent());
  EXPECT_NE(a.Picture().get(), from_load);
  EXPECT_TRUE(a.Visible());
  EXPECT_FALSE(core::CaptureInProgress());
  // The focus arrived after the capture: the rectangle is drawn.
  EXPECT_EQ(Focused(), a.Check1());
  EXPECT_TRUE(a.Timer1()->Enabled());
}

struct Activation {
  const char* name;
  bool again;  // a second activation, long after the first
};

void PrintTo(const Activation& c, std::ostream* os) { *os << c.name; }

class TimelineTest : public ActivationTest, public ::testing::WithParamInterface<Activation> {};

// Timer1 captures again exactly 50 ms after each activation: a background
// changed in between shows through at 50, not at 49.
TEST_P(TimelineTest, Timer1RecapturesAt50AndTimer2FocusesAt150) {
  CleraCheck& a = Load("Check1", Saved("First"));
  CleraCheck& b =
      Load("Check2", Saved("Second", {{"BackStyle", Variant::Integer(1)}}), {240, 1200, 1680, 255});
  ShowForm();
  if (GetParam().again) {
    // Long after the first: the control is transparent already, so the
    // activation captures nothing at once, but the timers run again.
    Advance(1000);
    app().Deactivate(form());
    app().Activate(form());
  }
  // Something else has the focus when the timers run.
  b.Check1()->SetFocus();
  const std::int64_t start = app().loop().NowMs();

  const platform::Image other = OtherBackground();

  Advance(10);
  ChangeBackground(other);
  Advance(start + 49 - app().loop().NowMs());
  EXPECT_TRUE(ShowsImage(a, background())) << "refreshed before 50 ms";
  Advance(1);
  EXPECT_TRUE(ShowsImage(a, other)) << "not refreshed at 50 ms";
  EXPECT_FALSE(a.Timer1()->Enabled());

  Advance(99);
  EXPECT_EQ(Focused(), b.Check1()) << "focused before 150 ms";
  Advance(1);
  EXPECT_EQ(Focused(), a.Check1()) << "not focused at 150 ms";
  EXPECT_FALSE(a.Timer2()->Enabled());
  // The opaque control took no part in any of it.
  EXPECT_FALSE(b.Timer1()->Enabled());
  EXPECT_FALSE(b.Picture());
}

INSTANTIATE_TEST_SUITE_P(Activations, TimelineTest,
                         ::testing::Values(Activation{"First", false}, Activation{"Again", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivationTest, OnlyTheFirstInTabOrderIsFocusedByTheTimers) {
  CleraCheck& a = Load("Check1", Saved("First"));
  CleraCheck& b = Load("Check2", Saved("Second"), {240, 1200, 1680, 255});
  ShowForm();
  Advance(50);
  EXPECT_TRUE(a.Timer2()->Enabled());
  EXPECT_FALSE(b.Timer2()->Enabled());
}

TEST_F(ActivationTest, AnOpaqueControlDropsItsEarlierPictureAtActivationAndIsNotFocused) {
  CleraCheck& a = Load("Check1", Saved("First"));
  // Opaque as well, so that no capture of its own moves the focus.
  CleraCheck& b =
      Load("Check2", Saved("Second", {{"BackStyle", Variant::Integer(1)}}), {240, 1200, 1680, 255});
  ShowForm();
  Advance(500);
  ASSERT_EQ(Focused(), a.Check1());
  b.Check1()->SetFocus();
  Ext(a).Set("BackStyle", Variant::Integer(1));
  DoEvents();
  // Turning opaque keeps the picture: the background still shows.
  EXPECT_TRUE(a.Picture());
  EXPECT_TRUE(ShowsImage(a, background()));

  app().Deactivate(form());
  app().Activate(form());
  DoEvents();
  EXPECT_FALSE(a.Picture());
  EXPECT_FALSE(a.Cycle().IsTransparent());
  const platform::Rect area = RectOnForm(a);
  EXPECT_EQ(Pixel(area.left + 1, area.top + 1), form().ResolveColor(0x8000000Fu))
      << "the button face colour";
  EXPECT_FALSE(a.Timer1()->Enabled());
  Advance(500);
  EXPECT_EQ(Focused(), b.Check1());
}

TEST_F(ActivationTest, AControlMadeAtRunTimeHasNoParentToHearTheActivation) {
  ShowForm();
  CleraCheck& c = PlaceNew("Check1");
  DoEvents();
  EXPECT_EQ(c.Cycle().MyParent(), nullptr);
  app().Deactivate(form());
  app().Activate(form());
  EXPECT_FALSE(c.Picture());
  EXPECT_FALSE(c.Timer1()->Enabled());
}

TEST_F(ActivationTest, HidingInsideTheCaptureTakesTheFocusAwayWithoutARectangle) {
  // Check1 first in tab order, Check2 focused when its capture hides it: the
  // focus falls on Check1 while CaptureInProgress is set, so Check1 draws
  // no rectangle, and Check2 erases its own when it loses the focus.
  CleraCheck& a = Load("Check1", Saved("First"));
  CleraCheck& b = Load("Check2", Saved("Second"), {240, 1200, 1680, 255});
  ShowForm();
  Advance(500);
  b.Check1()->SetFocus();
  DoEvents();
  ASSERT_FALSE(ShowsImage(b, background())) << "Check2 shows its focus rectangle";

  Ext(b).Call("Refresh");
  DoEvents();
  EXPECT_EQ(Focused(), a.Check1());
  EXPECT_TRUE(ShowsImage(a, background())) << "Check1 drew a focus rectangle";
  EXPECT_TRUE(ShowsImage(b, background()));
  // Given again outside a capture, the focus draws its rectangle.
  b.Check1()->SetFocus();
  a.Check1()->SetFocus();
  DoEvents();
  EXPECT_FALSE(ShowsImage(a, background()));
}

TEST_F(ActivationTest, ACaptureThatFailsPutsTheControlBackAndTheErrorReachesTheCaller) {
  CleraCheck& a = Load("Check1", Saved("First"));
  CleraCheck& b =
      Load("Check2", Saved("Second", {{"BackStyle", Variant::Integer(1)}}), {240, 1200, 1680, 255});
  ShowForm();
  Advance(500);
  b.Check1()->SetFocus();
  const host::StdPicture* before = a.Picture().get();
  // A host call failing in the capture's first pump.
  app().loop().Post([] { host::Raise(host::kErrInvalidProcedureCall); });
  try {
    Ext(a).Call("Refresh");
    ADD_FAILURE() << "the error did not reach the caller";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrInvalidProcedureCall);
  }
  EXPECT_TRUE(a.Visible());
  EXPECT_TRUE(Ext(a).Get("Visible").ToBool());
  EXPECT_FALSE(core::CaptureInProgress());
  EXPECT_EQ(a.Picture().get(), before);
  DoEvents();
  EXPECT_TRUE(ShowsImage(a, background()));
  // With the flag down, the focus draws its rectangle again.
  a.Check1()->SetFocus();
  DoEvents();
  EXPECT_FALSE(ShowsImage(a, background()));
}

class DesignActivationTest : public ::testing::Test, public CheckFixture {
 protected:
  DesignActivationTest() : CheckFixture(Hidden(host::Application::Mode::kDesign)) {}
};

TEST_F(DesignActivationTest, NoCaptureAndNothingHides) {
  CleraCheck& c = Load("Check1", Saved("First"));
  ShowForm();
  bool pumped = false;
  app().loop().Post([&] { pumped = true; });
  Ext(c).Call("Refresh");
  c.Cycle().OnParentActivate();
  EXPECT_FALSE(pumped) << "a capture ran the message loop";
  EXPECT_FALSE(c.Picture());
  EXPECT_TRUE(c.Visible());
  EXPECT_FALSE(c.Timer1()->Enabled());
  Advance(500);
  const platform::Rect area = RectOnForm(c);
  EXPECT_EQ(Pixel(area.left + 1, area.top + 1), form().ResolveColor(0x8000000Fu));
}

}  // namespace
}  // namespace vitrelle::check::testing
