// The user control's surface as the library's controls rely on it: Resize
// raised synchronously (re-entrant writes included), lines kept across
// repaints over the Picture, Cls keeping the Picture, hiding uncovering what
// lies beneath, change notifications, events with by-reference arguments,
// the ambient properties, conversions and refused values.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/forms/Ambient.h"
#include "host/forms/ControlCollection.h"
#include "host/forms/Extender.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"
#include "platform/Picture.h"
#include "platform/SystemColors.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host::testing {
namespace {

using platform::COLORREF;
using platform::RGB;

constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kGreen = RGB(0, 180, 0);
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kYellow = RGB(230, 230, 0);
constexpr COLORREF kGrey = RGB(90, 90, 90);

StdPictureRef SolidPicture(int width, int height, COLORREF color) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height,
                                    platform::ColorrefToPixel(color));
  return StdPicture::Wrap(platform::Picture::FromPixels(width, height, pixels.data(), width * 4));
}

// A user control U at (40, 40) pixels, 100 x 60 pixels, on the fixture's form.
class UserControlTest : public HostTest {
 protected:
  ProbeUserControl& AddU(ProbeUserControlOptions options = {}) {
    auto& u =
        Place(form(), ProbeUserControl::Make("U", log(), std::move(options)), 600, 600, 1500, 900);
    DoEvents();
    return u;
  }
  Extender& Ext(ProbeUserControl& u) { return *u.Extender(); }
  COLORREF FormColor() { return desktop().colors().Get(platform::COLOR_BTNFACE); }
};

TEST_F(UserControlTest, WidthWriteRaisesResizeBeforeItReturns) {
  ProbeUserControl& u = AddU();
  log().Clear();
  Ext(u).Set("Width", Variant::Long(1800));
  ASSERT_EQ(log().lines(), std::vector<std::string>{"U.Resize 1800 900"});
  platform::Rect client;
  platform::GetClientRect(u.hWnd(), &client);
  EXPECT_EQ(client.Width(), 120);
  // An unchanged size raises nothing.
  Ext(u).Set("Width", Variant::Long(1800));
  EXPECT_EQ(log().lines().size(), 1u);
}

TEST_F(UserControlTest, HeightWrittenFromResizeIsHandledAndResizesAgain) {
  // As the check box does: its Resize forces the height to 255.
  bool armed = false;
  ProbeUserControlOptions options;
  options.on_resize = [&armed](ProbeUserControl& c) {
    if (armed && c.Height() != 255) c.SetHeight(255);
  };
  ProbeUserControl& u = AddU(options);
  armed = true;
  log().Clear();
  Ext(u).Set("Width", Variant::Long(1800));
  EXPECT_EQ(log().lines(), (std::vector<std::string>{"U.Resize 1800 900", "U.Resize 1800 255"}));
  EXPECT_EQ(Ext(u).Get("Height").ToLong(), 255);
  platform::Rect client;
  platform::GetClientRect(u.hWnd(), &client);
  EXPECT_EQ(client.Height(), 17);
}

// Surface at form pixel (40, 40): Picture 40 x 30 green at its top left, a
// red line along surface row 10, a windowless constituent at x 20..29 and a
// windowed one at x 60..79 (rows 0..19) over the line.
TEST_F(UserControlTest, LinesDrawOverThePictureAndClsKeepsThePicture) {
  ProbeUserControlOptions options;
  options.back_color = kBlue;
  ConstituentOptions windowless{"Shape1", 300, 75, 150, 150, 0, {kYellow, true}};
  ConstituentOptions windowed{"Check1", 900, 0, 300, 300, 1, {kGrey, false}};
  options.constituents = {windowless, windowed};
  ProbeUserControl& u = AddU(options);
  u.SetPicture(SolidPicture(40, 30, kGreen));
  u.Line(0, 150, 1500, 150, kRed);
  DoEvents();

  struct Case {
    const char* what;
    int x, y;  // surface pixels
    COLORREF with_line, after_cls;
  };
  const Case cases[] = {
      {"line over the picture", 5, 10, kRed, kGreen},
      {"picture beside the line", 5, 15, kGreen, kGreen},
      {"line beyond the picture", 45, 10, kRed, kBlue},
      {"back colour beyond both", 45, 15, kBlue, kBlue},
      {"windowless constituent over the line", 25, 10, kYellow, kYellow},
      {"windowed constituent over the line", 70, 10, kGrey, kGrey},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(40 + c.x, 40 + c.y), c.with_line) << c.what;

  // A repaint draws the line again (it is kept, not drawn once).
  u.Refresh();
  for (const Case& c : cases) EXPECT_EQ(Pixel(40 + c.x, 40 + c.y), c.with_line) << c.what;

  u.Cls();
  DoEvents();
  for (const Case& c : cases) EXPECT_EQ(Pixel(40 + c.x, 40 + c.y), c.after_cls) << c.what;
}

