// Mouse and key routing: click and double-click synthesis, capture, the
// hit-testing of windowless constituents, focus on press, keys to the
// focused control with Enter and Escape pressing the form's buttons, and the
// pointer shown.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "host/forms/Focus.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host::testing {
namespace {

// Form client pixels:
//   A  (20, 20) 40 x 40, windowed, pointer 11
//   B  (100, 20) 40 x 40, windowed
//   U  (20, 100) 100 x 60, a user control whose windowless constituents are
//      L1 at surface (10, 10) 30 x 30 (pointer 5), L2 at (30, 10) 30 x 30
//      over it, and L3 at (70, 10) 20 x 20, disabled.
class InputFixture : public HostFixture {
 public:
  // At 96 dpi a pixel is 15 twips, so 300 and 600 here are the 20 and 40 pixels of the map above.
  InputFixture() {
    ProbeOptions a_options;
    a_options.pointer = 11;
    a_ = &Place(form(), Probe::Make("A", 0, 0, 0, 0, a_options), 300, 300, 600, 600);
    b_ = &Place(form(), Probe::Make("B", 0, 0, 0, 0), 1500, 300, 600, 600);
    ProbeUserControlOptions options;
    // The fields are colour, windowless, pointer; l2 leaves the pointer at 0.
    ProbeOptions l1{platform::RGB(1, 1, 1), true, 5};
    ProbeOptions l2{platform::RGB(2, 2, 2), true};
    // L1 covers surface x 10 to 39 and L2 30 to 59, so they share columns 30 to 39, where the hit
    // test has to choose.
    options.constituents = {{"L1", 150, 150, 450, 450, 0, l1},
                            {"L2", 450, 150, 450, 450, 1, l2},
                            {"L3", 1050, 150, 300, 300, 2, l2}};
    u_ = &Place(form(), ProbeUserControl::Make("U", log(), options), 300, 1500, 1500, 900);
    u_->Constituent("L3")->SetEnabled(false);
    // U is missing here because it writes to the log itself and connects its constituents in
    // Initialize.
    LogEvents(*a_, "A", log());
    LogEvents(*b_, "B", log());
    LogEvents(form(), "Form1", log());
    DoEvents();
    // Drops what placing the controls logged, so each test starts from an empty log.
    log().Clear();
  }

  // The mouse lines of a part, focus events left out.
  std::vector<std::string> Mouse(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : log().About(prefix)) {
      // Only focus, Initialize and Resize lines are dropped, so key lines pass as well, which the
      // key test relies on.
      if (l.find("Focus") == std::string::npos && l.find("Initialize") == std::string::npos &&
          l.find("Resize") == std::string::npos)
        out.push_back(l);
    }
    return out;
  }

  // Plain pointers that own nothing; the form keeps the controls alive.
  Probe *a_, *b_;
  ProbeUserControl* u_;
};

using Lines = std::vector<std::string>;

TEST(InputClickTest, ClicksAndDoubleClicksAreMadeOfPressesOnTheSamePart) {
  struct Case {
    const char* what;
    std::function<void(InputFixture&)> act;
    Lines a;
  };
  // Pixel (30, 30) is 10 pixels inside A, which is 150 twips on each axis.
  const std::string down = "A.MouseDown 1 0 150 150", up = "A.MouseUp 1 0 150 150";
  const Case cases[] = {
      {"click", [](InputFixture& f) { f.Click(30, 30); }, {down, up, "A.Click"}},
      {"double click",
       [](InputFixture& f) { f.DblClick(30, 30); },
       {down, up, "A.Click", down, "A.DblClick", up}},
      {"second press at the interval",
       [](InputFixture& f) {
         f.Click(30, 30);
         // The interval includes its end: at 500 ms the second press still makes a double click,
         // at 501 ms it starts a new click.
         f.Advance(500);
         f.Click(30, 30);
       },
       {down, up, "A.Click", down, "A.DblClick", up}},
      {"second press after the interval",
       [](InputFixture& f) {
         f.Click(30, 30);
         f.Advance(501);
         f.Click(30, 30);
       },
       {down, up, "A.Click", down, up, "A.Click"}},
      {"a click elsewhere between",
       [](InputFixture& f) {
         f.Click(30, 30);
         // A press on B breaks the pair, so the next press on A counts as a first one.
         f.Click(110, 30);
         f.Click(30, 30);
       },
       {down, up, "A.Click", down, up, "A.Click"}},
      {"three clicks",
       [](InputFixture& f) {
         f.DblClick(30, 30);
         // A double click uses up both of its presses, so the third press begins afresh and ends
         // in Click. DblClick itself comes at the second press, and the release after it raises no
         // Click.
         f.Click(30, 30);
       },
       {down, up, "A.Click", down, "A.DblClick", up, down, up, "A.Click"}},
      {"right button",
       [](InputFixture& f) { f.Click(30, 30, kRightButton); },
       {"A.MouseDown 2 0 150 150", "A.MouseUp 2 0 150 150"}},
  };
  for (const Case& c : cases) {
    // A new host for each case, so the last press of one case cannot pair with the first of the
    // next.
    InputFixture f;
    c.act(f);
    EXPECT_EQ(f.Mouse("A."), c.a) << c.what;
  }
}

