// The glyph's properties, late-bound members and persistence: what each
// write touches and notifies, refused pointer values changing nothing, the
// saved keys in their order with their defaults, the read through the
// property writes, and the first initialisation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlyphFixture.h"
#include "host/runtime/HostError.h"

namespace vitrelle::radio::testing {
namespace {

using host::Variant;
using Names = std::vector<std::string>;

// Differs from the default 0, so a lost write shows and the key is not left out when saving.
constexpr std::int16_t kHourglass = 11;

// Starts from a fresh bag each time, so the result holds only what this glyph writes: the
// properties that are away from their defaults.
host::PropertyBag Saved(RadioButton& glyph) {
  host::PropertyBag bag;
  glyph.WriteProperties(bag);
  return bag;
}

// Keeps the bag's entry order, so comparing the result checks the order of the keys as well as
// their presence.
Names Keys(const host::PropertyBag& bag) {
  Names keys;
  for (const auto& [key, value] : bag.entries()) keys.push_back(key);
  return keys;
}

TEST_F(GlyphTest, EnabledReachesTheSurfaceAndOption1) {
  RadioButton& glyph = Place();
  // Placing the glyph already notified some changes; they are dropped so that the final check sees
  // this write alone.
  glyph.ClearPropertyChanges();
  glyph.SetEnabled(false);
  EXPECT_FALSE(glyph.Enabled());
  EXPECT_FALSE(glyph.host::Control::Enabled());
  EXPECT_FALSE(platform::IsWindowEnabled(glyph.hWnd()));
  EXPECT_FALSE(glyph.Option1()->Enabled());
  // One write reaches the control, its window and Option1, yet notifies once.
  EXPECT_EQ(glyph.PropertyChanges(), Names{"Enabled"});
}

TEST_F(GlyphTest, MouseIconAndMousePointerAreOption1s) {
  RadioButton& glyph = Place();
  glyph.ClearPropertyChanges();
  const host::StdPictureRef icon = PictureOf(Beneath(16, 16));
  glyph.SetMouseIcon(icon);
  glyph.SetMousePointer(kHourglass);
  // Each value is read from Option1 and through the glyph, so a copy kept in only one of them
  // would fail.
  EXPECT_EQ(glyph.Option1()->MouseIcon(), icon);
  EXPECT_EQ(glyph.MouseIcon(), icon);
  EXPECT_EQ(glyph.Option1()->MousePointer(), kHourglass);
  EXPECT_EQ(glyph.MousePointer(), kHourglass);
  EXPECT_EQ(glyph.PropertyChanges(), (Names{"MouseIcon", "MousePointer"}));
  // The pointer shows over the glyph; its own surface keeps the default.
  EXPECT_EQ(glyph.host::UserControl::MousePointer(), 0);
  const platform::Point o = GlyphOrigin();
  EXPECT_EQ(app().PointerAt(ScreenPoint(o.x + 6, o.y + 6)), kHourglass);
}

TEST_F(GlyphTest, ARefusedPointerChangesNothing) {
  RadioButton& glyph = Place();
  glyph.SetMousePointer(kHourglass);
  glyph.ClearPropertyChanges();
  // 70000 and -40000 do not fit 16 bits (-32768 to 32767), so they overflow; 16 and -1 fit but are
  // no valid pointer, which is a different error.
  const struct {
    std::int32_t value;
    int error;
  } refused[] = {{70000, host::kErrOverflow},
                 {-40000, host::kErrOverflow},
                 {16, host::kErrInvalidPropertyValue},
                 {-1, host::kErrInvalidPropertyValue}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.value);
    try {
      glyph.SetMousePointer(r.value);
      // Non-fatal, so the remaining values are still tried when one is wrongly accepted.
      ADD_FAILURE() << "accepted";
    } catch (const host::HostError& e) {
      EXPECT_EQ(e.Number(), r.error);
    }
    EXPECT_EQ(glyph.MousePointer(), kHourglass);
  }
  // A refused write must fail before it notifies, so four refusals leave the list empty.
  EXPECT_EQ(glyph.PropertyChanges(), Names{});
  glyph.SetMousePointer(99);  // custom: shows MouseIcon
  EXPECT_EQ(glyph.MousePointer(), 99);
}

TEST_F(GlyphTest, LateBoundMembersInTheirOrder) {
  RadioButton& glyph = Place();
  Names members, events;
  for (const host::Member& m : glyph.Members().members()) members.push_back(m.name);
  for (const host::EventMember& e : glyph.Members().events()) {
    events.push_back(e.name);
    for (const host::Param& p : e.params) EXPECT_TRUE(p.by_ref) << e.name << " " << p.name;
  }
  EXPECT_EQ(members,
            (Names{"Enabled", "Value", "Appearance", "MouseIcon", "MousePointer", "Refresh"}));
  EXPECT_EQ(events, (Names{"Click", "DblClick", "KeyDown", "KeyPress", "KeyUp", "MouseDown",
                           "MouseMove", "MouseUp"}));

  // Lower-case names here and in the Get below show that lookup ignores case. True with Appearance
  // 0 on an enabled glyph gives kTrueFlat, so late-bound writes reach the same state as the typed
  // ones.
  glyph.Set("value", Variant::Boolean(true));
  glyph.Set("Appearance", Variant::Integer(0));
  EXPECT_EQ(glyph.Look(), GlyphLook::kTrueFlat);
  EXPECT_EQ(glyph.Get("Value").ToBool(), true);
  glyph.Set("MousePointer", Variant::Integer(kHourglass));
  EXPECT_EQ(glyph.Get("mousepointer").ToLong(), kHourglass);
  EXPECT_EQ(glyph.ClassName(), "RadioButton");
}

// --- persistence -------------------------------------------------------------------

TEST_F(GlyphTest, TheFirstInitialisationWritesValueAndAppearanceOnly) {
  RadioButton& glyph = Place(New());
  // Enabled, MouseIcon and MousePointer hold their defaults without being written, unlike a load,
  // which notifies all five.
  EXPECT_EQ(glyph.PropertyChanges(), (Names{"Value", "Appearance"}));
  EXPECT_TRUE(glyph.Enabled());
  EXPECT_FALSE(glyph.Value());
  EXPECT_EQ(glyph.Appearance(), 1);
  EXPECT_TRUE(PictureShows(*glyph.Option1()->Picture(), GlyphPictures::Rows(GlyphLook::kFalse3D)));
  EXPECT_EQ(Keys(Saved(glyph)), Names{});  // all at their defaults
}

// A glyph the host neither initialises nor loads starts with the greige
// picture; its first paint replaces it.
TEST_F(GlyphTest, Option1StartsGreigeUntilTheFirstPaint) {
  bool started_greige = false;
  // The picture has to be sampled inside the callback, because by the time Place returns the first
  // paint has replaced it.
  RadioButton& glyph = Place([&](RadioButton& g) {
    started_greige = PictureShows(*g.Option1()->Picture(), GlyphPictures::InitialRows());
  });
  EXPECT_TRUE(started_greige);
  EXPECT_TRUE(PictureShows(*glyph.Option1()->Picture(), GlyphPictures::Rows(GlyphLook::kFalse3D)));
  // Pixel (1, 1) lies in a cut-away corner, so this shows that the first paint also clipped the
  // window.
  EXPECT_EQ(GlyphPixel(1, 1), BeneathGlyph(1, 1));
}

TEST_F(GlyphTest, SavedPropertiesRoundTripInTheirOrder) {
  RadioButton& first = Place();
  const host::StdPictureRef icon = PictureOf(Beneath(16, 16));
  // All five properties are moved off their defaults; one left at its default would be missing
  // from the saved keys.
  first.SetEnabled(false);
  first.SetValue(true);
  first.SetAppearance(0);
  first.SetMouseIcon(icon);
  first.SetMousePointer(kHourglass);
  const host::PropertyBag bag = Saved(first);
  EXPECT_EQ(Keys(bag), (Names{"Enabled", "Value", "Appearance", "MouseIcon", "MousePointer"}));
  EXPECT_EQ(bag.ReadProperty("Enabled").Type(), host::VarType::kBoolean);
  EXPECT_EQ(bag.ReadProperty("Value").Type(), host::VarType::kBoolean);
  // Appearance is a Long because values beyond 16 bits count: 65536 is still 3-D.
  EXPECT_EQ(bag.ReadProperty("Appearance").Type(), host::VarType::kLong);
  EXPECT_EQ(bag.ReadProperty("MousePointer").ToLong(), kHourglass);
  Remove();

  RadioButton& second = Place(Load(bag));
  // Loading goes through the property writes, so each key notifies once, in saved order.
  EXPECT_EQ(second.PropertyChanges(),
            (Names{"Enabled", "Value", "Appearance", "MouseIcon", "MousePointer"}));
  EXPECT_FALSE(second.Enabled());
  EXPECT_TRUE(second.Value());
  EXPECT_EQ(second.Appearance(), 0);
  EXPECT_EQ(second.Look(), GlyphLook::kTrueFlatDisabled);
  ASSERT_TRUE(second.MouseIcon());
  // Compares pixels rather than references, so a restored icon may be a separate object.
  EXPECT_TRUE(second.MouseIcon()->SamePixels(*icon));
  EXPECT_EQ(second.MousePointer(), kHourglass);
  EXPECT_EQ(GlyphPixel(6, 6), GlyphPictures::Color('D'));
  // Saving the loaded glyph must give the same keys again, so nothing is dropped or added by a
  // second save.
  EXPECT_EQ(Keys(Saved(second)), Keys(bag));
}

TEST_F(GlyphTest, AnEmptyBagReadsTheDefaultsThroughTheWrites) {
  RadioButton& glyph = Place(Load(host::PropertyBag()));
  // Missing keys do not skip their writes: each property is written with its default and notifies.
  EXPECT_EQ(glyph.PropertyChanges(),
            (Names{"Enabled", "Value", "Appearance", "MouseIcon", "MousePointer"}));
  EXPECT_TRUE(glyph.Enabled());
  EXPECT_FALSE(glyph.Value());
  EXPECT_EQ(glyph.Appearance(), 1);
  EXPECT_FALSE(glyph.MouseIcon());
  EXPECT_EQ(glyph.MousePointer(), 0);
  EXPECT_EQ(glyph.Look(), GlyphLook::kFalse3D);
}

TEST_F(GlyphTest, SavedKeysMatchWithoutRegardToCase) {
  host::PropertyBag bag;
  bag.Put("value", Variant::Boolean(true));
  // Appearance 2 is non-zero and so 3-D; with Value true the look is kTrue3D. Had either key been
  // missed, its default would apply: a missed "value" would give kFalse3D. A missed "APPEARANCE"
  // would read as 1, which is the same look.
  bag.Put("APPEARANCE", Variant::Long(2));
  RadioButton& glyph = Place(Load(bag));
  EXPECT_EQ(glyph.Look(), GlyphLook::kTrue3D);
}

}  // namespace
}  // namespace vitrelle::radio::testing