TEST_F(UserControlTest, RefreshPaintsAtOnce) {
  ProbeUserControl& u = AddU();
  u.Line(0, 150, 1500, 150, kRed);  // damage only, nothing pumped
  u.Refresh();
  EXPECT_EQ(Pixel(50, 50), kRed);
}

TEST_F(UserControlTest, PropertyChangedIsRecordedAndMarksTheForm) {
  std::vector<std::string> seen;
  app().SetChangeObserver([&seen](const std::string& control, const std::string& property) {
    seen.push_back(control + "." + property);
  });
  ProbeUserControl& u = AddU();
  form().SetChanged(false);
  u.SetCaption("one");                            // from C++
  Ext(u).Set("caption", Variant::String("two"));  // late bound, through the extender
  EXPECT_EQ(u.PropertyChanges(), (std::vector<std::string>{"Caption", "Caption"}));
  EXPECT_TRUE(form().Changed());
  EXPECT_EQ(seen, (std::vector<std::string>{"U.Caption", "U.Caption"}));
  EXPECT_EQ(Ext(u).Get("Caption").ToString(), "two");
}

TEST_F(UserControlTest, RaiseEventRunsTheFormsHandlersBeforeReturningWithByRefChanges) {
  ProbeUserControl& u = AddU();
  Ext(u).Connect("Changed", [this](EventArgs& args) {
    log().Add("form handler " + args[0].ToString());
    args[0] = Variant::Long(args[0].ToLong() * 2);
  });
  // A containing user control's C++ handler, connected on the control itself, runs after.
  u.Connect("Changed",
            [this](EventArgs& args) { log().Add("inner handler " + args[0].ToString()); });
  log().Clear();
  EXPECT_EQ(u.Fire(21), 42);
  EXPECT_EQ(log().lines(), (std::vector<std::string>{"form handler 21", "inner handler 42",
                                                     "U.after Changed 42"}));
  // The same call made late bound through the extender.
  EXPECT_EQ(Ext(u).Call("Fire", {Variant::Long(5)}).ToLong(), 10);
}