TEST(InputCaptureTest, ThePressedPartKeepsTheMouseUntilTheRelease) {
  struct Case {
    const char* what;
    std::vector<std::pair<MouseAction, platform::Point>> steps;
    Lines a, b;
  };
  // Coordinates stay relative to A while it holds the mouse: form pixel 110 is 90 pixels from A's
  // left edge, so x is 1350. The moves report button 1 although MoveTo posts none, and Click
  // follows only when the release is inside A.
  const Case cases[] = {
      {"released outside",
       {{MouseAction::kDown, {30, 30}},
        {MouseAction::kMove, {110, 30}},
        {MouseAction::kUp, {110, 30}}},
       {"A.MouseDown 1 0 150 150", "A.MouseMove 1 0 1350 150", "A.MouseUp 1 0 1350 150"},
       {}},
      {"back inside before the release",
       {{MouseAction::kDown, {30, 30}},
        {MouseAction::kMove, {110, 30}},
        {MouseAction::kMove, {35, 30}},
        {MouseAction::kUp, {35, 30}}},
       {"A.MouseDown 1 0 150 150", "A.MouseMove 1 0 1350 150", "A.MouseMove 1 0 225 150",
        "A.MouseUp 1 0 225 150", "A.Click"},
       {}},
      {"moves without a press go to the part under the pointer",
       {{MouseAction::kMove, {30, 30}}, {MouseAction::kMove, {110, 30}}},
       {"A.MouseMove 0 0 150 150"},
       {"B.MouseMove 0 0 150 150"}},
  };
  for (const Case& c : cases) {
    InputFixture f;
    for (const auto& [action, p] : c.steps) {
      if (action == MouseAction::kDown) f.Press(p.x, p.y);
      if (action == MouseAction::kMove) f.MoveTo(p.x, p.y);
      if (action == MouseAction::kUp) f.Release(p.x, p.y);
    }
    EXPECT_EQ(f.Mouse("A."), c.a) << c.what;
    EXPECT_EQ(f.Mouse("B."), c.b) << c.what;
  }
}

