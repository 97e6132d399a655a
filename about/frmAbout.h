// frmAbout: the library's about box, a form of the host runtime.
//
// Its parts (left, top, width, height in twips of the 6045 x 4710 client
// area), in the order they are placed on the form:
//
//   picIcon         picture box  240, 240, 540, 540     the library's icon
//   lblTitle        label        1050, 240, 4473, 480   title; MS Sans Serif 13.5 bold
//   lblVersion      label        1050, 780, 4473, 225   "Version 1.0"
//   lblDescription  label        1050, 1125, 4473, 1965 what the controls are
//   Line1(0)        line         (105, 3255)-(5941, 3255) 0xFFFFFF, 2 pixels, inside solid
//   Line1(1)        line         (90, 3240)-(5941, 3240)  0x808080, 1 pixel, inside solid,
//                                                          over Line1(0): an etched separator
//   lblDisclaimer   label        255, 3403, 3870, 391   centred, two lines
//   EmailLink       label        607, 3837, 3195, 255   the e-mail address, centred, link look
//   Label1          label        527, 4228, 703, 217    "Web site:"
//   WebLink         label        1278, 4228, 2556, 217  the web-site address, link look
//   cmdOK           button       4579, 3446, 1260, 345  "OK", default and cancel button
//   cmdSysInfo      button       4579, 3881, 1245, 345  "&System Info..."
//   MAPISession1, MAPIMessages1  mail components, invisible
//
// Link look: the highlight colour (0x8000000D), MS Sans Serif 8.25
// underlined, a tool tip, and the hand (AboutArt.h) as the pointer over the
// label. The two addresses are the settings' (AboutSettings.h).
//
// Behaviour:
//   Load      the caption " About " + title, the version, description, title
//             and disclaimer texts;
//   OK        unloads the window and drops the library's reference to it;
//   WebLink   asks the shell to open its text (ShellExecuteA, "open",
//             normal window); the result is not examined;
//   EmailLink signs on once per window (when MAPIMessages1 holds no
//             session), composes to its text with the subject title + ", " +
//             the version text, and sends it with the client's own dialog;
//             any failure shows "A problem has occurred while trying to send
//             an e-mail." and the window stays;
//   System Info  StartSysInfo (SystemInfo.h);
//   Unload    signs off when MAPIMessages1 holds a session.
//
// The form runs at design time as well (a designer shows the about box).
// The handlers hold the window weakly: once the library has let it go they
// do nothing.
#pragma once

#include <memory>
#include <string>

#include "about/AboutSettings.h"
#include "host/forms/Form.h"

namespace vitrelle::host {
class Application;
class CommandButton;
class Label;
class Line;
class PictureBox;
}  // namespace vitrelle::host

namespace vitrelle::about {

class MAPIMessages;
class MAPISession;

inline constexpr const char* kDescription =
    "The Vitrelle custom ActiveX control provides a Frame, CheckBox, OptionButton (RadioButton), "
    "and Slider which can display as transparent, showing any underlying colors, pictures, or "
    "patterns.";
inline constexpr const char* kDisclaimer =
    "Comments and suggestions are welcome.\r\nPlease send them to the address below.";
inline constexpr const char* kEmailTip = " Send an e-mail to Quellmark ";
inline constexpr const char* kWebTip = " Visit the Quellmark web site ";
inline constexpr const char* kMailProblem =
    "A problem has occurred while trying to send an e-mail.";
inline constexpr int kAboutClientWidth = 6045;
inline constexpr int kAboutClientHeight = 4710;

class frmAbout : public std::enable_shared_from_this<frmAbout> {
 public:
  // Makes the window on the application, centred on the screen, neither
  // loaded nor shown.
  static std::shared_ptr<frmAbout> Create(host::Application& app, const AboutSettings& settings);
  ~frmAbout();
  frmAbout(const frmAbout&) = delete;
  frmAbout& operator=(const frmAbout&) = delete;

  host::Form& form() const { return *form_; }
  const AboutSettings& settings() const { return settings_; }

  host::PictureBox* picIcon = nullptr;
  host::Label* lblTitle = nullptr;
  host::Label* lblVersion = nullptr;
  host::Label* lblDescription = nullptr;
  host::Line* Line1[2] = {nullptr, nullptr};
  host::Label* lblDisclaimer = nullptr;
  host::Label* EmailLink = nullptr;
  host::Label* Label1 = nullptr;
  host::Label* WebLink = nullptr;
  host::CommandButton* cmdOK = nullptr;
  host::CommandButton* cmdSysInfo = nullptr;
  MAPISession* MAPISession1 = nullptr;
  MAPIMessages* MAPIMessages1 = nullptr;

 private:
  frmAbout(host::Application& app, const AboutSettings& settings);
  void Build();
  void Connect();
  void CenterOnScreen();

  void Form_Load();
  void Form_Unload();
  void cmdOK_Click();
  void cmdSysInfo_Click();
  void WebLink_Click();
  void EmailLink_Click();

  host::Application& app_;
  AboutSettings settings_;
  platform::Ref<host::Form> form_;
};

}  // namespace vitrelle::about
