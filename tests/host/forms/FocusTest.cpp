// Focus and tab order: the depth-first walk across containers by TabIndex,
// user controls passing the focus to their first constituent, the focus
// moving on when the focused control is hidden or disabled, SetFocus
// refused with error 5, and the order of the focus events.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "host/forms/Extender.h"
#include "host/forms/Focus.h"
#include "host/runtime/HostError.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host::testing {
namespace {

// Keeps the fixture from showing the form, so that the FocusTest constructor can place every
// control first and the initial focus is decided with the whole tab order in place.
HostOptions Hidden() {
  HostOptions o;
  o.show = false;
  return o;
}

// The form, before it is shown (tab index in brackets):
//   B[0]  U[1]: constituents c1[0], c2[1]; D[0] placed inside U   C[2]  A[3]
//   W[4]: windowless, never a stop        H[5]: tab stop False
// Tab order: B, U.c1, U.c2, D, C, A.
class FocusTest : public ::testing::Test, public HostFixture {
 public:  // the cases' lambdas reach in
  FocusTest() : HostFixture(Hidden()) {
    Probe& a = Add("A", 3, 0);
    Probe& b = Add("B", 0, 1);
    ProbeUserControlOptions options;
    // The constituents are listed against their tab order, c2 with index 1 before c1 with index 0,
    // and c2 also lies further left. A walk by list order or by position would therefore visit
    // them the wrong way round.
    options.constituents = {{"c2", 0, 0, 300, 300, 1, {}}, {"c1", 300, 0, 300, 300, 0, {}}};
    u_ = &Place(form(), ProbeUserControl::Make("U", log(), options), 0, 600, 1800, 900);
    u_->SetTabIndex(1);
    LogEvents(*u_->Extender(), "U", log());
    // D lies inside U but is no constituent of it. Its TabIndex 0 equals c1's, yet the expected
    // order puts it after both constituents: the controls placed in a user control follow its own.
    d_ = &Place(form(), Probe::Make("D", 0, 0, 0, 0), 900, 300, 300, 300, u_);
    d_->SetTabIndex(0);
    LogEvents(*d_, "D", log());
    Probe& c = Add("C", 2, 2);
    Probe& w = Add("W", 4, 3, {platform::RGB(0, 0, 0), true});
    Probe& h = Add("H", 5, 4);
    h.SetTabStop(false);
    a_ = &a, b_ = &b, c_ = &c, w_ = &w, h_ = &h;
    // Logs each form-level move as "focus NAME", beside the controls' own event lines. It is
    // installed before Show so that the first focus is logged too.
    app().SetFocusObserver(
        [this](Form&, Object&, const std::string& name) { log().Add("focus " + name); });
    form().Show();
    DoEvents();
  }

  // The slot sets only the place on the form: slot 2 starts at 2400 + 360 * 2 = 3120, clear of its
  // 300-wide neighbours and of U, which ends at 1800. It is kept apart from tab_index so that the
  // two orders differ.
  Probe& Add(const std::string& name, int tab_index, int slot, ProbeOptions options = {}) {
    Probe& p =
        Place(form(), Probe::Make(name, 0, 0, 0, 0, options), 2400 + 360 * slot, 0, 300, 300);
    p.SetTabIndex(tab_index);
    LogEvents(p, name, log());
    return p;
  }
  std::string FocusedName() {
    Control* c = app().focus().Focused(form());
    return c ? c->Name() : "(none)";
  }

