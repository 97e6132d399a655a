/*
 * Holds one session with the desktop's mail service and turns the service's failing statuses into
 * run-time errors. MAPIMessages uses the same helpers, so both components report failures alike
 * and find the service in the same way.
 */
#include "about/MAPISession.h"

#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "platform/Desktop.h"

namespace vitrelle::about {

namespace {

// Takes the full error number and subtracts the base, so 32003 is looked up as status 3, the
// failed login.
std::string MailErrorDescription(int number) {
  switch (number - kMapiErrorBase) {
    case static_cast<int>(platform::MailStatus::kUserAbort):
      return "User cancelled process";
    case static_cast<int>(platform::MailStatus::kLoginFailure):
      return "Login has failed";
    case static_cast<int>(platform::MailStatus::kInvalidSession):
      return "Invalid session";
    case static_cast<int>(platform::MailStatus::kInvalidRecipients):
      return "Invalid recipient";
    case kMapiNotSupported - kMapiErrorBase:
      return "Not supported by the mail client";
    default:
      return "Unspecified failure has occurred";
  }
}

}  // namespace

void RaiseMailError(int number) { host::Raise(number, MailErrorDescription(number)); }

void CheckMailStatus(platform::MailStatus status) {
  if (status != platform::MailStatus::kSuccess) {
    RaiseMailError(kMapiErrorBase + static_cast<int>(status));
  }
}

// A component on no form has no application to ask, so the current desktop's service is used.
platform::MailService& MailServiceOf(const host::Control& component) {
  if (host::Form* form = component.FormOf()) return form->App().desktop().mail();
  return platform::Desktop::Current().mail();
}

const host::MemberTable& MAPISession::Members() const {
  static const host::MemberTable table = [] {
    using C = MAPISession;
    host::MemberTable t("MAPISession");
    t.Add(
        host::ReadOnlyProp<C>("SessionID", host::DISPID_UNKNOWN, host::LongType(), &C::SessionID));
    t.Add(host::Method<C>("SignOn", host::DISPID_UNKNOWN, [](C& c) { c.SignOn(); }));
    t.Add(host::Method<C>("SignOff", host::DISPID_UNKNOWN, [](C& c) { c.SignOff(); }));
    t.Inherit(host::Control::CommonMembers());
    return t;
  }();
  return table;
}

void MAPISession::SignOn() {
  platform::MailSession session = 0;
  // A failure raises here, before session_ is assigned, so a failed sign-on leaves the old value.
  CheckMailStatus(MailServiceOf(*this).SignOn(&session));
  session_ = session;
}

void MAPISession::SignOff() {
  platform::MailSession session = session_;
  // Cleared before the call, which may raise; the component then no longer holds the session, and
  // Unsite does not sign it off a second time.
  session_ = 0;
  CheckMailStatus(MailServiceOf(*this).SignOff(session));
}

void MAPISession::Unsite() {
  // Done before the base class's Unsite, as MailServiceOf asks for the component's form.
  if (session_ != 0) MailServiceOf(*this).SignOff(session_);  // going anyway: no report
  session_ = 0;
  host::Control::Unsite();
}

}  // namespace vitrelle::about