// A handler that unloads the control which raised its event: the control
// lives until what raised the event has returned (the sanitizer run sees a
// control freed under its own code), whether the raise came from a
// late-bound call or from the control's handler of a constituent's event.
TEST_F(UserControlTest, AHandlerThatUnloadsTheControlLeavesItAliveToTheEndOfTheRaise) {
  struct Case {
    const char* name;
    std::function<void(UserControlTest&, ProbeUserControl&)> raise;
  };
  const Case cases[] = {
      {"a late-bound call",
       [](UserControlTest&, ProbeUserControl& u) {
         u.Extender()->Call("Fire", {Variant::Long(1)});
       }},
      {"a constituent's click",
       [](UserControlTest& t, ProbeUserControl& u) {
         u.Constituent("c1")->Connect("Click", [&u](EventArgs&) { u.Fire(1); });
         t.Click(45, 45);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeUserControlOptions options;
    options.constituents = {{"c1", 0, 0, 300, 300, 0, {}}};
    ProbeUserControl* u = &AddU(options);
    Ext(*u).Connect("Changed", [this, u](EventArgs&) { form().RemoveControl(*u); });
    log().Clear();
    c.raise(*this, *u);
    EXPECT_EQ(log().About("U.after"), std::vector<std::string>{"U.after Changed 1"});
    EXPECT_TRUE(form().Controls().empty());
  }
}

TEST_F(UserControlTest, AmbientReadsTheContainer) {
  ProbeUserControl& u = AddU();
  Ambient& ambient = u.Ambient();
  EXPECT_TRUE(ambient.UserMode());
  EXPECT_EQ(ambient.Get("DisplayName").ToString(), "U");
  // A copy of the container's font, also after the form gets another one:
  // changing the copy leaves the form's font alone.
  StdFontRef copy = ambient.Font();
  EXPECT_NE(copy.get(), form().Font().get());
  EXPECT_EQ(copy->desc(), form().Font()->desc());
  copy->SetBold(true);
  EXPECT_FALSE(form().Font()->Bold());
  StdFontRef other = StdFont::Create({"Arial", 12});
  form().SetFont(other);
  EXPECT_EQ(ambient.Font()->desc(), other->desc());
  ObjectRef font = ambient.Get("Font").ToObject();  // a copy: only this reference holds it
  auto* late = dynamic_cast<StdFont*>(font.get());
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->desc(), other->desc());
  EXPECT_EQ(ambient.BackColor(), form().BackColor());
}

TEST(UserControlAmbientTest, UserModeFollowsTheApplicationsMode) {
  for (auto mode : {Application::Mode::kRun, Application::Mode::kDesign}) {
    HostOptions options;
    options.mode = mode;
    HostFixture host(options);
    auto& u = Place(host.form(), ProbeUserControl::Make("U", host.log()), 0, 0, 600, 600);
    EXPECT_EQ(u.Ambient().Get("UserMode").ToBool(), mode == Application::Mode::kRun);
  }
}

TEST_F(UserControlTest, RefusedSurfaceValuesRaise380AndKeepTheOldValue) {
  ProbeUserControl& u = AddU();
  struct Case {
    const char* what;
    std::function<void()> write;
    std::function<int()> read;
    int kept;
  };
  const Case cases[] = {
      {"Appearance 2", [&] { u.SetAppearance(2); }, [&] { return u.Appearance(); }, 1},
      {"BackStyle -1", [&] { u.SetBackStyle(-1); }, [&] { return u.BackStyle(); }, 1},
      {"MousePointer 16", [&] { u.SetMousePointer(16); }, [&] { return u.MousePointer(); }, 0},
      {"MousePointer -1", [&] { u.SetMousePointer(-1); }, [&] { return u.MousePointer(); }, 0},
      {"BackColor system 99", [&] { u.SetBackColor(0x80000063u); },
       [&] { return static_cast<int>(u.BackColor()); }, static_cast<int>(kBlue)},
  };
  for (const Case& c : cases) {
    try {
      c.write();
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), 380) << c.what;
    }
    EXPECT_EQ(c.read(), c.kept) << c.what;
  }
  u.SetMousePointer(99);  // custom is a pointer value too
  EXPECT_EQ(u.MousePointer(), 99);
}

