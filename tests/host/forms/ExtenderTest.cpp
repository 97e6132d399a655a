// The extender: the members it answers itself, what it passes to the
// control, Enabled's two homes, Index outside a control array, Container and
// Parent, and type tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/forms/Extender.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host::testing {
namespace {

// Gives 0 when f raises nothing, so comparing the result with a nonzero number also fails if the
// expected error never comes. An exception of another type is not caught here and fails the test
// by itself.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const HostError& e) {
    return e.Number();
  }
  return 0;
}

class ExtenderTest : public HostTest {
 protected:
  // Sizes and positions are in twips, 15 to the pixel in these tests: 600, 600, 1500, 900 is a
  // surface at pixel 40, 40 that is 100 wide and 60 high. With in left null the control sits
  // directly on the form.
  ProbeUserControl& AddU(std::string name, ProbeUserControlOptions options = {},
                         Container* in = nullptr) {
    return Place(form(), ProbeUserControl::Make(std::move(name), log(), std::move(options)), 600,
                 600, 1500, 900, in);
  }
};

TEST_F(ExtenderTest, PositionAndSizeMoveTheSurfaceWindow) {
  ProbeUserControl& u = AddU("U");
  Extender& ext = *u.Extender();
  struct Case {
    const char* member;
    int twips;
    platform::Rect expected;  // the surface in the form's client pixels
  };
  // The cases build on each other, so their order matters: each changes one member and keeps what
  // earlier ones set. Left 300 moves the left edge to 300 / 15 = 20 and the right edge to 120;
  // later Width 450 is 30 pixels, which brings the right edge to 20 + 30 = 50.
  const Case cases[] = {
      {"Left", 300, {20, 40, 120, 100}},
      {"Top", 150, {20, 10, 120, 70}},
      {"Width", 450, {20, 10, 50, 70}},
      {"Height", 90, {20, 10, 50, 16}},
  };
  for (const Case& c : cases) {
    ext.Set(c.member, Variant::Long(c.twips));
    EXPECT_EQ(ext.Get(c.member).ToLong(), c.twips) << c.member;
    platform::Rect r;
    platform::GetWindowRect(u.hWnd(), &r);
    platform::Point origin{0, 0};
    platform::ClientToScreen(form().hWnd(), &origin);
    // The window rectangle is in screen coordinates, so the screen position of the form's client
    // origin is taken off before comparing. The result then doesn't depend on where the form
    // stands.
    EXPECT_EQ(r.Offset(-origin.x, -origin.y), c.expected) << c.member;
  }
  ext.Call("Move", {Variant::Long(0), Variant::Long(0)});  // Width and Height left out
  EXPECT_EQ(u.Left(), 0);
  EXPECT_EQ(u.Width(), 450);
}

TEST_F(ExtenderTest, OtherNamesGoToTheControl) {
  ProbeUserControl& u = AddU("U");
  Extender& ext = *u.Extender();
  ext.Set("CAPTION", Variant::String("hello"));  // case-insensitive, the control's member
  EXPECT_EQ(u.Caption(), "hello");
  // The same property is reached by its number, which must find the value just set by name.
  EXPECT_EQ(ext.GetById(PropertyDispId(1)).ToString(), "hello");
  EXPECT_EQ(ext.Call("Fire", {Variant::Long(3)}).ToLong(), 3);
  EXPECT_EQ(ErrorOf([&] { ext.Get("NoSuchMember"); }), 438);
  EXPECT_EQ(ext.ClassName(), "ProbeUserControl");
  // Object gives the control itself, whereas Container gives an extender for a containing control.
  EXPECT_EQ(ext.Get("Object").ToObject().get(), &u);
}

TEST_F(ExtenderTest, EnabledIsTheExtendersOwnOnlyWithoutAControlMember) {
  // Both rounds place a control on the same form, hence the two names and the cleared log. The
  // surface window must be disabled in either round; only the SetEnabled log line tells the two
  // homes of the value apart.
  for (bool has_member : {false, true}) {
    log().Clear();
    ProbeUserControlOptions options;
    options.has_enabled_member = has_member;
    ProbeUserControl& u = AddU(has_member ? "WithEnabled" : "Plain", options);
    Extender& ext = *u.Extender();
    ext.Set("Enabled", Variant::Boolean(false));
    EXPECT_FALSE(ext.Get("Enabled").ToBool()) << has_member;
    EXPECT_FALSE(platform::IsWindowEnabled(u.hWnd())) << has_member;
    // Only the control with the member hears about it.
    EXPECT_EQ(log().About(u.Name() + ".SetEnabled").size(), has_member ? 1u : 0u) << has_member;
  }
}

TEST_F(ExtenderTest, IndexRaises343OutsideAControlArray) {
  ProbeUserControl& single = AddU("Single");
  EXPECT_EQ(ErrorOf([&] { single.Extender()->Get("Index"); }), 343);
  auto element = ProbeUserControl::Make("Radio", log());
  // The index is set before the control is placed, so the form takes it in as element 2. Looking
  // up the bare name must then give null instead of picking an element.
  element->SetIndex(2);
  Place(form(), element, 0, 0, 300, 300);
  EXPECT_EQ(element->Extender()->Get("Index").ToLong(), 2);
  EXPECT_EQ(form().FindControl("radio", 2), element->Extender().get());
  EXPECT_EQ(form().FindControl("radio"), nullptr);
}

TEST_F(ExtenderTest, ContainerIsWhatHoldsTheControlAndParentIsTheForm) {
  ProbeUserControl& outer = AddU("Outer");
  ProbeUserControl& inner = AddU("Inner", {}, &outer);
  EXPECT_EQ(outer.Extender()->Get("Container").ToObject().get(), &form());
  EXPECT_EQ(inner.Extender()->Get("Container").ToObject().get(), outer.Extender().get());
  EXPECT_EQ(inner.Extender()->Get("Parent").ToObject().get(), &form());
  // The extender answers the control's interfaces, so a type test on the
  // container finds the containing control's class.
  EXPECT_TRUE(inner.Extender()->Get("Container").ToObject()->IsA("ProbeUserControl"));
  EXPECT_EQ(platform::GetParent(inner.hWnd()), outer.hWnd());
  // Both are listed on the form, in load order.
  ASSERT_EQ(form().Controls().size(), 2u);
  EXPECT_EQ(form().Controls()[1].get(), inner.Extender().get());
}

TEST_F(ExtenderTest, OwnMembersReadAndWrite) {
  ProbeUserControl& u = AddU("U");
  Extender& ext = *u.Extender();
  EXPECT_EQ(ext.Get("Name").ToString(), "U");
  // Name can't be written through the extender at run time: the attempt raises 383 and the name
  // stays as placed.
  EXPECT_EQ(ErrorOf([&] { ext.Set("Name", Variant::String("V")); }), 383);
  ext.Set("Tag", Variant::String("note"));
  ext.Set("TabIndex", Variant::Integer(7));
  ext.Set("TabStop", Variant::Boolean(false));
  EXPECT_EQ(ext.Get("Tag").ToString(), "note");
  // TabIndex and TabStop are written through the extender and read from the control, which shows
  // that both use the same state.
  EXPECT_EQ(u.TabIndex(), 7);
  EXPECT_FALSE(u.TabStop());
  ext.Set("Visible", Variant::Boolean(false));
  EXPECT_FALSE(platform::IsWindowVisible(u.hWnd()));
  EXPECT_FALSE(ext.Get("Visible").ToBool());
}

}  // namespace
}  // namespace vitrelle::host::testing
