// Sections: making the window (its parts, its place, its handlers); the
// handlers.
#include "about/frmAbout.h"

#include <algorithm>

#include "about/AboutArt.h"
#include "about/AboutState.h"
#include "about/MAPIMessages.h"
#include "about/MAPISession.h"
#include "about/SystemInfo.h"
#include "host/controls/CommandButton.h"
#include "host/controls/Label.h"
#include "host/controls/Line.h"
#include "host/controls/PictureBox.h"
#include "host/forms/Application.h"
#include "host/runtime/HostError.h"
#include "host/runtime/StdFont.h"
#include "platform/Desktop.h"
#include "platform/Screen.h"
#include "platform/Shell.h"
#include "platform/Window.h"

namespace vitrelle::about {

namespace {

// The high byte 0x80 marks a system colour index, here 13, so the links follow the user's colour
// scheme.
constexpr platform::OLE_COLOR kLinkColor = 0x8000000Du;  // the system highlight colour
constexpr platform::OLE_COLOR kShadowColor = 0x808080u;
constexpr platform::OLE_COLOR kLightColor = 0xFFFFFFu;
constexpr std::int16_t kInsideSolid = 6;
constexpr std::int16_t kCentre = 2;

// The window's texts were laid out for a narrower sans serif than the one our
// desktop gives "MS Sans Serif"; in the condensed face "Web site:" and
// "&System Info..." fit the boxes they are given.
constexpr const char* kAboutFace = "DejaVu Sans Condensed";

// Creates a control, names it, adds it to the form and then sets its box in twips. The returned
// pointer does not own the control: the local reference ends here and the form's keeps it alive,
// so the pointer must not be used once the form has let the control go.
template <typename T>
T* Place(host::Form& form, const char* name, int left, int top, int width, int height,
         std::optional<int> index = std::nullopt) {
  auto control = platform::Ref<T>::Adopt(new T());
  control->SetName(name);
  control->SetIndex(index);
  form.AddControl(control);
  control->Move(left, top, width, height);
  return control.get();
}

host::Label* PlaceLabel(host::Form& form, const char* name, int left, int top, int width,
                        int height) {
  auto* label = Place<host::Label>(form, name, left, top, width, height);
  label->SetFontName(kAboutFace);
  return label;
}

// The two lines share the name "Line1" and are told apart by index. Their box is left at zero
// because the endpoints give the position.
host::Line* PlaceLine(host::Form& form, int index, int x1, int y1, int x2, int y2,
                      platform::OLE_COLOR color, std::int16_t width) {
  auto* line = Place<host::Line>(form, "Line1", 0, 0, 0, 0, index);
  line->SetEndpoints(x1, y1, x2, y2);
  line->SetBorderColor(color);
  line->SetBorderWidth(width);
  line->SetBorderStyle(kInsideSolid);
  return line;
}

// Gives a label the appearance of a link; the click itself is wired in Connect. The text set here
// matters beyond display, since the click handlers read the caption back as the address to use.
void LinkLook(host::Label& label, const std::string& text, const char* tip,
              const host::StdPictureRef& hand) {
  // SetFont replaces the whole font, including the face PlaceLabel chose, so the face is named
  // again.
  platform::FontDesc font;
  font.name = kAboutFace;
  font.underline = true;
  label.SetFont(host::StdFont::Create(font));
  label.SetForeColor(kLinkColor);
  label.SetCaption(text);
  label.SetToolTipText(tip);
  label.SetMouseIcon(hand);
  label.SetMousePointer(host::kPointerCustom);
}

}  // namespace

// --- making the window -----------------------------------------------------------

frmAbout::frmAbout(host::Application& app, const AboutSettings& settings)
    : app_(app), settings_(settings), form_(&app.AddForm("frmAbout")) {}

frmAbout::~frmAbout() = default;

// The order matters. The scope makes the application's desktop current before Build creates the
// pictures. The shared_ptr must exist before Connect, because weak_from_this gives an empty
// pointer until then and no handler would ever run. Build precedes Connect, which dereferences the
// controls. The constructor is private, hence new and not make_shared.
std::shared_ptr<frmAbout> frmAbout::Create(host::Application& app, const AboutSettings& settings) {
  platform::DesktopScope scope(app.desktop());
  std::shared_ptr<frmAbout> about(new frmAbout(app, settings));
  about->Build();
  about->Connect();
  about->CenterOnScreen();
  return about;
}

void frmAbout::Build() {
  host::Form& f = *form_;
  f.SetDesignTime(host::Form::DesignTime::kRuns);
  f.SetClientSize(kAboutClientWidth, kAboutClientHeight);

  picIcon = Place<host::PictureBox>(f, "picIcon", 240, 240, 540, 540);
  picIcon->SetBorderStyle(0);
  picIcon->SetPicture(IconPicture());
  // The icon takes no input, so the Tab key passes it by.
  picIcon->SetTabStop(false);

  platform::FontDesc title_font;
  title_font.name = kAboutFace;
  title_font.size = 13.5;
  title_font.bold = true;
  title_font.weight = 700;
  lblTitle = PlaceLabel(f, "lblTitle", 1050, 240, 4473, 480);
  lblTitle->SetFont(host::StdFont::Create(title_font));
  lblVersion = PlaceLabel(f, "lblVersion", 1050, 780, 4473, 225);
  lblDescription = PlaceLabel(f, "lblDescription", 1050, 1125, 4473, 1965);

  // The white line first, so that the grey one is drawn over its top row.
  Line1[0] = PlaceLine(f, 0, 105, 3255, 5941, 3255, kLightColor, 2);
  Line1[1] = PlaceLine(f, 1, 90, 3240, 5941, 3240, kShadowColor, 1);

  lblDisclaimer = PlaceLabel(f, "lblDisclaimer", 255, 3403, 3870, 391);
  lblDisclaimer->SetAlignment(kCentre);

  // One picture serves as the pointer of both link labels.
  const host::StdPictureRef hand = HandPicture();
  EmailLink = PlaceLabel(f, "EmailLink", 607, 3837, 3195, 255);
  EmailLink->SetAlignment(kCentre);
  LinkLook(*EmailLink, settings_.email, kEmailTip, hand);
  Label1 = PlaceLabel(f, "Label1", 527, 4228, 703, 217);
  Label1->SetCaption("Web site:");
  WebLink = PlaceLabel(f, "WebLink", 1278, 4228, 2556, 217);
  LinkLook(*WebLink, settings_.web_site, kWebTip, hand);

  cmdOK = Place<host::CommandButton>(f, "cmdOK", 4579, 3446, 1260, 345);
  cmdOK->SetFontName(kAboutFace);
  cmdOK->SetCaption("OK");
  // As default and cancel button, OK answers Enter and Esc too, so both keys close the window
  // through cmdOK_Click.
  cmdOK->SetDefault(true);
  cmdOK->SetCancel(true);
  cmdSysInfo = Place<host::CommandButton>(f, "cmdSysInfo", 4579, 3881, 1245, 345);
  cmdSysInfo->SetFontName(kAboutFace);
  cmdSysInfo->SetCaption("&System Info...");

  // Both mail components are placed on the form though they show nothing: through it MailServiceOf
  // finds this application's desktop.
  MAPISession1 = Place<MAPISession>(f, "MAPISession1", 0, 0, 0, 0);
  MAPISession1->SetVisible(false);
  MAPIMessages1 = Place<MAPIMessages>(f, "MAPIMessages1", 0, 0, 0, 0);
  MAPIMessages1->SetVisible(false);
}

// Each handler reaches the window only while the library still holds it.
void frmAbout::Connect() {
  // The form keeps the handlers and the window keeps the form, so a shared pointer captured here
  // would close a circle and neither would be freed.
  auto on = [weak = weak_from_this()](host::Object& source, const char* event,
                                      void (frmAbout::*handler)()) {
    source.Connect(event, [weak, handler](host::EventArgs&) {
      // self also holds the window for the length of the call, so a handler may drop the library's
      // reference.
      if (std::shared_ptr<frmAbout> self = weak.lock()) ((*self).*handler)();
    });
  };
  on(*form_, "Load", &frmAbout::Form_Load);
  on(*form_, "Unload", &frmAbout::Form_Unload);
  on(*cmdOK, "Click", &frmAbout::cmdOK_Click);
  on(*cmdSysInfo, "Click", &frmAbout::cmdSysInfo_Click);
  on(*WebLink, "Click", &frmAbout::WebLink_Click);
  on(*EmailLink, "Click", &frmAbout::EmailLink_Click);
}

// Without an owner the window is centred on the screen (at its top left
// when the screen is smaller).
void frmAbout::CenterOnScreen() {
  const platform::Screen& screen = app_.desktop().screen();
  const int tpp = screen.TwipsPerPixel();
  platform::Rect window;
  // This rectangle takes in the frame and title bar, so the whole window is centred, not just its
  // client area.
  platform::GetWindowRect(form_->hWnd(), &window);
  const int left = std::max(0, (screen.Width() - window.Width()) / 2);
  const int top = std::max(0, (screen.Height() - window.Height()) / 2);
  // The sums above are in pixels and the form's position is in twips. A window 424 pixels wide on
  // a screen of 1024 gets left = 300, which is 4500 at 15 twips per pixel.
  form_->SetPosition(left * tpp, top * tpp);
}

// --- the handlers ------------------------------------------------------------------

void frmAbout::Form_Load() {
  // The texts come from settings_, the copy taken when the window was made, so a later change to
  // the application's settings does not reach this window.
  form_->SetCaption(" About " + settings_.title);
  lblVersion->SetCaption(VersionText(settings_));
  lblDescription->SetCaption(kDescription);
  lblTitle->SetCaption(settings_.title);
  lblDisclaimer->SetCaption(kDisclaimer);
}

void frmAbout::Form_Unload() {
  // EmailLink_Click copies the number from MAPISession1 after a successful sign-on, so a number
  // above 0 here means that MAPISession1 has a session to close.
  if (MAPIMessages1->SessionID() > 0) {
    try {
      MAPISession1->SignOff();
    } catch (const host::HostError&) {
      // The window goes whether or not the client heard of it.
    }
  }
}

void frmAbout::cmdOK_Click() {
  // Holds the window through the unload and the reset below, and serves to recognise it in the
  // state.
  std::shared_ptr<frmAbout> keep = shared_from_this();
  form_->Unload();
  AboutState& state = app_.State<AboutState>();
  // Only this window's own entry is cleared; a different window held by the state stays.
  if (state.window == keep) state.window.reset();
}

void frmAbout::cmdSysInfo_Click() { StartSysInfo(app_); }

void frmAbout::WebLink_Click() {
  platform::ShellExecuteA(form_->hWnd(), "open", WebLink->Caption().c_str(), "", "",
                          platform::SW_SHOWNORMAL);
}

void frmAbout::EmailLink_Click() {
  try {
    // A failed sign-on raises before the number is stored, so it stays 0 and the next click tries
    // again. After a success, later clicks reuse the session, even when a Send has failed.
    if (MAPIMessages1->SessionID() == 0) {
      MAPISession1->SignOn();
      MAPIMessages1->SetSessionID(MAPISession1->SessionID());
    }
    // Must come before the two setters, as it empties recipient and subject.
    MAPIMessages1->Compose();
    MAPIMessages1->SetRecipAddress(EmailLink->Caption());
    // The version is read from the label that Form_Load filled, giving a subject such as
    // "Vitrelle, Version 1.0".
    MAPIMessages1->SetMsgSubject(settings_.title + ", " + lblVersion->Caption());
    // Must be true: without the dialog, Send raises 32026 and the user would get just the message
    // below.
    MAPIMessages1->Send(true);
  } catch (const host::HostError&) {
    app_.MsgBox(kMailProblem, 0);
  }
}

}  // namespace vitrelle::about