  // Plain pointers that own nothing. A test that removes a control from the form must not use its
  // pointer afterwards.
  Probe *a_, *b_, *c_, *d_, *w_, *h_;
  ProbeUserControl* u_;
};

TEST_F(FocusTest, ShowingTheFormFocusesTheFirstStop) {
  EXPECT_EQ(FocusedName(), "B");
  EXPECT_EQ(form().ActiveControl(), b_);
  EXPECT_EQ(log().About("B."), std::vector<std::string>{"B.GotFocus"});
  EXPECT_EQ(log().About("focus"), std::vector<std::string>{"focus B"});
}

// Starts from B in each direction and makes one full lap plus a step, so the last visit proves the
// wrap. U is never visited itself, since its constituents take the focus in its place.
TEST_F(FocusTest, TabWalksContainersDepthFirstByTabIndex) {
  struct Case {
    std::int16_t shift;
    std::vector<std::string> visits;
  };
  const Case cases[] = {
      {0, {"c1", "c2", "D", "C", "A", "B", "c1"}},
      {kShiftMask, {"A", "C", "D", "c2", "c1", "B", "A"}},
  };
  for (const Case& c : cases) {
    // The forward lap ends on c1, so the backward one needs B focused again to start from the same
    // place.
    b_->SetFocus();
    std::vector<std::string> visits;
    for (size_t i = 0; i < c.visits.size(); ++i) {
      Key(vk::kTab, c.shift);
      visits.push_back(FocusedName());
    }
    EXPECT_EQ(visits, c.visits) << "shift " << c.shift;
  }
}

// Hiding U takes out c1, c2 and D, and C is disabled, so only B and A are left; the third Tab
// shows the wrap from B back to A.
TEST_F(FocusTest, TabSkipsWhatCannotTakeTheFocusNow) {
  c_->SetEnabled(false);
  u_->SetVisible(false);  // its constituents and D with it
  b_->SetFocus();
  std::vector<std::string> visits;
  for (int i = 0; i < 3; ++i) {
    Key(vk::kTab);
    visits.push_back(FocusedName());
  }
  EXPECT_EQ(visits, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(FocusTest, TheFocusMovesOnWhenTheFocusedControlCannotKeepIt) {
  struct Case {
    const char* what;
    std::function<void(FocusTest&)> focus;
    std::function<void(FocusTest&)> change;
    std::string next;
  };
  // The next stop follows from the order B, c1, c2, D, C, A. Hiding U while c2 has the focus skips
  // D as well and lands on C, and losing A, the last stop, wraps to B. The unloading case must
  // stay last, because the restoring lines below can't bring A back.
  const Case cases[] = {
      {"hidden", [](FocusTest& t) { t.c_->SetFocus(); },
       [](FocusTest& t) { t.c_->SetVisible(false); }, "A"},
      {"disabled", [](FocusTest& t) { t.c_->SetFocus(); },
       [](FocusTest& t) { t.c_->SetEnabled(false); }, "A"},
      {"its user control hidden", [](FocusTest& t) { t.u_->Constituent("c2")->SetFocus(); },
       [](FocusTest& t) { t.u_->Extender()->Set("Visible", Variant::Boolean(false)); }, "C"},
      {"its container disabled", [](FocusTest& t) { t.d_->SetFocus(); },
       [](FocusTest& t) { t.u_->SetEnabled(false); }, "C"},
      {"unloaded", [](FocusTest& t) { t.a_->SetFocus(); },
       [](FocusTest& t) { t.form().RemoveControl(*t.a_); }, "B"},
  };
  for (const Case& c : cases) {
    c.focus(*this);
    log().Clear();
    c.change(*this);
    EXPECT_EQ(FocusedName(), c.next) << c.what;
    // At least one event line has to come before the observer's, which closes the move. The log
    // was cleared after the focus was set up, so only the change itself is counted.
    ASSERT_GE(log().lines().size(), 2u) << c.what;
    EXPECT_EQ(log().lines().back(), "focus " + c.next) << c.what;
    // Put things back for the next case.
    c_->SetVisible(true);
    c_->SetEnabled(true);
    u_->SetVisible(true);
    u_->SetEnabled(true);
  }
}

// Handlers that unload controls in the middle of a focus move: a control
// taken off the form gets no more focus events and never keeps the focus.
TEST_F(FocusTest, ALostFocusHandlerThatUnloadsTheTargetSendsTheFocusToTheFirstStop) {
  b_->SetFocus();
  // Runs while the focus is on its way from B to C, so the target vanishes in the middle of the
  // move. The focus then falls back to the first stop, which is B, the very control it was
  // leaving.
  b_->Connect("LostFocus", [this](EventArgs&) { form().RemoveControl(*c_); });
  log().Clear();
  c_->SetFocus();
  EXPECT_EQ(FocusedName(), "B");
  EXPECT_TRUE(log().About("C.").empty());
}

TEST_F(FocusTest, AGotFocusHandlerThatUnloadsTheUserControlStopsItsFocusEvents) {
  b_->SetFocus();
  // The constituent's GotFocus comes before the user control's own, so removing U here must cancel
  // the U.GotFocus that would follow.
  u_->Constituent("c1")->Connect("GotFocus", [this](EventArgs&) { form().RemoveControl(*u_); });
  log().Clear();
  u_->Constituent("c1")->SetFocus();
  EXPECT_TRUE(log().About("U.GotFocus").empty());
  // Only c1 is ruled out; the test leaves open where the focus goes instead.
  EXPECT_NE(FocusedName(), "c1");
}

TEST_F(FocusTest, RemovingAContainerMovesTheFocusOutOfItAtOnce) {
  u_->Constituent("c1")->SetFocus();
  log().Clear();
  // c2 and D would be next in tab order, but they leave with U, so the focus must go straight to C
  // without passing through them. No events are pumped before the check, which is why the move has
  // to be done when RemoveControl returns.
  form().RemoveControl(*u_);
  EXPECT_EQ(FocusedName(), "C");
  EXPECT_TRUE(log().About("U.c2.GotFocus").empty());
  EXPECT_TRUE(log().About("D.GotFocus").empty()) << "D, inside U, never had the focus";
}

TEST_F(FocusTest, SetFocusRaises5WhenTheControlCannotTakeIt) {
  struct Case {
    const char* what;
    std::function<void(FocusTest&)> arrange;
    std::function<void(FocusTest&)> set_focus;
  };
  // Covers a control's own state, the state of its container and the late-bound call through the
  // extender. The windowless case needs no arranging, since W can never take the focus.
  const Case cases[] = {
      {"hidden", [](FocusTest& t) { t.a_->SetVisible(false); },
       [](FocusTest& t) { t.a_->SetFocus(); }},
      {"disabled", [](FocusTest& t) { t.a_->SetEnabled(false); },
       [](FocusTest& t) { t.a_->SetFocus(); }},
      {"windowless", [](FocusTest&) {}, [](FocusTest& t) { t.w_->SetFocus(); }},
      {"inside a hidden container", [](FocusTest& t) { t.u_->SetVisible(false); },
       [](FocusTest& t) { t.d_->SetFocus(); }},
      {"late bound on a hidden user control", [](FocusTest& t) { t.u_->SetVisible(false); },
       [](FocusTest& t) { t.u_->Extender()->Call("SetFocus"); }},
  };
  for (const Case& c : cases) {
    b_->SetFocus();
    c.arrange(*this);
    try {
      c.set_focus(*this);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), 5) << c.what;
    }
    // A refused SetFocus must leave the focus where it was. B is focused before every case so that
    // a half-done move would show.
    EXPECT_EQ(FocusedName(), "B") << c.what;
    a_->SetVisible(true);
    a_->SetEnabled(true);
    u_->SetVisible(true);
  }
}

// The constituent holds the focus, but the form sees only U: ActiveControl gives U's extender and
// the observer hears "focus U". The last Tab goes to D, which lies inside U but counts as outside
// it for the focus, so U gets its ExitFocus and LostFocus.
TEST_F(FocusTest, AUserControlPassesTheFocusToItsFirstConstituent) {
  log().Clear();
  u_->Extender()->Call("SetFocus");
  EXPECT_EQ(FocusedName(), "c1");
  EXPECT_EQ(form().ActiveControl(), u_->Extender().get());
  EXPECT_EQ(log().lines(), (std::vector<std::string>{"B.LostFocus", "U.EnterFocus", "U.c1.GotFocus",
                                                     "U.GotFocus", "focus U"}));
  log().Clear();
  Key(vk::kTab);  // within the user control: no enter, exit or form-level move
  EXPECT_EQ(log().lines(), (std::vector<std::string>{"U.c1.LostFocus", "U.c2.GotFocus"}));
  log().Clear();
  Key(vk::kTab);
  EXPECT_EQ(log().lines(), (std::vector<std::string>{"U.c2.LostFocus", "U.ExitFocus", "U.LostFocus",
                                                     "D.GotFocus", "focus D"}));
}

TEST(FocusSurfaceTest, TheSurfaceTakesTheFocusOnlyWithoutAFocusableConstituent) {
  struct Case {
    const char* what;
    bool can_get_focus;
    bool windowed_constituent;
    std::string focused;  // "" : SetFocus raises 5
  };
  const Case cases[] = {
      {"a windowed constituent", true, true, "k"},
      {"only a windowless constituent", true, false, "V"},
      {"nothing and CanGetFocus False", false, false, ""},
  };
  // Each case gets a new host, so nothing carries over. If SetFocus wrongly succeeds in the last
  // case, the null check or the comparison with an empty name fails; if it wrongly raises in
  // another, the handler's check of c.focused fails.
  for (const Case& c : cases) {
    HostFixture host;
    ProbeUserControlOptions options;
    options.can_get_focus = c.can_get_focus;
    ProbeOptions k;
    k.windowless = !c.windowed_constituent;
    options.constituents = {{"k", 0, 0, 300, 300, 0, k}};
    auto& v = Place(host.form(), ProbeUserControl::Make("V", host.log(), options), 0, 0, 900, 900);
    try {
      v.SetFocus();
      Control* focused = host.app().focus().Focused(host.form());
      ASSERT_NE(focused, nullptr) << c.what;
      EXPECT_EQ(focused->Name(), c.focused) << c.what;
    } catch (const HostError& e) {
      EXPECT_EQ(c.focused, "") << c.what;
      EXPECT_EQ(e.Number(), 5) << c.what;
    }
  }
}

// The log is not cleared after placing, so the expected lines begin with the control's creation
// and its size of 900 by 900. The surface's own notice comes between EnterFocus and GotFocus, and
// one press of A, code 65, reaches the surface as two entries.
TEST(FocusSurfaceTest, AFocusedSurfaceGetsItsEntryPointsAndTheKeys) {
  HostFixture host;
  auto& v = Place(host.form(), ProbeUserControl::Make("V", host.log()), 0, 0, 900, 900);
  LogEvents(*v.Extender(), "V", host.log());
  v.SetFocus();
  host.Key('A');
  EXPECT_EQ(host.log().About("V."),
            (std::vector<std::string>{"V.Initialize", "V.Resize 900 900", "V.EnterFocus",
                                      "V.SurfaceGotFocus", "V.GotFocus", "V.SurfaceKey 0 65",
                                      "V.SurfaceKey 2 65"}));
}

// The tab order is kept between moves: after each change that can alter it,
// the next move sees the order a walk made from nothing sees, and the Tab
// steps take the stops that can take the focus now.
struct TabOrderCase {
  std::string change;
  std::function<void(FocusTest&)> apply;
  // The kept order holds more than Tab will visit: U comes after its constituents and W is listed
  // although it is windowless. H is absent because its tab stop is off.
  std::vector<std::string> stops;
  // The names focused by successive Next calls. Each list ends with B, so it is one full lap.
  std::vector<std::string> tabs;  // from B
};

// Every case runs as a test of its own on a newly built form, so a change may remove controls
// without putting anything back.
class KeptTabOrderTest : public FocusTest, public ::testing::WithParamInterface<TabOrderCase> {};

// Equal TabIndex values keep load order: N shares 2 with C and comes after it, while A, set to 0,
// comes before B, which was placed later. Hiding or disabling leaves the stops alone and shortens
// only the tabs.
const TabOrderCase kTabOrderCases[] = {
    {"nothing",
     [](FocusTest&) {},
     {"B", "c1", "c2", "U", "D", "C", "A", "W"},
     {"c1", "c2", "D", "C", "A", "B"}},
    {"a TabIndex set",
     [](FocusTest& t) { t.a_->SetTabIndex(0); },
     {"A", "B", "c1", "c2", "U", "D", "C", "W"},
     {"c1", "c2", "D", "C", "A", "B"}},
    {"TabStop cleared",
     [](FocusTest& t) { t.c_->SetTabStop(false); },
     {"B", "c1", "c2", "U", "D", "A", "W"},
     {"c1", "c2", "D", "A", "B"}},
    {"TabStop set",
     [](FocusTest& t) { t.h_->SetTabStop(true); },
     {"B", "c1", "c2", "U", "D", "C", "A", "W", "H"},
     {"c1", "c2", "D", "C", "A", "H", "B"}},
    {"a control added",
     [](FocusTest& t) { t.Add("N", 2, 5); },
     {"B", "c1", "c2", "U", "D", "C", "N", "A", "W"},
     {"c1", "c2", "D", "C", "N", "A", "B"}},
    {"a control removed",
     [](FocusTest& t) { t.form().RemoveControl(*t.c_); },
     {"B", "c1", "c2", "U", "D", "A", "W"},
     {"c1", "c2", "D", "A", "B"}},
    {"hidden",
     [](FocusTest& t) { t.d_->SetVisible(false); },
     {"B", "c1", "c2", "U", "D", "C", "A", "W"},
     {"c1", "c2", "C", "A", "B"}},
    {"disabled, then enabled",
     [](FocusTest& t) {
       // A stays disabled and drops out of the tabs, while C is switched off and on again and must
       // be back in them.
       t.a_->SetEnabled(false);
       t.c_->SetEnabled(false);
       t.c_->SetEnabled(true);
     },
     {"B", "c1", "c2", "U", "D", "C", "A", "W"},
     {"c1", "c2", "D", "C", "B"}},
};

TEST_P(KeptTabOrderTest, FollowsTheChange) {
  const auto names = [](const std::vector<Control*>& stops) {
    std::vector<std::string> out;
    for (Control* c : stops) out.push_back(c->Name());
    return out;
  };
  // Without this first move no order would have been kept yet, and one gone stale after the change
  // could not show. It also moves the focus, so B is focused again before the change.
  app().focus().Next(form(), false);  // the order is made and used
  b_->SetFocus();
  GetParam().apply(*this);
  EXPECT_EQ(names(app().focus().TabStops(form())), GetParam().stops);
  // A second Focus on the same app has no kept order and must walk the form anew, which gives the
  // reference for the kept one.
  EXPECT_EQ(names(Focus(app()).TabStops(form())), GetParam().stops);  // made from nothing
  std::vector<std::string> tabs;
  for (size_t i = 0; i < GetParam().tabs.size(); ++i) {
    app().focus().Next(form(), false);
    tabs.push_back(FocusedName());
  }
  EXPECT_EQ(tabs, GetParam().tabs);
}

// Test names may hold only letters, digits and underscores, so other characters are replaced:
// "disabled, then enabled" becomes disabled__then_enabled. Two changes must not end up with the
// same name.
INSTANTIATE_TEST_SUITE_P(Changes, KeptTabOrderTest, ::testing::ValuesIn(kTabOrderCases),
                         [](const auto& info) {
                           std::string n;
                           for (char ch : info.param.change) n += std::isalnum(ch) ? ch : '_';
                           return n;
                         });

}  // namespace
}  // namespace vitrelle::host::testing
