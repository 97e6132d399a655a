// The refresh cycle's capture, on a probe user control that owns one: what
// the capture takes and when the control is off the screen, the error path,
// the size handed to the capture, the state rules of RefreshIfTransparent and
// SetTransparent, and design mode.
#include <string>

#include "CycleProbe.h"

namespace vitrelle::core::cycle_test {
namespace {

// --- Refresh -----------------------------------------------------------------

TEST_F(RunModeTest, TransparentRefreshCapturesWhatLiesBeneathWhileOffTheScreen) {
  // The form is shown before the probe is loaded, so its activation is already over and does not
  // start a capture of its own.
  form().Show();
  CycleProbe& probe = Load();
  DoEvents();
  // Without a picture the plain surface shows. The check below confirms that it covers the form's
  // picture, so a capture made with the probe still on the screen would be noticed.
  probe.SetPicture(nullptr);
  DoEvents();
  ASSERT_EQ(Pixel(probe.PixelRect().left, probe.PixelRect().top), kSurfaceColor);

  // The defaults are the opposite of what is expected, so no field can pass without having been
  // filled in.
  struct Seen {
    bool visible = true;
    bool flag = false;
    bool picture = true;
  };
  std::optional<Seen> seen;
  // This runs when Refresh pumps messages, after the control is hidden and before the new picture
  // is set.
  PostWork([&] { seen = Seen{probe.Visible(), CaptureInProgress(), bool(probe.Picture())}; });
  probe.cycle().Refresh();

  ASSERT_TRUE(seen.has_value()) << "the capture pumped no messages";
  EXPECT_FALSE(seen->visible);
  EXPECT_TRUE(seen->flag);
  EXPECT_FALSE(seen->picture);
  EXPECT_TRUE(probe.Visible());
  EXPECT_FALSE(CaptureInProgress());
  // Neither the surface colour nor the marker: only the form's picture.
  EXPECT_TRUE(ShowsBackground(probe.Picture().get(), probe));
}

TEST_F(RunModeTest, OpaqueRefreshKeepsTheEarlierPictureAndPumpsNothing) {
  form().Show();
  CycleProbe& probe = Load();
  DoEvents();
  // A transparent refresh first provides the picture that the opaque one must leave alone.
  probe.cycle().Refresh();
  const host::StdPictureRef captured = probe.Picture();
  ASSERT_TRUE(captured);
  // The surface is put out of step with back_style on purpose: finding 1 afterwards shows that the
  // opaque refresh sets the surface's own style.
  probe.SetBackStyle(0);
  probe.back_style = kOpaque;

  bool ran = false;
  // The queued work is a probe for pumping: it stays unrun as long as Refresh processes no
  // messages.
  PostWork([&] { ran = true; });
  probe.cycle().Refresh();

  EXPECT_FALSE(ran) << "the opaque path pumped messages";
  EXPECT_EQ(probe.BackStyle(), 1);
  EXPECT_EQ(probe.Picture().get(), captured.get());
  EXPECT_TRUE(probe.Visible());
}

// The two rows run the same failure with the capture flag raised and not raised, since the cleanup
// has to work either way.
struct FailureCase {
  const char* name;
  bool raises_flag;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class RefreshFailureTest : public ::testing::TestWithParam<FailureCase>, public CycleFixture {
 protected:
  RefreshFailureTest() : CycleFixture(Options(host::Application::Mode::kRun)) {}
};

// A host call failing inside the capture: the control is back on the screen,
// the flag is down, and the error reaches the caller of Refresh.
TEST_P(RefreshFailureTest, ErrorInTheFirstPumpShowsTheControlAgainAndGoesOn) {
  form().Show();
  RefreshTraits traits;
  traits.raises_capture_flag = GetParam().raises_flag;
  CycleProbe& probe = Load(traits);
  DoEvents();
  probe.SetPicture(nullptr);

  bool flag_inside = false;
  // An error raised from queued work comes out of the capture's own message pump, at a moment when
  // the control is hidden. It first notes the flag, which is down again by the time Refresh
  // returns.
  PostWork([&] {
    flag_inside = CaptureInProgress();
    host::Raise(host::kErrInvalidPropertyValue);
  });
  try {
    probe.cycle().Refresh();
    ADD_FAILURE() << "the error did not reach the caller";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrInvalidPropertyValue);
  }
  EXPECT_EQ(flag_inside, GetParam().raises_flag);
  EXPECT_TRUE(probe.Visible());
  EXPECT_FALSE(CaptureInProgress());
  EXPECT_FALSE(probe.Picture()) << "no capture was made, so no picture was set";
  DoEvents();
  // The surface colour on the screen shows that the control was really painted again, not merely
  // marked visible.
  EXPECT_EQ(Pixel(probe.PixelRect().left, probe.PixelRect().top), kSurfaceColor);
}

INSTANTIATE_TEST_SUITE_P(Flags, RefreshFailureTest,
                         ::testing::Values(FailureCase{"RaisesFlag", true},
                                           FailureCase{"LeavesFlag", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- GrabBackground ------------------------------------------------------------

struct GrabCase {
  // The resolution sets the scale: a pixel is 1440 / dpi twips, so 15 at 96 dpi and 12 at 120.
  int dpi;
  int width_twips;
  int height_twips;
  int width_px;  // the size passed to the capture
  int height_px;
};

void PrintTo(const GrabCase& c, std::ostream* os) {
  *os << c.width_twips << " x " << c.height_twips << " twips at " << c.dpi << " dpi";
}

class GrabTest : public ::testing::TestWithParam<GrabCase>, public CycleFixture {
 protected:
  // The resolution must be known when the desktop is made, so it goes from the row to the
  // fixture's constructor.
  GrabTest() : CycleFixture(Options(host::Application::Mode::kRun, GetParam().dpi)) {}
};

// Widths at 15 twips a pixel: 1687 / 15 = 112.47 gives 112 and 1688 / 15 = 112.53 gives 113. Exact
// halves arise at 12 twips: heights 18 and 30 are 1.5 and 2.5 pixels and both give 2, while 42 is
// 3.5 and gives 4. Rounding halves up would turn the 30 into 3.
TEST_P(GrabTest, SizeIsTheTwipSizeInWholePixelsHalvesToEven) {
  const GrabCase& c = GetParam();
  form().Show();
  CycleProbe& probe =
      Load({}, nullptr, platform::Rect::FromXYWH(120, 120, c.width_twips, c.height_twips));
  DoEvents();
  host::StdPictureRef picture = probe.cycle().GrabBackground();
  ASSERT_TRUE(picture && !picture->IsEmpty());
  EXPECT_EQ(picture->WidthPixels(), c.width_px);
  EXPECT_EQ(picture->HeightPixels(), c.height_px);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GrabTest,
                         ::testing::Values(
                             // 15 twips a pixel
                             GrabCase{96, 1680, 255, 112, 17}, GrabCase{96, 1687, 262, 112, 17},
                             GrabCase{96, 1688, 263, 113, 18},
                             // 12 twips a pixel: 140.5 -> 140, 141.5 -> 142
                             GrabCase{120, 1686, 18, 140, 2}, GrabCase{120, 1698, 30, 142, 2},
                             GrabCase{120, 1690, 42, 141, 4}),
                         [](const auto& info) {
                           const GrabCase& c = info.param;
                           // Test names may hold only letters, digits and underscores, so the size
                           // is spelled out, as in 1680x255TwipsAt96Dpi.
                           return std::to_string(c.width_twips) + "x" +
                                  std::to_string(c.height_twips) + "TwipsAt" +
                                  std::to_string(c.dpi) + "Dpi";
                         });

// --- RefreshIfTransparent and SetTransparent -----------------------------------------

TEST_F(RunModeTest, RefreshIfTransparentCalledInsideItsOwnCaptureReturnsAtOnce) {
  form().Show();
  CycleProbe& probe = Load();
  DoEvents();
  std::optional<bool> busy, visible_after_inner;
  // Queued work runs inside the outer call's capture, which makes the inner RefreshIfTransparent a
  // true re-entry on the same cycle.
  PostWork([&] {
    busy = probe.cycle().RefreshBusy();
    probe.cycle().RefreshIfTransparent();
    visible_after_inner = probe.Visible();
  });
  probe.cycle().RefreshIfTransparent();
  ASSERT_TRUE(busy.has_value());
  EXPECT_TRUE(*busy);
  // A second capture would have put the control back on the screen while
  // the first was still under way.
  EXPECT_FALSE(*visible_after_inner);
  // The guard must be down once the outer call returns, or later calls would all return at once.
  EXPECT_FALSE(probe.cycle().RefreshBusy());
  EXPECT_TRUE(probe.cycle().IsTransparent());
  EXPECT_TRUE(ShowsBackground(probe.Picture().get(), probe));
}

TEST_F(RunModeTest, AnErrorThroughRefreshIfTransparentLeavesItReadyForTheNextOne) {
  form().Show();
  CycleProbe& probe = Load();
  DoEvents();
  // The work fails at the capture's first pump, before there is a picture.
  PostWork([] { host::Raise(host::kErrOverflow); });
  EXPECT_THROW(probe.cycle().RefreshIfTransparent(), host::HostError);
  EXPECT_TRUE(probe.Visible());
  EXPECT_FALSE(CaptureInProgress());
  EXPECT_FALSE(probe.cycle().RefreshBusy());
  // The state must stay off after a failed capture; if it were already on, the control would count
  // as transparent with no picture behind it.
  EXPECT_FALSE(probe.cycle().IsTransparent());
  // The guard came down with the error: the next call captures.
  probe.cycle().RefreshIfTransparent();
  EXPECT_TRUE(probe.cycle().IsTransparent());
  EXPECT_TRUE(ShowsBackground(probe.Picture().get(), probe));
}

// A row holds the state before the call, the style, the state asked for, and what must become of a
// picture already there: dropped, kept as the same object, or replaced by a new capture.
struct TransparentCase {
  const char* name;
  bool was_transparent;
  BackStyleConstants back_style;
  bool state;
  enum Picture { kDropped, kKept, kNew } picture;
};

void PrintTo(const TransparentCase& c, std::ostream* os) { *os << c.name; }

class SetTransparentTest : public ::testing::TestWithParam<TransparentCase>, public CycleFixture {
 protected:
  SetTransparentTest() : CycleFixture(Options(host::Application::Mode::kRun)) {}
};

TEST_P(SetTransparentTest, PictureAndStateFollowTheTable) {
  const TransparentCase& c = GetParam();
  form().Show();
  CycleProbe& probe = Load();
  DoEvents();
  // The starting state is reached through the cycle itself while back_style is still transparent;
  // the row's own style is set only after this.
  if (c.was_transparent) probe.cycle().SetTransparent(true);
  ASSERT_EQ(probe.cycle().IsTransparent(), c.was_transparent);
  // A picture the cycle did not make, to see whether it goes or stays.
  const host::StdPictureRef sentinel = host::StdPicture::Wrap(
      platform::Picture::FromPixels(1, 1, std::vector<std::uint32_t>{0xFF102030u}.data(), 4));
  // It replaces whatever the setup captured. One pixel in size, it cannot pass for a capture of
  // the probe, and holding it in sentinel lets the kept case compare the object itself.
  probe.SetPicture(sentinel);
  probe.back_style = c.back_style;

  probe.cycle().SetTransparent(c.state);

  EXPECT_EQ(probe.cycle().IsTransparent(), c.state);
  switch (c.picture) {
    case TransparentCase::kDropped:
      EXPECT_FALSE(probe.Picture());
      break;
    case TransparentCase::kKept:
      EXPECT_EQ(probe.Picture().get(), sentinel.get());
      break;
    case TransparentCase::kNew:
      EXPECT_TRUE(ShowsBackground(probe.Picture().get(), probe));
      break;
  }
}

// Switching off drops the picture even when the state was off already. Switching on captures only
// from off: OnToOn keeps the sentinel because the state does not change.
INSTANTIATE_TEST_SUITE_P(
    States, SetTransparentTest,
    ::testing::Values(
        TransparentCase{"OffToOff", false, kTransparent, false, TransparentCase::kDropped},
        TransparentCase{"OnToOff", true, kTransparent, false, TransparentCase::kDropped},
        TransparentCase{"OffToOnCaptures", false, kTransparent, true, TransparentCase::kNew},
        TransparentCase{"OnToOnDoesNothing", true, kTransparent, true, TransparentCase::kKept},
        // Refresh of an opaque control keeps the picture it finds.
        TransparentCase{"OffToOnWhileOpaque", false, kOpaque, true, TransparentCase::kKept}),
    [](const auto& info) { return std::string(info.param.name); });

// --- design mode -------------------------------------------------------------------

class DesignModeTest : public ::testing::Test, public CycleFixture {
 protected:
  // In design mode the probe's ReadProperties skips AttachParent, since it asks the ambient for
  // user mode first.
  DesignModeTest() : CycleFixture(Options(host::Application::Mode::kDesign)) {}
};

TEST_F(DesignModeTest, EveryRoutineReturnsAtOnce) {
  form().Show();
  CycleProbe& probe = Load();
  DoEvents();
  bool ran = false;
  // All three calls below share this one marker: a capture in any of them would pump messages and
  // set it.
  PostWork([&] { ran = true; });
  probe.cycle().Refresh();
  probe.cycle().RefreshIfTransparent();
  // Called directly, because with no parent attached the form's Activate would not reach the
  // cycle.
  probe.cycle().OnParentActivate();
  EXPECT_FALSE(ran) << "a capture pumped messages";
  EXPECT_FALSE(probe.Picture());
  EXPECT_FALSE(probe.cycle().IsTransparent());
  EXPECT_FALSE(probe.timer1().Enabled());
  EXPECT_EQ(probe.cycle().MyParent(), nullptr) << "design mode attaches no parent";
  // Pending paints run only now, after the check that nothing was pumped, so the surface colour
  // can then be read from the screen.
  DoEvents();
  EXPECT_EQ(Pixel(probe.PixelRect().left, probe.PixelRect().top), kSurfaceColor);
}

}  // namespace
}  // namespace vitrelle::core::cycle_test
