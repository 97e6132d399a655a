// Stand-ins for the desktop's shell and mail services that record what they
// were asked and answer as the test says, so that no test opens a browser
// or a mail client.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Mail.h"
#include "platform/Shell.h"

namespace vitrelle::testing {

class RecordingShell : public platform::ShellService {
 public:
  struct Call {
    std::string verb;  // "open" or "run"
    std::vector<std::string> args;
    int show = 0;
  };
  int Open(const std::string& target, int show) override {
    calls.push_back({"open", {target}, show});
    return open_error;
  }
  platform::ProcessStart Run(const std::vector<std::string>& argv, int show) override {
    calls.push_back({"run", argv, show});
    return {run_error, run_error == 0 ? 4242 : 0};
  }

  std::vector<Call> calls;
  int open_error = 0;
  int run_error = 0;
};

class RecordingMail : public platform::MailService {
 public:
  using Status = platform::MailStatus;
  platform::MailStatus SignOn(platform::MailSession* session) override {
    log.push_back("SignOn");
    if (sign_on != Status::kSuccess) return sign_on;
    *session = next++;
    return Status::kSuccess;
  }
  platform::MailStatus Send(platform::MailSession session,
                            const platform::MailMessage& message) override {
    log.push_back("Send " + std::to_string(session) + " to \"" + message.recipient +
                  "\" subject \"" + message.subject + "\"");
    return send;
  }
  platform::MailStatus SignOff(platform::MailSession session) override {
    log.push_back("SignOff " + std::to_string(session));
    return Status::kSuccess;
  }

  std::vector<std::string> log;
  Status sign_on = Status::kSuccess;
  Status send = Status::kSuccess;
  platform::MailSession next = 1;
};

// Puts both stand-ins on the desktop; they stay the desktop's, reachable here.
struct RecordingServices {
  explicit RecordingServices(platform::Desktop& desktop) {
    auto s = std::make_unique<RecordingShell>();
    auto m = std::make_unique<RecordingMail>();
    shell = s.get();
    mail = m.get();
    desktop.SetShell(std::move(s));
    desktop.SetMail(std::move(m));
  }
  RecordingShell* shell;
  RecordingMail* mail;
};

}  // namespace vitrelle::testing
