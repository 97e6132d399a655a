// The mail service: a session with the user's mail client, in which a
// message to a recipient with a subject is handed to the client's own
// compose window for the user to write and send.
//
// The desktop owns one (Desktop::mail()); DesktopMail is the real one and
// tests put a recording stand-in in its place. Results are the status
// numbers of simple mail sessions (MailStatus).
//
// DesktopMail: signing on finds the composer (xdg-email) on PATH, and fails
// with kLoginFailure when there is none; sending runs it with an argument
// vector (platform/Process.h),
//
//   xdg-email --utf8 --subject SUBJECT RECIPIENT
//
// and waits for it: the composer returns once the client has the message
// (when the client was not running it may stay until the client closes, as
// a compose dialog would). Its failure (a non-zero exit: no client set up,
// the client refused) is kFailure. A recipient that is empty or begins with
// '-' is refused as kInvalidRecipients, so that it cannot pass for an option.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/Process.h"

namespace vitrelle::platform {

enum class MailStatus : int {
  kSuccess = 0,
  kUserAbort = 1,
  kFailure = 2,
  kLoginFailure = 3,
  kInvalidSession = 19,
  kInvalidRecipients = 25,
};

using MailSession = std::uint32_t;  // above 0 while signed on

struct MailMessage {
  std::string recipient;
  std::string subject;
};

class MailService {
 public:
  virtual ~MailService() = default;
  virtual MailStatus SignOn(MailSession* session) = 0;
  // Shows the client's compose window holding the message.
  virtual MailStatus Send(MailSession session, const MailMessage& message) = 0;
  virtual MailStatus SignOff(MailSession session) = 0;
};

class DesktopMail final : public MailService {
 public:
  explicit DesktopMail(std::string composer = "xdg-email") : composer_(std::move(composer)) {}
  MailStatus SignOn(MailSession* session) override;
  MailStatus Send(MailSession session, const MailMessage& message) override;
  MailStatus SignOff(MailSession session) override;

 private:
  std::string composer_;
  ProcessLauncher launcher_;
  std::set<MailSession> sessions_;
  MailSession next_ = 1;
};

}  // namespace vitrelle::platform
