// The desktop object: which desktop is current, what it accepts, what it counts.
#include <stdexcept>

#include "PlatformFixture.h"
#include "platform/Clock.h"
#include "platform/Compositor.h"

namespace vitrelle::testing {
namespace {

// A newly built desktop becomes current, and when the current one is destroyed the role returns to
// an earlier desktop that is still alive.
TEST(DesktopCurrent, FollowsConstructionScopesAndDestruction) {
  EXPECT_EQ(Desktop::CurrentOrNull(), nullptr);
  EXPECT_THROW(Desktop::Current(), std::logic_error);
  auto a = std::make_unique<Desktop>(DesktopOptions{64, 64});
  EXPECT_EQ(&Desktop::Current(), a.get());
  {
    Desktop b({32, 32});
    EXPECT_EQ(&Desktop::Current(), &b);
    {
      // The scope makes the older desktop current without destroying b, and b is current again
      // when the block ends.
      DesktopScope scope(*a);
      EXPECT_EQ(&Desktop::Current(), a.get());
    }
    EXPECT_EQ(&Desktop::Current(), &b);
  }
  EXPECT_EQ(&Desktop::Current(), a.get());

  // Destroyed out of order: the one destroyed first is never made current.
  auto c = std::make_unique<Desktop>(DesktopOptions{16, 16});
  a.reset();
  EXPECT_EQ(&Desktop::Current(), c.get());
  auto e = std::make_unique<Desktop>(DesktopOptions{16, 16});
  c.reset();
  EXPECT_EQ(&Desktop::Current(), e.get());
  // Both desktops made before e are gone by now, so the role must fall to null and not to a
  // destroyed object.
  e.reset();
  EXPECT_EQ(Desktop::CurrentOrNull(), nullptr);
}

TEST(DesktopOptionsCheck, RefusesWhatAScreenCannotBe) {
  const DesktopOptions bad[] = {
      {0, 100, ColorDepth::k32, 96},
      {100, -1, ColorDepth::k32, 96},
      {100, 100, ColorDepth::k32, 100},
      {100, 100, static_cast<ColorDepth>(16), 96},
  };
  for (const DesktopOptions& o : bad) {
    EXPECT_THROW(Desktop d(o), std::invalid_argument) << o.width << "x" << o.height << " " << o.dpi;
  }
  // The destructor does not run for an object whose constructor throws, so a refused desktop must
  // not stay registered as current.
  EXPECT_EQ(Desktop::CurrentOrNull(), nullptr);
}

TEST(DesktopStart, ShowsTheBareDesktopWithNothingPendingOrAlive) {
  Desktop d({40, 30});
  EXPECT_EQ(d.Counts(), ObjectCounts{});
  EXPECT_TRUE(d.compositor().PendingDamage().IsEmpty());
  EXPECT_EQ(ScreenColor(0, 0), DesktopColor());
  EXPECT_EQ(ScreenColor(39, 29), DesktopColor());
  // Handle 0 with a null rectangle marks the whole screen, so Pump returns 40 * 30 = 1200 pixels.
  InvalidateRect(0, nullptr, TRUE);
  EXPECT_EQ(d.Pump(), 40 * 30);
}

TEST(DesktopClock, IsVirtualUntilReplaced) {
  Desktop d({16, 16});
  ASSERT_TRUE(d.clock().IsVirtual());
  // The cast holds only because the assertion above ends the test for another kind of clock.
  static_cast<VirtualClock&>(d.clock()).AdvanceTo(50);
  EXPECT_EQ(d.clock().NowMs(), 50);
  d.SetClock(std::make_unique<RealClock>());
  EXPECT_FALSE(d.clock().IsVirtual());
  EXPECT_THROW(d.SetClock(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace vitrelle::testing