TEST(InputCaptureTest, ADragFarOffTheScreenKeepsTheSignOfItsTwips) {
  // The pressed part keeps the mouse, so the point can be anywhere; its twips
  // are pixels times 15, beyond the int range at both ends.
  InputFixture f;
  f.Press(30, 30);
  f.MoveTo(std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
  // The prefix leaves out the press, so exactly one line is expected.
  const Lines lines = f.Mouse("A.MouseMove");
  ASSERT_EQ(lines.size(), 1u);
  std::istringstream fields(lines[0].substr(std::string("A.MouseMove").size()));
  double button = 0, shift = 0, x = 0, y = 0;
  ASSERT_TRUE(fields >> button >> shift >> x >> y) << lines[0];
  // The largest int times 15 is about 3.2e10, above the 3e10 asked for here. A product wrapped to
  // int could not get past about 2.1e9 either way, so both checks would fail.
  EXPECT_GT(x, 15.0 * 2e9) << lines[0];
  EXPECT_LT(y, -15.0 * 2e9) << lines[0];
}

TEST(InputHitTest, ASurfaceHitTestsItsWindowlessConstituentsTopmostFirst) {
  struct Case {
    const char* what;
    platform::Point at;  // surface pixels; the surface is at (20, 100)
    Lines lines;
  };
  // A constituent gets twips from its own corner: surface x 35 is 5 pixels into L2, hence 75. When
  // L3 is passed over, the surface gets its own coordinates, 75 x 15 = 1125 and 15 x 15 = 225.
  const Case cases[] = {
      {"L1 alone", {15, 15}, {"U.L1.MouseDown 1 0 75 75", "U.L1.MouseUp 1 0 75 75", "U.L1.Click"}},
      {"L2 over L1",
       {35, 15},
       {"U.L2.MouseDown 1 0 75 75", "U.L2.MouseUp 1 0 75 75", "U.L2.Click"}},
      {"disabled L3: the surface",
       {75, 15},
       {"U.SurfaceMouseDown 1 0 1125 225", "U.SurfaceMouseUp 1 0 1125 225", "U.SurfaceClick"}},
      {"bare surface",
       {5, 50},
       {"U.SurfaceMouseDown 1 0 75 750", "U.SurfaceMouseUp 1 0 75 750", "U.SurfaceClick"}},
  };
  for (const Case& c : cases) {
    InputFixture f;
    // Moves the surface point to form pixels by adding U's corner, (20, 100).
    f.Click(20 + c.at.x, 100 + c.at.y);
    EXPECT_EQ(f.Mouse("U."), c.lines) << c.what;
  }
}

// The focus goes to B, then to U, and must still be on U after the press on the disabled A.
TEST(InputFocusTest, APressFocusesWhatCanTakeTheFocus) {
  InputFixture f;
  f.Click(110, 30);
  EXPECT_EQ(f.app().focus().Focused(f.form()), f.b_);
  // A press on a windowless constituent focuses the surface it is drawn on.
  f.Click(35, 115);
  EXPECT_EQ(f.app().focus().Focused(f.form()), f.u_);
  // A disabled window gets nothing and takes no focus.
  f.a_->SetEnabled(false);
  f.log().Clear();
  f.Click(30, 30);
  EXPECT_EQ(f.Mouse("A."), Lines{});
  EXPECT_EQ(f.app().focus().Focused(f.form()), f.u_);
}

TEST(InputFormTest, PressesOnTheBareFormGoToTheForm) {
  InputFixture f;
  // No control covers (200, 200): U, the nearest, ends at (120, 160). The form's events count from
  // its own client corner, so 200 pixels give 3000 twips.
  f.Click(200, 200);
  EXPECT_EQ(f.Mouse("Form1."),
            (Lines{"Form1.MouseDown 1 0 3000 3000", "Form1.MouseUp 1 0 3000 3000", "Form1.Click"}));
}

TEST(InputKeyTest, KeysGoToTheFocusedControlAndEnterEscapePressTheFormsButtons) {
  struct Case {
    const char* what;
    bool default_button, cancel_button;
    std::int16_t key;
    Lines a, ok;  // what A (focused) and the button OK see
  };
  // A key taken by a button never reaches A, neither its KeyDown nor its KeyUp. Key() posts no
  // character here, so no KeyPress is expected for the letter.
  const Case cases[] = {
      {"a letter", true, true, 'K', {"A.KeyDown 75 0", "A.KeyUp 75 0"}, {}},
      {"Enter with a Default button", true, false, vk::kReturn, {}, {"OK.Click"}},
      {"Enter without one", false, false, vk::kReturn, {"A.KeyDown 13 0", "A.KeyUp 13 0"}, {}},
      {"Escape with a Cancel button", false, true, vk::kEscape, {}, {"OK.Click"}},
      {"Escape with only a Default button",
       true,
       false,
       vk::kEscape,
       {"A.KeyDown 27 0", "A.KeyUp 27 0"},
       {}},
  };
  for (const Case& c : cases) {
    InputFixture f;
    ProbeOptions options;
    options.default_button = c.default_button;
    options.cancel_button = c.cancel_button;
    // One button plays either role, or both, according to the case, and it never has the focus
    // itself.
    Probe& ok = Place(f.form(), Probe::Make("OK", 0, 0, 0, 0, options), 3000, 300, 600, 300);
    LogEvents(ok, "OK", f.log());
    f.a_->SetFocus();
    // Clears what connecting and focusing logged, so only the key's effects are compared.
    f.log().Clear();
    f.Key(c.key);
    EXPECT_EQ(f.Mouse("A."), c.a) << c.what;
    EXPECT_EQ(f.Mouse("OK."), c.ok) << c.what;
  }
}

TEST(InputPointerTest, ThePointerShownIsThePartsPointer) {
  InputFixture f;
  struct Case {
    const char* what;
    platform::Point at;
    int pointer;
  };
  const Case cases[] = {
      {"over A", {30, 30}, 11},
      {"over L1", {35, 115}, 5},
      {"over the surface", {25, 155}, 0},
      {"over the form", {200, 200}, 0},
  };
  // With the surface at 0, the 5 over L1 can only come from L1 itself.
  f.u_->SetMousePointer(0);
  for (const Case& c : cases) {
    // Asks for the pointer at a point without moving the mouse, so the cases can share one host.
    EXPECT_EQ(f.app().PointerAt(f.ScreenPoint(c.at.x, c.at.y)), c.pointer) << c.what;
  }
  // Form pixel (25, 155) is surface (5, 55), below all the constituents, so the surface's own
  // pointer is the one shown.
  f.u_->SetMousePointer(2);
  EXPECT_EQ(f.app().PointerAt(f.ScreenPoint(25, 155)), 2);
}

}  // namespace
}  // namespace vitrelle::host::testing
