// DisplayAboutBox on the library's controls: the one modal window, its
// texts, parts and look, OK, and the design mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AboutFixture.h"
#include "about/AboutArt.h"
#include "about/AboutSettings.h"
#include "about/DisplayAboutBox.h"
#include "about/MAPIMessages.h"
#include "about/MAPISession.h"
#include "host/controls/AccessKey.h"
#include "host/controls/CommandButton.h"
#include "host/controls/ControlLook.h"
#include "host/controls/Label.h"
#include "host/controls/Line.h"
#include "host/controls/PictureBox.h"
#include "host/runtime/HostError.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"
#include "platform/Font.h"
#include "platform/Screen.h"
#include "platform/SystemColors.h"

namespace vitrelle::about::testing {
namespace {

const std::map<std::string, std::string> kTexts = {
    {"lblTitle", "Vitrelle"},
    {"lblVersion", "Version 1.0"},
    {"lblDescription",
     "The Vitrelle custom ActiveX control provides a Frame, CheckBox, OptionButton "
     "(RadioButton), and Slider which can display as transparent, showing any underlying "
     "colors, pictures, or patterns."},
    {"lblDisclaimer", kDisclaimer},
    {"EmailLink", DefaultAboutSettings().email},
    {"Label1", "Web site:"},
    {"WebLink", DefaultAboutSettings().web_site},
    {"cmdOK", "OK"},
    {"cmdSysInfo", "&System Info..."},
};

TEST_F(AboutTest, EveryControlShowsTheSameWindowAndOKLetsItGo) {
  const std::vector<std::string> controls = {"Check1", "Frame1", "Radio1", "Slider1", "Check1"};
  for (const std::string& name : controls) {
    ShowAbout(name);
    EXPECT_EQ(app().FindForm("frmAbout"), nullptr) << name << ": OK unloaded it";
    EXPECT_EQ(state().window, nullptr) << name << ": the library let it go";
  }
  ASSERT_EQ(shown().size(), controls.size());
  for (size_t i = 0; i < shown().size(); ++i) {
    SCOPED_TRACE(controls[i]);
    const Shown& s = shown()[i];
    EXPECT_TRUE(s.modal && s.visible);
    EXPECT_EQ(s.caption, " About Vitrelle");
    EXPECT_EQ(s.texts, kTexts);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(s.form, shown()[j].form) << "a new window each time";
  }
  EXPECT_EQ(app().ActiveForm(), &form()) << "the form that called is active again";
  EXPECT_EQ(desktop().Counts().registry_keys, 0);
}

TEST_F(AboutTest, ByItsStandardIdentifierAndWhileItIsUpTheSameWindowIsShown) {
  ShowAbout("Check1", [&] {
    // A second call while the window is up finds it shown already.
    try {
      Ext("Radio1").Call("DisplayAboutBox");
      ADD_FAILURE() << "shown twice";
    } catch (const host::HostError& e) {
      EXPECT_EQ(e.Number(), 400);
    }
  });
  ASSERT_EQ(shown().size(), 1u);
  Ext("Slider1").CallById(host::DISPID_ABOUTBOX);
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[1].texts, kTexts);
}

TEST_F(AboutTest, AWindowUnloadedOtherwiseIsMadeAgain) {
  app().QueueAnswer("cancel");  // Esc: OK is also the cancel button
  ShowAbout("Frame1");
  EXPECT_EQ(state().window, nullptr);
  // Hidden by its own code instead of OK: the next call shows the same one.
  ShowAbout("Frame1", [&] { window().form().Hide(); });
  ASSERT_NE(state().window, nullptr);
  EXPECT_EQ(shown()[1].form.get(), &window().form());
  ShowAbout("Frame1");
  EXPECT_EQ(shown()[2].form, shown()[1].form);
  EXPECT_EQ(state().window, nullptr);
  // Unloaded by other code: let go, and a new one is made.
  ShowAbout("Frame1", [&] { window().form().Hide(); });
  app().FindForm("frmAbout")->Unload();
  ShowAbout("Frame1");
  EXPECT_NE(shown()[4].form, shown()[3].form);
  EXPECT_EQ(shown()[4].texts, kTexts);
}

TEST_F(AboutTest, TheVersionShowsMajorAndMinorWithoutLeadingZeros) {
  struct Case {
    int major, minor, revision;
    const char* text;
  };
  for (const Case& c : {Case{1, 0, 2, "Version 1.0"}, Case{1, 12, 2, "Version 1.12"},
                        Case{2, 5, 0, "Version 2.5"}, Case{10, 100, 7, "Version 10.100"}}) {
    AboutSettings& settings = SettingsOf(app());
    settings.major = c.major;
    settings.minor = c.minor;
    settings.revision = c.revision;
    ShowAbout("Radio1");
    EXPECT_EQ(shown().back().texts.at("lblVersion"), c.text);
  }
  EXPECT_EQ(DefaultAboutSettings().major, 1);
  EXPECT_EQ(DefaultAboutSettings().minor, 0);
  EXPECT_EQ(DefaultAboutSettings().revision, 2);
}

TEST_F(AboutTest, ThePartsStandWhereTheyBelongAndLookAsTheyShould) {
  ShowAbout("Check1", [&] {
    frmAbout& w = window();
    EXPECT_EQ(w.form().ClientWidth(), 6045);
    EXPECT_EQ(w.form().ClientHeight(), 4710);
    struct Place {
      host::Control* part;
      int left, top, width, height;
    };
    for (const Place& p :
         {Place{w.picIcon, 240, 240, 540, 540}, Place{w.lblTitle, 1050, 240, 4473, 480},
          Place{w.lblVersion, 1050, 780, 4473, 225},
          Place{w.lblDescription, 1050, 1125, 4473, 1965},
          Place{w.lblDisclaimer, 255, 3403, 3870, 391}, Place{w.EmailLink, 607, 3837, 3195, 255},
          Place{w.Label1, 527, 4228, 703, 217}, Place{w.WebLink, 1278, 4228, 2556, 217},
          Place{w.cmdOK, 4579, 3446, 1260, 345}, Place{w.cmdSysInfo, 4579, 3881, 1245, 345}}) {
      SCOPED_TRACE(p.part->Name());
      EXPECT_EQ(p.part->Left(), p.left);
      EXPECT_EQ(p.part->Top(), p.top);
      EXPECT_EQ(p.part->Width(), p.width);
      EXPECT_EQ(p.part->Height(), p.height);
    }
    // The etched separator: a grey line over a white one.
    const host::Line& grey = *w.Line1[1];
    const host::Line& white = *w.Line1[0];
    EXPECT_EQ(grey.Index(), 1);
    EXPECT_EQ(white.Index(), 0);
    EXPECT_EQ((std::vector<float>{grey.X1(), grey.Y1(), grey.X2(), grey.Y2()}),
              (std::vector<float>{90, 3240, 5941, 3240}));
    EXPECT_EQ((std::vector<float>{white.X1(), white.Y1(), white.X2(), white.Y2()}),
              (std::vector<float>{105, 3255, 5941, 3255}));
    EXPECT_EQ(grey.BorderColor(), 0x808080u);
    EXPECT_EQ(white.BorderColor(), 0xFFFFFFu);
    EXPECT_EQ(grey.BorderWidth(), 1);
    EXPECT_EQ(white.BorderWidth(), 2);
    EXPECT_EQ(grey.BorderStyle(), 6);
    EXPECT_EQ(white.BorderStyle(), 6);

    EXPECT_EQ(w.lblTitle->FontName(), "DejaVu Sans Condensed");
    EXPECT_FLOAT_EQ(w.lblTitle->FontSize(), 13.5f);
    EXPECT_TRUE(w.lblTitle->FontBold());
    EXPECT_EQ(w.lblDisclaimer->Alignment(), 2);
    EXPECT_EQ(w.EmailLink->Alignment(), 2);
    EXPECT_EQ(w.WebLink->Alignment(), 0);
    struct Link {
      host::Label* label;
      const char* tip;
    };
    for (const Link& l : {Link{w.EmailLink, " Send an e-mail to Quellmark "},
                          Link{w.WebLink, " Visit the Quellmark web site "}}) {
      SCOPED_TRACE(l.label->Name());
      EXPECT_EQ(l.label->ForeColor(), 0x8000000Du);
      EXPECT_EQ(l.label->FontName(), "DejaVu Sans Condensed");
      EXPECT_FLOAT_EQ(l.label->FontSize(), 8.25f);
      EXPECT_TRUE(l.label->FontUnderline());
      EXPECT_EQ(l.label->ToolTipText(), l.tip);
      EXPECT_EQ(l.label->MousePointer(), 99);
      ASSERT_NE(l.label->MouseIcon(), nullptr);
      EXPECT_EQ(l.label->MouseIcon()->picture()->Pixels(), HandPixels());
      EXPECT_EQ(app().PointerAt(PartCentre(*l.label)), 99) << "the hand over the link";
    }
    EXPECT_EQ(app().PointerAt(PartCentre(*w.Label1)), 0);
    EXPECT_EQ(w.picIcon->Picture()->picture()->Pixels(), IconPixels());
    EXPECT_TRUE(w.cmdOK->Default());
    EXPECT_TRUE(w.cmdOK->Cancel());
    EXPECT_FALSE(w.cmdSysInfo->Default() || w.cmdSysInfo->Cancel());
    EXPECT_FALSE(w.MAPISession1->Visible());
    EXPECT_FALSE(w.MAPIMessages1->Visible());
    EXPECT_EQ(w.MAPIMessages1->SessionID(), 0);
  });
}

// Each one-line text keeps to one line in the box it is given: a label
// without word wrap loses what does not fit, a button wraps its caption.
// Measured with the faces the names give on this desktop, not the pinned one.
TEST_F(AboutTest, EveryOneLineTextFitsItsBox) {
  desktop().text().UnpinFace();
  ShowAbout("Check1", [&] {
    frmAbout& w = window();
    struct Text {
      host::IntrinsicControl* part;
      std::string caption;
      int margin;  // pixels the part keeps beside its caption
    };
    for (const Text& t :
         {Text{w.Label1, w.Label1->Caption(), 0}, Text{w.WebLink, w.WebLink->Caption(), 0},
          Text{w.EmailLink, w.EmailLink->Caption(), 0},
          Text{w.lblVersion, w.lblVersion->Caption(), 0}, Text{w.cmdOK, w.cmdOK->Caption(), 2},
          Text{w.cmdSysInfo, w.cmdSysInfo->Caption(), 2}}) {
      SCOPED_TRACE(t.part->Name());
      platform::FontDesc desc;
      desc.name = t.part->FontName();
      desc.size = t.part->FontSize();
      desc.bold = t.part->FontBold();
      desc.underline = t.part->FontUnderline();
      const auto font = platform::Font::Create(desc);
      const host::CaptionLayout layout =
          host::ControlLook::Layout(host::AccessKey::Parse(t.caption), *font,
                                    host::WrapMode::kWords, t.part->PixelRect().Width() - t.margin);
      EXPECT_EQ(layout.lines.size(), 1u) << t.caption;
    }
  });
}

// What the screen shows of the window: centred, the icon, the separator.
TEST_F(AboutTest, TheWindowIsCentredAndDrawn) {
  ShowAbout("Slider1", [&] {
    platform::HWND hwnd = window().form().hWnd();
    platform::Rect r;
    platform::GetWindowRect(hwnd, &r);
    EXPECT_NEAR(r.left + r.Width() / 2.0, 400, 1);
    EXPECT_NEAR(r.top + r.Height() / 2.0, 300, 1);
    platform::Point origin{0, 0};
    platform::ClientToScreen(hwnd, &origin);
    auto at = [&](int x, int y) {
      return platform::PixelToColorref(desktop().screen().PixelAt(origin.x + x, origin.y + y));
    };
    // The check mark of the icon at (16, 16) + (14, 21) of picIcon's 16 pixels.
    EXPECT_EQ(at(16 + 14, 16 + 21), platform::RGB(20, 110, 60));
    // The separator: grey at row 216, white below it, across the window.
    for (int x : {10, 200, 390}) {
      EXPECT_EQ(at(x, 216), platform::RGB(128, 128, 128)) << x;
      EXPECT_EQ(at(x, 217), platform::RGB(255, 255, 255)) << x;
    }
    EXPECT_EQ(at(200, 210), desktop().colors().Get(platform::COLOR_BTNFACE));
  });
}

// The box a designer shows: it runs (loads, takes input) although the
// application is in design mode, and leaves the control as it was.
class AboutDesignTest : public ::testing::Test, public AboutFixture {
 public:
  AboutDesignTest() : AboutFixture(AboutHost(host::Application::Mode::kDesign)) {}
};

TEST_F(AboutDesignTest, ItRunsAtDesignTimeAndChangesNoProperty) {
  std::vector<std::string> changes;
  app().SetChangeObserver([&](const std::string& control, const std::string& property) {
    changes.push_back(control + "." + property);
  });
  const std::string caption = Ext("Check1").Get("Caption").ToString();
  form().SetChanged(false);  // placing the controls new changed the form
  int boxes = 0;
  ShowAbout("Check1", [&] {
    ClickPart(*window().cmdSysInfo);  // a click reaches the window
    boxes = static_cast<int>(app().Modals().size());
  });
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].texts, kTexts) << "loaded at design time";
  EXPECT_EQ(boxes, 2) << "the about window and the message of System Info";
  EXPECT_EQ(app().Modals()[1].text, "System Information Is Unavailable At This Time");
  EXPECT_EQ(state().window, nullptr);
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(form().Changed());
  EXPECT_EQ(Ext("Check1").Get("Caption").ToString(), caption);
  // Design mode is as it was: the form's own controls take no input.
  EXPECT_EQ(app().ActiveForm(), nullptr);
}

