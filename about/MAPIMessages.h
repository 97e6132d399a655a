// MAPIMessages: the about box's other mail component, invisible at run
// time: the message composed in a session of MAPISession.
//
//   SessionID (Long), Compose, RecipAddress (String), MsgSubject (String),
//   Send([vDialog])
//
// Send hands the message to the mail client, whose own window shows it for
// the user to write and send. Sending without that dialog is not offered
// here (32026); other failures are MAPISession's errors.
#pragma once

#include <cstdint>
#include <string>

#include "host/forms/Control.h"

namespace vitrelle::about {

class MAPIMessages : public host::Control {
 public:
  MAPIMessages() = default;
  const host::MemberTable& Members() const override;

  std::int32_t SessionID() const { return session_; }
  void SetSessionID(std::int32_t id) { session_ = id; }
  // Starts a new message: no recipient, no subject.
  void Compose();
  const std::string& RecipAddress() const { return recipient_; }
  void SetRecipAddress(const std::string& address) { recipient_ = address; }
  const std::string& MsgSubject() const { return subject_; }
  void SetMsgSubject(const std::string& subject) { subject_ = subject; }
  void Send(bool dialog);

  bool HitTest(platform::Point) const override { return false; }

 private:
  std::int32_t session_ = 0;
  std::string recipient_;
  std::string subject_;
};

}  // namespace vitrelle::about