TEST_F(UserControlTest, ControlsListsTheFormsControlsPlacedOnTheSurface) {
  ProbeUserControlOptions options;
  options.holds_controls = true;
  ConstituentOptions part;
  part.name = "Part";
  options.constituents.push_back(part);
  ProbeUserControl& u = AddU(options);
  form().AddControl(Probe::Make("A", 0, 0, 300, 300), &u);
  auto inner = ProbeUserControl::Make("Inner", log(), options);
  form().AddControl(inner, &u);
  form().AddControl(Probe::Make("Beside", 0, 0, 300, 300));

  platform::Ref<ControlCollection> read = u.Controls();
  Object& controls = *read;
  EXPECT_EQ(read.get(), u.Controls().get()) << "one object";
  // The constituent and the control beside it are not listed; a user control
  // is listed by its extender, as the form lists it.
  EXPECT_EQ(controls.Get("Count").ToLong(), 2);
  EXPECT_EQ(controls.Call("Item", {Variant::Long(0)}).ToObject().get(), form().FindControl("A"));
  EXPECT_EQ(controls.CallById(DISPID_VALUE, {Variant::Integer(1)}).ToObject().get(),
            inner->Extender().get());
  EXPECT_EQ(controls.Call("Item", {Variant::String("inner")}).ToObject().get(),
            inner->Extender().get());
  for (const Variant& missing : {Variant::Long(2), Variant::Long(-1), Variant::String("Beside")}) {
    SCOPED_TRACE(missing.ToTrace());
    try {
      controls.Call("Item", {missing});
      ADD_FAILURE() << "no error";
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), kErrSubscriptOutOfRange);
    }
  }

  // A live view: a control placed later is listed, one removed is not.
  form().AddControl(Probe::Make("B", 0, 0, 300, 300), &u);
  form().RemoveControl(*Form::ControlOf(form().FindControl("A")));
  EXPECT_EQ(controls.Get("Count").ToLong(), 2);
  EXPECT_EQ(controls.Call("Item", {Variant::Long(1)}).ToObject().get(), form().FindControl("B"));
}

// A windowless constituent that notes its paints, and its end, in a shared
// list; on its first paint it may change its container's children.
class NotingPart : public Control {
 public:
  static platform::Ref<NotingPart> Make(std::string name, std::vector<std::string>& noted) {
    auto p = platform::Ref<NotingPart>::Adopt(new NotingPart(noted));
    p->SetName(std::move(name));
    p->Move(0, 0, 300, 300);
    return p;
  }
  ~NotingPart() override { noted_.push_back("~" + Name()); }
  const MemberTable& Members() const override { return Control::CommonMembers(); }
  void PaintWindowless(platform::HDC) override {
    noted_.push_back(Name());
    if (auto act = std::exchange(on_first_paint, nullptr)) act();
  }
  std::function<void()> on_first_paint;

 private:
  explicit NotingPart(std::vector<std::string>& noted) : noted_(noted) {}
  std::vector<std::string>& noted_;
};