// A custom pointer's hot spot is its picture's centre: the hand's fingertip
// is there. Both pictures keep a transparent ground.
TEST(AboutArt, TheHandPointsFromTheCentreAndBothPicturesAreCutOut) {
  const std::vector<std::uint32_t> hand = HandPixels();
  const std::vector<std::uint32_t> icon = IconPixels();
  ASSERT_EQ(hand.size(), 32u * 32u);
  ASSERT_EQ(icon.size(), 32u * 32u);
  EXPECT_EQ(hand[16 * 32 + 16], 0xFF000000u) << "the fingertip at the hot spot";
  EXPECT_EQ(hand[15 * 32 + 16] >> 24, 0u) << "nothing above it";
  for (int corner : {0, 31, 31 * 32, 32 * 32 - 1}) {
    EXPECT_EQ(hand[corner] >> 24, 0u) << corner;
    EXPECT_EQ(icon[corner] >> 24, 0u) << corner;
  }
  EXPECT_EQ(icon[16 * 32 + 2] >> 24, 255u) << "the pane's rim";
}

TEST(DisplayAboutBoxMethodRow, IsHiddenUnderTheStandardIdentifierWithItsHelp) {
  const host::Member m = DisplayAboutBoxMethod();
  EXPECT_EQ(m.name, "DisplayAboutBox");
  EXPECT_EQ(m.dispid, -552);
  EXPECT_EQ(m.kind, host::MemberKind::kMethod);
  EXPECT_EQ(m.flags, host::kFlagHidden);
  EXPECT_EQ(m.help, "Displays general information about Vitrelle and Quellmark.");
  EXPECT_TRUE(m.params.empty());
}

}  // namespace
}  // namespace vitrelle::about::testing
