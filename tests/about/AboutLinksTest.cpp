// The about box's two links, clicked as a user clicks them: the web link
// opens its text through the shell, the e-mail link composes in a mail
// session signed on once per window and signed off when it goes.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "AboutFixture.h"
#include "about/AboutSettings.h"
#include "about/MAPIMessages.h"
#include "about/MAPISession.h"
#include "host/runtime/HostError.h"
#include "platform/Mail.h"

namespace vitrelle::about::testing {
namespace {

using Lines = std::vector<std::string>;
using platform::MailStatus;

const std::string kProblem = "A problem has occurred while trying to send an e-mail.";

// The address holds a space and quotes to show that it reaches the shell unaltered, as a single
// argument.
TEST_F(AboutTest, TheWebLinkOpensWhatItShowsAndReportsNothing) {
  SettingsOf(app()).web_site = "https://example.org/a b?c=\"d\"";
  ShowAbout("Check1", [&] {
    ClickPart(*window().WebLink);
    shell().open_error = ENOENT;  // no opener: still nothing reported
    ClickPart(*window().WebLink);
    EXPECT_TRUE(window().form().Visible());
  });
  // The click that failed with ENOENT is recorded too, hence two calls.
  ASSERT_EQ(shell().calls.size(), 2u);
  for (const auto& call : shell().calls) {
    EXPECT_EQ(call.verb, "open");
    EXPECT_EQ(call.args, Lines{"https://example.org/a b?c=\"d\""});
    EXPECT_EQ(call.show, 1);
  }
  // The about window is itself a modal record, so a count of one leaves no room for a message box.
  EXPECT_EQ(app().Modals().size(), 1u) << "no message box";
}

// Signing on waits for the first click on the e-mail link. The second click reuses the session,
// and the sign-off comes only once the window has gone.
TEST_F(AboutTest, TheMailSessionIsSignedOnOncePerWindowAndOffWhenItGoes) {
  SettingsOf(app()).email = "support@quellmark.example";
  ShowAbout("Frame1", [&] {
    ClickPart(*window().EmailLink);
    EXPECT_EQ(window().MAPIMessages1->SessionID(), 1);
    ClickPart(*window().EmailLink);
  });
  // The number after "Send" is the session's, and the subject takes its version from the settings'
  // major and minor numbers.
  const std::string send =
      "Send 1 to \"support@quellmark.example\" subject \"Vitrelle, Version 1.0\"";
  EXPECT_EQ(mail().log, (Lines{"SignOn", send, send, "SignOff 1"}));
  EXPECT_EQ(app().Modals().size(), 1u);

  // A new window signs on again; so does one whose version differs.
  mail().log.clear();
  SettingsOf(app()).minor = 12;
  ShowAbout("Slider1", [&] { ClickPart(*window().EmailLink); });
  // The second window gets session 2, while the address set before the first window still applies
  // because both read the same application's settings.
  EXPECT_EQ(
      mail().log,
      (Lines{"SignOn", "Send 2 to \"support@quellmark.example\" subject \"Vitrelle, Version 1.12\"",
             "SignOff 2"}));
}

// With no click on the e-mail link there is no sign-on, so the log must lack both SignOn and
// SignOff.
TEST_F(AboutTest, AWindowClosedWithoutMailingSignsNothingOff) {
  ShowAbout("Radio1");
  EXPECT_TRUE(mail().log.empty());
}

// A failed sign-on leaves the session number at 0, so the next click signs on again instead of
// sending with a dead session.
TEST_F(AboutTest, AMissingMailClientGivesTheMessageAndTheWindowStays) {
  mail().sign_on = MailStatus::kLoginFailure;
  bool stayed = false;
  ShowAbout("Check1", [&] {
    ClickPart(*window().EmailLink);
    // Read while the window is up, since OK has unloaded it by the time ShowAbout returns.
    stayed = window().form().Visible() && window().form().IsModal();
    EXPECT_EQ(window().MAPIMessages1->SessionID(), 0);
    mail().sign_on = MailStatus::kSuccess;  // the client is set up meanwhile
    ClickPart(*window().EmailLink);
  });
  EXPECT_TRUE(stayed);
  // Record 0 is the about window and record 1 the message from the first click; the successful
  // second click adds none.
  ASSERT_EQ(app().Modals().size(), 2u);
  const host::ModalRecord& box = app().Modals()[1];
  EXPECT_EQ(box.kind, host::ModalKind::kMessageBox);
  EXPECT_EQ(box.text, kProblem);
  EXPECT_EQ(box.style, 0);
  EXPECT_EQ(box.title, app().Title());
  // Two sign-ons but one send: the first click stopped at its failed sign-on.
  EXPECT_EQ(mail().log, (Lines{"SignOn", "SignOn",
                               "Send 1 to \"" + DefaultAboutSettings().email +
                                   "\" subject \"Vitrelle, Version 1.0\"",
                               "SignOff 1"}));
}

// Unlike a failed sign-on, a failed send keeps the session number, so the second click sends
// without signing on again. A user's abort gives the same message as a plain failure.
TEST_F(AboutTest, AFailedSendGivesTheMessageAndKeepsTheSession) {
  mail().send = MailStatus::kFailure;
  ShowAbout("Check1", [&] {
    ClickPart(*window().EmailLink);
    mail().send = MailStatus::kUserAbort;
    ClickPart(*window().EmailLink);
  });
  ASSERT_EQ(app().Modals().size(), 3u);
  EXPECT_EQ(app().Modals()[1].text, kProblem);
  EXPECT_EQ(app().Modals()[2].text, kProblem);
  // The four entries are one sign-on, two attempted sends and one sign-off.
  ASSERT_EQ(mail().log.size(), 4u);
  EXPECT_EQ(mail().log[0], "SignOn");
  EXPECT_EQ(mail().log[3], "SignOff 1") << "the one session, signed off at the end";
}

// Drives the two components directly on a plain form, without the about window, so that the error
// numbers can be seen before any message box replaces them.
TEST(MailComponents, RaiseTheClientsFailuresAsRunTimeErrors) {
  host::testing::HostFixture host;
  vitrelle::testing::RecordingServices services(host.desktop());
  auto session = platform::Ref<MAPISession>::Adopt(new MAPISession());
  auto messages = platform::Ref<MAPIMessages>::Adopt(new MAPIMessages());
  session->SetName("MAPISession1");
  messages->SetName("MAPIMessages1");
  host.form().AddControl(session);
  host.form().AddControl(messages);
  struct Case {
    MailStatus status;
    int number;
  };
  for (const Case& c : {Case{MailStatus::kLoginFailure, 32003}, Case{MailStatus::kFailure, 32002},
                        Case{MailStatus::kUserAbort, 32001}}) {
    services.mail->sign_on = c.status;
    try {
      session->Call("SignOn");
      ADD_FAILURE() << c.number;
    } catch (const host::HostError& e) {
      EXPECT_EQ(e.Number(), c.number);
    }
    // A failed sign-on must leave no session behind, which also lets the next case start signed
    // off.
    EXPECT_EQ(session->Get("SessionID").ToLong(), 0);
  }
  try {
    // The dialog is asked for here, so the lack of a session is the only thing left to fail.
    messages->Call("Send", {host::Variant::Boolean(true)});
    ADD_FAILURE() << "sent without a session";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), 32019);
  }
  // No sign-on gave out 7, yet it gets past the session check, so the next error comes from the
  // missing dialog argument.
  messages->Set("SessionID", host::Variant::Long(7));
  try {
    messages->Call("Send");  // without the client's dialog
    ADD_FAILURE() << "sent without the dialog";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), 32026);
  }
  // Signed on, then gone with the form: signed off quietly.
  services.mail->sign_on = MailStatus::kSuccess;
  session->Call("SignOn");
  // The number is 1 because the three failed sign-ons used none up.
  EXPECT_EQ(session->Get("SessionID").ToLong(), 1);
  // The test still holds its own reference to the session, so the sign-off must come from the
  // removal and not from the object's destruction.
  host.form().RemoveControl(*session);
  EXPECT_EQ(services.mail->log.back(), "SignOff 1");
}

}  // namespace
}  // namespace vitrelle::about::testing