// A paint draws the windowless constituents there were when it began, each
// alive to the end of it, whatever a painter does to the list; the next paint
// draws the list as it is then.
TEST_F(UserControlTest, APaintDrawsTheConstituentsThereWereWhenItBegan) {
  struct Case {
    const char* what;
    // Given the surface, the parts A, B and C by name, and what to site.
    std::function<void(UserControl&, std::map<std::string, NotingPart*>&,
                       std::vector<std::string>&)>
        first_paint_of_a;
    std::vector<std::string> first, second;
  };
  const Case cases[] = {
      {"nothing changes", nullptr, {"A", "B", "C"}, {"A", "B", "C"}},
      {"C is unsited",
       [](UserControl&, auto& parts, auto&) { parts["C"]->Unsite(); },
       {"A", "B", "C", "~C"},
       {"A", "B"}},
      {"B unsites itself and C, then a hit test makes the list again",
       [](UserControl& u, auto& parts, auto&) {
         parts["B"]->on_first_paint = [&u, c = parts["C"], b = parts["B"]] {
           c->Unsite();
           b->Unsite();
           u.WindowlessChildAt({1, 1});
         };
       },
       {"A", "B", "C", "~C", "~B"},
       {"A"}},
      {"D is sited",
       [](UserControl& u, auto&, auto& noted) { NotingPart::Make("D", noted)->Site(&u); },
       {"A", "B", "C"},
       {"A", "B", "C", "D"}},
      {"A is unsited and D sited, then a hit test makes the list again",
       [](UserControl& u, auto& parts, auto& noted) {
         parts["A"]->Unsite();
         NotingPart::Make("D", noted)->Site(&u);
         u.WindowlessChildAt({1, 1});
       },
       {"A", "B", "C", "~A"},
       {"B", "C", "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> noted;
    {
      HostFixture host;
      auto& u = Place(host.form(), ProbeUserControl::Make("U", host.log()), 600, 600, 1500, 900);
      std::map<std::string, NotingPart*> parts;
      for (const char* name : {"A", "B", "C"}) {
        auto part = NotingPart::Make(name, noted);
        part->Site(&u);
        parts[name] = part.get();  // the surface holds the only reference
      }
      host.DoEvents();
      if (c.first_paint_of_a) {
        parts["A"]->on_first_paint = [&, act = c.first_paint_of_a] { act(u, parts, noted); };
      }
      noted.clear();
      u.Refresh();
      EXPECT_EQ(noted, c.first) << "the paint that begins with the list unchanged";
      noted.clear();
      u.Refresh();
      EXPECT_EQ(noted, c.second) << "the next paint";
      noted.clear();
    }
  }
}

TEST(UserControlScaleTest, ConvertsBetweenUnitsAtTheScreensResolution) {
  struct Case {
    int dpi;
    double value;
    ScaleUnit from, to;
    double expected;
  };
  const Case cases[] = {
      {96, 1500, ScaleUnit::kTwips, ScaleUnit::kPixels, 100},
      {120, 1500, ScaleUnit::kTwips, ScaleUnit::kPixels, 125},
      {96, 10, ScaleUnit::kPixels, ScaleUnit::kTwips, 150},
      {96, 2540, ScaleUnit::kHimetric, ScaleUnit::kTwips, 1440},
      {96, 72, ScaleUnit::kPoints, ScaleUnit::kPixels, 96},
  };
  for (const Case& c : cases) {
    HostOptions options;
    options.desktop.dpi = c.dpi;
    HostFixture host(options);
    auto& u = Place(host.form(), ProbeUserControl::Make("U", host.log()), 0, 0, 1440, 720);
    EXPECT_DOUBLE_EQ(u.ScaleX(c.value, c.from, c.to), c.expected) << c.dpi << " dpi " << c.value;
    EXPECT_DOUBLE_EQ(u.ScaleY(c.value, c.from, c.to), c.expected) << c.dpi << " dpi " << c.value;
    // The scale is the surface in twips, whole pixels.
    EXPECT_EQ(u.ScaleWidth(), 1440.0f) << c.dpi;
    EXPECT_EQ(u.ScaleHeight(), 720.0f) << c.dpi;
  }
}

// Hiding the surface shows what lies beneath once the loop has run.
TEST(UserControlHidingTest, UncoversWhatLiesBeneathAfterDoEvents) {
  struct Case {
    const char* beneath;
    std::function<void(HostFixture&)> arrange;
    COLORREF expected;  // 0: the form's colour
  };
  const Case cases[] = {
      {"the form's colour", [](HostFixture&) {}, 0},
      {"the form's picture",
       [](HostFixture& h) { h.form().SetPicture(SolidPicture(200, 200, kGreen)); }, kGreen},
      {"a control beneath",
       [](HostFixture& h) {
         Place(h.form(), Probe::Make("Below", 0, 0, 0, 0, {kYellow}), 300, 300, 1500, 1500);
       },
       kYellow},
  };
  for (const Case& c : cases) {
    HostFixture host;
    c.arrange(host);
    auto& u = Place(host.form(), ProbeUserControl::Make("U", host.log()), 600, 600, 1500, 900);
    host.DoEvents();
    ASSERT_EQ(host.Pixel(50, 50), kBlue) << c.beneath;
    u.Extender()->Set("Visible", Variant::Boolean(false));
    host.DoEvents();
    COLORREF expected =
        c.expected ? c.expected : host.desktop().colors().Get(platform::COLOR_BTNFACE);
    EXPECT_EQ(host.Pixel(50, 50), expected) << c.beneath;
    u.Extender()->Set("Visible", Variant::Boolean(true));
    host.DoEvents();
    EXPECT_EQ(host.Pixel(50, 50), kBlue) << c.beneath;
  }
}

}  // namespace
}  // namespace vitrelle::host::testing
