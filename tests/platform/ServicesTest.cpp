// The shell and mail services: what ShellExecuteA asks of the shell, and
// real processes started with an argument vector: stand-in programs put on
// PATH write down the arguments they got.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RecordingServices.h"
#include "platform/Desktop.h"
#include "platform/Mail.h"
#include "platform/Process.h"
#include "platform/Shell.h"
#include "platform/Window.h"

namespace vitrelle::testing {
namespace {

using namespace vitrelle::platform;
namespace fs = std::filesystem;

// Null and empty parameters and directory must count alike, and the show value must reach the
// shell unchanged. The table then goes through the refusals.
TEST(ShellExecute, OpensTheFileThroughTheShellOrSaysWhyNot) {
  Desktop desktop({16, 16});
  RecordingServices services(desktop);
  EXPECT_EQ(ShellExecuteA(0, "open", "https://quellmark.example/", nullptr, nullptr, SW_SHOWNORMAL),
            kShellExecuteStarted);
  EXPECT_EQ(ShellExecuteA(0, nullptr, "/tmp/doc.txt", "", "", 3), kShellExecuteStarted);
  ASSERT_EQ(services.shell->calls.size(), 2u);
  EXPECT_EQ(services.shell->calls[0].args, std::vector<std::string>{"https://quellmark.example/"});
  EXPECT_EQ(services.shell->calls[0].show, SW_SHOWNORMAL);
  EXPECT_EQ(services.shell->calls[1].show, 3);

  struct Case {
    const char* verb;
    const char* file;
    const char* parameters;
    const char* directory;
    // The errno value the recording shell is told to answer with. Rows that the shell must not see
    // at all keep it at 0, and the count of calls below relies on that.
    int open_error;
    HINSTANCE expected;
  };
  // A null or empty file name gives SE_ERR_FNF without asking the shell, while ENOENT from the
  // shell itself comes back as SE_ERR_NOASSOC. The print verb, parameters and a directory also end
  // in SE_ERR_NOASSOC, before the shell is reached.
  const Case cases[] = {
      {"print", "a.txt", nullptr, nullptr, 0, SE_ERR_NOASSOC},
      {"open", "a.txt", "--flag", nullptr, 0, SE_ERR_NOASSOC},
      {"open", "a.txt", nullptr, "/tmp", 0, SE_ERR_NOASSOC},
      {"open", nullptr, nullptr, nullptr, 0, SE_ERR_FNF},
      {"open", "", nullptr, nullptr, 0, SE_ERR_FNF},
      {"open", "a.txt", nullptr, nullptr, ENOENT, SE_ERR_NOASSOC},
      {"open", "a.txt", nullptr, nullptr, EACCES, SE_ERR_ACCESSDENIED},
      {"open", "a.txt", nullptr, nullptr, EAGAIN, SE_ERR_OOM},
  };
  for (const Case& c : cases) {
    services.shell->calls.clear();
    services.shell->open_error = c.open_error;
    EXPECT_EQ(ShellExecuteA(0, c.verb, c.file, c.parameters, c.directory, 1), c.expected)
        << c.verb << " " << (c.file ? c.file : "(null)");
    const bool reaches_shell = c.open_error != 0;
    EXPECT_EQ(services.shell->calls.size(), reaches_shell ? 1u : 0u) << c.verb;
  }
}

// A directory put first on PATH for the test, holding stand-in programs
// that write the arguments they got, each followed by a line "--".
class StandInPath : public ::testing::Test {
 protected:
  StandInPath() {
    std::string pattern = (fs::path(::testing::TempDir()) / "standin-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    const char* path = std::getenv("PATH");
    old_path_ = path ? path : "";
    setenv("PATH", (dir_.string() + ":" + old_path_).c_str(), 1);
  }
  ~StandInPath() override {
    setenv("PATH", old_path_.c_str(), 1);
    fs::remove_all(dir_);
  }

  // A program that records its arguments in NAME.args and exits with `status`.
  void AddProgram(const std::string& name, int status = 0) {
    const std::string path = (dir_ / name).string();
    // The quoted "$@" and the %s keep each argument as it came. Writing to a .tmp name and
    // renaming it means NAME.args appears complete or not at all, which ArgumentsOf relies on. The
    // temporary stream closes at the end of this statement, so the script is no longer open for
    // writing when it is run.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > '"
                        << Args(name) << ".tmp'\nmv '" << Args(name) << ".tmp' '" << Args(name)
                        << "'\nexit " << status << "\n";
    chmod(path.c_str(), 0755);
  }
  std::string Args(const std::string& name) const { return (dir_ / (name + ".args")).string(); }
  // The arguments NAME got, once it has written them (it may run on after
  // the caller has gone on).
  std::vector<std::string> ArgumentsOf(const std::string& name) const {
    // Waits about 5 seconds at most, 500 turns of 10 ms. If the file is still not there, the
    // stream fails to open and the result is an empty list.
    for (int i = 0; i < 500 && !fs::exists(Args(name)); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(Args(name));
    std::vector<std::string> args;
    std::string arg, line;
    // Tells the first line of an argument from later ones, which get their newline back: the lines
    // "line", "break", "--" give one argument, "line\nbreak". A test must not pass an argument
    // with a line "--" of its own, as that reads as the end.
    bool first = true;
    while (std::getline(in, line)) {
      if (line == "--") {
        args.push_back(arg);
        arg.clear();
        first = true;
      } else {
        arg += (first ? "" : "\n") + line;
        first = false;
      }
    }
    return args;
  }
  fs::path dir_;
  std::string old_path_;
};

// Text that a command interpreter would take apart or act on.
const std::string kHostile =
    "Vitrelle, Version 1.0 \"quoted\" 'single' $(touch pwned) `id` ; | & \\ *";

TEST_F(StandInPath, TheMailComposerGetsTheSubjectAndRecipientIntact) {
  AddProgram("xdg-email");
  DesktopMail mail;
  MailSession session = 0;
  ASSERT_EQ(mail.SignOn(&session), MailStatus::kSuccess);
  EXPECT_GT(session, 0u);
  const std::string recipient = "someone+tag@quellmark.example";
  ASSERT_EQ(mail.Send(session, {recipient, kHostile}), MailStatus::kSuccess);
  EXPECT_EQ(ArgumentsOf("xdg-email"),
            (std::vector<std::string>{"--utf8", "--subject", kHostile, recipient}));
  EXPECT_FALSE(fs::exists("pwned")) << "nothing was interpreted";
  EXPECT_EQ(mail.SignOff(session), MailStatus::kSuccess);
  EXPECT_EQ(mail.Send(session, {recipient, "x"}), MailStatus::kInvalidSession);
  EXPECT_EQ(mail.SignOff(session), MailStatus::kInvalidSession);
}

// Send has to learn the composer's exit status, 3 here, to report a failure. A recipient beginning
// with dashes would reach the composer as an option, so it is refused like an empty one. A
// composer that cannot be found shows up at SignOn already.
TEST_F(StandInPath, AFailingOrMissingComposerIsAFailure) {
  AddProgram("failing-email", 3);
  DesktopMail failing("failing-email");
  MailSession session = 0;
  ASSERT_EQ(failing.SignOn(&session), MailStatus::kSuccess);
  EXPECT_EQ(failing.Send(session, {"a@b.example", "s"}), MailStatus::kFailure);
  EXPECT_EQ(failing.Send(session, {"--attach", "s"}), MailStatus::kInvalidRecipients);
  EXPECT_EQ(failing.Send(session, {"", "s"}), MailStatus::kInvalidRecipients);

  DesktopMail missing("no-such-composer-here");
  EXPECT_EQ(missing.SignOn(&session), MailStatus::kLoginFailure);
}

TEST_F(StandInPath, TheOpenerAndAProgramGetTheirArgumentsIntact) {
  AddProgram("xdg-open");
  AddProgram("sysinfo");
  DesktopShell shell;
  ASSERT_EQ(shell.Open(kHostile, SW_SHOWNORMAL), 0);
  EXPECT_EQ(ArgumentsOf("xdg-open"), std::vector<std::string>{kHostile});
  ProcessStart run = shell.Run({(dir_ / "sysinfo").string(), "two words", "line\nbreak"}, 1);
  ASSERT_EQ(run.error, 0);
  EXPECT_GT(run.pid, 0);
  EXPECT_EQ(ArgumentsOf("sysinfo"), (std::vector<std::string>{"two words", "line\nbreak"}));
  EXPECT_FALSE(fs::exists("pwned"));

  EXPECT_EQ(shell.Open("--help", 1), EINVAL) << "no text passes for an option of the opener";
  EXPECT_EQ(shell.Run({"no-such-program-here"}, 1).error, ENOENT);
  // ArgumentsOf has waited for this file above, so it exists. The script made it by redirection,
  // which gives no execute permission.
  EXPECT_EQ(shell.Run({(dir_ / "xdg-open.args").string()}, 1).error, EACCES) << "not executable";
  // The length 3 keeps the zero byte in the string. A program's argument ends at its first zero
  // byte, so it could get no more than "a".
  EXPECT_EQ(shell.Run({"sysinfo", std::string("a\0b", 3)}, 1).error, EINVAL);
  EXPECT_EQ(shell.Run({}, 1).error, EINVAL);
  EXPECT_EQ(DesktopShell("no-such-opener").Open("x", 1), ENOENT);
}

TEST_F(StandInPath, ALauncherWaitsForItsOwnChildrenOnly) {
  AddProgram("exits-seven", 7);
  ProcessLauncher launcher;
  ProcessStart start = launcher.Start({"exits-seven"});
  ASSERT_EQ(start.error, 0);
  EXPECT_EQ(launcher.Wait(start.pid), 7);
  EXPECT_EQ(launcher.Wait(start.pid), -1) << "waited for already";
  EXPECT_EQ(launcher.Wait(getpid()), -1);
  EXPECT_EQ(FindProgram("exits-seven"), (dir_ / "exits-seven").string());
  EXPECT_EQ(FindProgram("no-such-program-here"), "");
  // Wait returned after the script had ended, so its .args file is there and the empty result
  // comes from the missing execute permission.
  EXPECT_EQ(FindProgram((dir_ / "exits-seven.args").string()), "") << "not executable";
}

}  // namespace
}  // namespace vitrelle::testing
