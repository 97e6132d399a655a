/*
 * Hands messages to an external composer program, run anew for each Send, while a session is just
 * a number in a set: SignOn issues it, Send checks it and SignOff erases it.
 */
#include "platform/Mail.h"

namespace vitrelle::platform {

MailStatus DesktopMail::SignOn(MailSession* session) {
  if (!session) return MailStatus::kFailure;
  // Looked up before a number is issued, so a failed sign-on leaves *session untouched.
  if (FindProgram(composer_).empty()) return MailStatus::kLoginFailure;
  *session = next_++;
  sessions_.insert(*session);
  return MailStatus::kSuccess;
}

MailStatus DesktopMail::Send(MailSession session, const MailMessage& message) {
  if (!sessions_.contains(session)) return MailStatus::kInvalidSession;
  if (message.recipient.empty() || message.recipient.front() == '-') {
    return MailStatus::kInvalidRecipients;
  }
  ProcessStart start =
      launcher_.Start({composer_, "--utf8", "--subject", message.subject, message.recipient});
  if (start.error != 0) return MailStatus::kFailure;
  return launcher_.Wait(start.pid) == 0 ? MailStatus::kSuccess : MailStatus::kFailure;
}

MailStatus DesktopMail::SignOff(MailSession session) {
  return sessions_.erase(session) ? MailStatus::kSuccess : MailStatus::kInvalidSession;
}

}  // namespace vitrelle::platform
