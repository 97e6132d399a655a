// The glyph's input: clicks and keys become its events and change nothing
// of its own; the cut-away corners and a disabled glyph take no input; the
// events' arguments are by reference all the way back to the raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlyphFixture.h"
#include "host/forms/Focus.h"
#include "host/forms/InputEvents.h"
#include "host/runtime/HostError.h"

namespace vitrelle::radio::testing {
namespace {

using host::EventArgs;
using host::Variant;
using Lines = std::vector<std::string>;

// Positions are given in the glyph's own pixels, 0 to 12 each way; GlyphOrigin shifts them to
// where the fixture placed the glyph, so (6, 4) names the same spot wherever it sits.
class GlyphInputTest : public GlyphTest {
 protected:
  // Clicks the glyph's pixel (x, y).
  void ClickGlyph(int x, int y) {
    const platform::Point o = GlyphOrigin();
    Click(o.x + x, o.y + y);
  }
  // Compares identity with the glyph itself, so focus held by another control on the form reads as
  // false.
  bool GlyphHasFocus() { return app().focus().Focused(form()) == &glyph(); }
};

TEST_F(GlyphInputTest, AClickRaisesClickAndChangesNeitherValueNorPicture) {
  // Both starting values are needed: a click that wrongly selected the glyph would go unseen if it
  // were already selected.
  for (bool value : {false, true}) {
    SCOPED_TRACE(value ? "selected" : "clear");
    RadioButton& glyph = Place();
    glyph.SetValue(value);
    DoEvents();
    const host::StdPictureRef shown = glyph.Option1()->Picture();
    log().Clear();

    // Glyph pixel (6, 4): X and Y are twips of Option1.
    ClickGlyph(6, 4);
    // The arguments are button, shift, X and Y. At 15 twips a pixel, (6, 4) becomes 6 * 15 = 90
    // and 4 * 15 = 60.
    EXPECT_EQ(GlyphEvents(), (Lines{"RadioButton1.MouseDown 1 0 90 60",
                                    "RadioButton1.MouseUp 1 0 90 60", "RadioButton1.Click"}));
    EXPECT_EQ(glyph.Value(), value);
    EXPECT_EQ(glyph.Option1()->Picture(), shown);
    EXPECT_EQ(GlyphPixel(6, 6), GlyphPictures::Color(value ? 'K' : 'W'));
    Remove();
  }
}

TEST_F(GlyphInputTest, ADoubleClickRaisesDblClickAndMovesRaiseMouseMove) {
  Place();
  log().Clear();
  const platform::Point o = GlyphOrigin();
  MoveTo(o.x + 3, o.y + 8);
  DblClick(o.x + 5, o.y + 5);
  // The second press gives DblClick in place of a second Click, and it comes before the last
  // MouseUp. The move to (3, 8) reads 45 120, the clicks at (5, 5) read 75 75.
  EXPECT_EQ(GlyphEvents(),
            (Lines{"RadioButton1.MouseMove 0 0 45 120", "RadioButton1.MouseDown 1 0 75 75",
                   "RadioButton1.MouseUp 1 0 75 75", "RadioButton1.Click",
                   "RadioButton1.MouseDown 1 0 75 75", "RadioButton1.DblClick",
                   "RadioButton1.MouseUp 1 0 75 75"}));
}

// Outside the ellipse the window has no pixels: the owner gets the click.
TEST_F(GlyphInputTest, TheCutAwayCornersTakeNoInput) {
  Place();
  log().Clear();
  // Without these preconditions an empty log would not show that the region is what kept the
  // clicks away.
  ASSERT_FALSE(Kept(0, 0));
  ASSERT_FALSE(Kept(12, 12));
  ClickGlyph(0, 0);
  ClickGlyph(12, 12);
  EXPECT_EQ(GlyphEvents(), Lines{});
}

TEST_F(GlyphInputTest, KeysReachTheGlyphThatHasTheFocus) {
  RadioButton& glyph = Place();
  glyph.SetFocus();
  ASSERT_TRUE(GlyphHasFocus());
  log().Clear();
  Key('A', 0, 'a');
  // KeyDown and KeyUp carry the key code (65, 'A') and shift; KeyPress carries the character alone
  // (97, 'a').
  EXPECT_EQ(GlyphEvents(), (Lines{"RadioButton1.KeyDown 65 0", "RadioButton1.KeyPress 97",
                                  "RadioButton1.KeyUp 65 0"}));
  EXPECT_FALSE(glyph.Value());
}

TEST_F(GlyphInputTest, ADisabledGlyphRaisesNoMouseOrKeyEvents) {
  RadioButton& glyph = Place();
  // Focus is given first so that disabling has to take it away, which the GlyphHasFocus check
  // below relies on.
  glyph.SetFocus();
  glyph.SetEnabled(false);
  DoEvents();
  EXPECT_FALSE(glyph.host::Control::Enabled());
  EXPECT_FALSE(glyph.Option1()->Enabled());
  EXPECT_FALSE(GlyphHasFocus());
  log().Clear();

  const platform::Point o = GlyphOrigin();
  MoveTo(o.x + 6, o.y + 6);
  ClickGlyph(6, 6);
  DblClick(o.x + 6, o.y + 6);
  Key('A', 0, 'a');
  Key(host::vk::kSpace, 0, ' ');
  EXPECT_EQ(GlyphEvents(), Lines{});
  EXPECT_THROW(glyph.SetFocus(), host::HostError);

  // Enabled again, the same input is heard.
  glyph.SetEnabled(true);
  ClickGlyph(6, 6);
  // The three are MouseDown, MouseUp and Click, as for any single click.
  EXPECT_EQ(GlyphEvents().size(), 3u);
}

// A handler's change to an argument comes back to the input the glyph
// raised the event for.
struct ByRefCase {
  // Serves as the name to connect to and as the test's name suffix, so it must be a valid
  // googletest name: letters, digits and underscores.
  const char* event;
  // Picks which of the two actions below is read; the other stays value-initialised.
  bool mouse;
  host::MouseAction mouse_action;
  host::KeyAction key_action;
};

void PrintTo(const ByRefCase& c, std::ostream* os) { *os << c.event; }

// Uses GlyphFixture rather than GlyphTest because TestWithParam already brings the single
// ::testing::Test base.
class GlyphByRefTest : public ::testing::TestWithParam<ByRefCase>, public GlyphFixture {};

TEST_P(GlyphByRefTest, AHandlersChangesReachTheRaisedInput) {
  const ByRefCase& c = GetParam();
  RadioButton& glyph = Place();
  // Each argument gets its own number, 7, 8, 9, 10 in order, so swapped arguments fail as well as
  // lost ones.
  glyph.Connect(c.event, [](EventArgs& args) {
    for (size_t i = 0; i < args.size(); ++i) args[i] = Variant::Integer(static_cast<int>(7 + i));
  });
  if (c.mouse) {
    // The event is handed straight to Option1, leaving e readable afterwards; none of its starting
    // values equals what the handler writes.
    host::MouseEvent e{c.mouse_action, host::kLeftButton, 0, 30, 45};
    glyph.Option1()->HandleMouse(e);
    EXPECT_EQ(e.button, 7);
    EXPECT_EQ(e.shift, 8);
    EXPECT_EQ(e.x, 9.0f);
    EXPECT_EQ(e.y, 10.0f);
  } else {
    host::KeyEvent e{c.key_action, 65, 97, host::kShiftMask};
    glyph.HandleKey(e);
    // KeyPress has one argument, so only 7 is written; KeyDown and KeyUp have two and get 7 and 8.
    if (c.key_action == host::KeyAction::kPress) {
      EXPECT_EQ(e.key_ascii, 7);
    } else {
      EXPECT_EQ(e.key_code, 7);
      EXPECT_EQ(e.shift, 8);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Events, GlyphByRefTest,
    ::testing::Values(ByRefCase{"MouseDown", true, host::MouseAction::kDown, {}},
                      ByRefCase{"MouseMove", true, host::MouseAction::kMove, {}},
                      ByRefCase{"MouseUp", true, host::MouseAction::kUp, {}},
                      ByRefCase{"KeyDown", false, {}, host::KeyAction::kDown},
                      ByRefCase{"KeyPress", false, {}, host::KeyAction::kPress},
                      ByRefCase{"KeyUp", false, {}, host::KeyAction::kUp}),
    [](const ::testing::TestParamInfo<ByRefCase>& info) { return std::string(info.param.event); });

}  // namespace
}  // namespace vitrelle::radio::testing
