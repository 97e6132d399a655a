// MAPISession: one of the about box's two mail components, invisible at run
// time: a session with the user's mail client, over the desktop's mail
// service (platform/Mail.h). Its partner MAPIMessages composes in it.
//
//   SessionID (Long, read-only; above 0 while signed on), SignOn, SignOff
//
// A failure of the service is the run-time error 32000 plus the service's
// status (32003 the sign-on failed, 32002 the client failed, 32019 no such
// session, 32025 a bad recipient). A session still open when the component
// goes is signed off quietly.
#pragma once

#include <cstdint>

#include "host/forms/Control.h"
#include "platform/Mail.h"

namespace vitrelle::about {

inline constexpr int kMapiErrorBase = 32000;
inline constexpr int kMapiNotSupported = 32026;

// Raises the run-time error of a status other than kSuccess; 32026 for
// kMapiNotSupported.
void CheckMailStatus(platform::MailStatus status);
[[noreturn]] void RaiseMailError(int number);

class MAPISession : public host::Control {
 public:
  MAPISession() = default;
  const host::MemberTable& Members() const override;

  std::int32_t SessionID() const { return static_cast<std::int32_t>(session_); }
  void SignOn();
  void SignOff();

  bool HitTest(platform::Point) const override { return false; }
  void Unsite() override;

 private:
  platform::MailSession session_ = 0;
};

// The mail service of the desktop the component lives on.
platform::MailService& MailServiceOf(const host::Control& component);

}  // namespace vitrelle::about
