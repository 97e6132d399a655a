// The System Info button: the tool found in the registry and started, or the
// message that it is unavailable; and GetKeyValue, which reads the registry
// for reading only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AboutFixture.h"
#include "about/SystemInfo.h"
#include "host/controls/CommandButton.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"

namespace vitrelle::about::testing {
namespace {

using namespace platform;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Fills a registry with values, presses the about box's System Info button, then checks which
// program was started or which message appeared. SetValue and SetString seed the keys; the effects
// of a click are read back from two logs, the application's modal records and the shell's calls.
// Both logs grow from one press to the next, so a test that presses more than once counts from a
// saved size or clears the calls. The last test calls GetKeyValue directly and checks that no key
// handle stays open.
void SetValue(HKEY root, const std::string& key, const std::string& name, DWORD type,
              const std::string& bytes) {
  HKEY h = 0;
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(h, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                           static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(h);
}
void SetString(HKEY root, const std::string& key, const std::string& name,
               const std::string& text) {
  // The terminating zero is stored with the text. It is built with a count because a bare "\0"
  // literal would append nothing.
  SetValue(root, key, name, REG_SZ, text + std::string(1, '\0'));
}

class SysInfoTest : public AboutTest {
 protected:
  // Presses System Info in a window of its own; the message boxes shown.
  Lines PressSystemInfo() {
    // With an empty log this is 1: the about window takes record 0, so collecting starts at the
    // first message box.
    const size_t before = app().Modals().size() + 1;  // after the about window's own record
    ShowAbout("Check1", [&] { ClickPart(*window().cmdSysInfo); });
    Lines boxes;
    for (size_t i = before; i < app().Modals().size(); ++i) {
      boxes.push_back(app().Modals()[i].text);
    }
    return boxes;
  }
  // The programs started, each as its argument vector.
  std::vector<Lines> Runs() {
    std::vector<Lines> runs;
    for (const auto& c : shell().calls) {
      if (c.verb == "run") runs.push_back(c.args);
      EXPECT_EQ(c.show, 1) << "a normal window with the focus";
    }
    return runs;
  }
};

const Lines kUnavailable = {"System Information Is Unavailable At This Time"};

TEST_F(SysInfoTest, AnEmptyRegistryShowsThatTheToolIsUnavailable) {
  EXPECT_EQ(PressSystemInfo(), kUnavailable);
  EXPECT_TRUE(Runs().empty());
  EXPECT_EQ(app().Modals()[1].style, 0);
  EXPECT_EQ(app().Modals()[1].title, app().Title());
  EXPECT_EQ(desktop().Counts().registry_keys, 0);
}

TEST_F(SysInfoTest, ThePathOfTheFirstKeyIsRunWithoutCheckingTheFile) {
  const std::string path = "/nowhere/sys info; rm -rf ~";  // one program's name, as it is
  SetString(HKEY_LOCAL_MACHINE, kSysInfoKey, "PATH", path);
  EXPECT_EQ(PressSystemInfo(), Lines{});
  // One run with a single argument: the space and the semicolon do not split the path, and the
  // missing file does not stop the attempt.
  EXPECT_EQ(Runs(), std::vector<Lines>{{path}});
}

TEST_F(SysInfoTest, WhenTheRunFailsTheToolIsUnavailable) {
  SetString(HKEY_LOCAL_MACHINE, kSysInfoKey, "PATH", "/nowhere/msinfo");
  for (int error : {ENOENT, EACCES, EAGAIN}) {
    shell().run_error = error;
    // Without this, Runs() would also count the earlier rounds, and the check for one run would
    // fail from the second error on.
    shell().calls.clear();
    const size_t before = app().Modals().size();
    ShowAbout("Check1", [&] { ClickPart(*window().cmdSysInfo); });
    // Two new records, the about window and the message box; back() below relies on the box being
    // last.
    ASSERT_EQ(app().Modals().size(), before + 2) << error;
    EXPECT_EQ(app().Modals().back().text, kUnavailable[0]) << error;
    EXPECT_EQ(Runs().size(), 1u) << error;
  }
}

TEST_F(SysInfoTest, TheSecondKeyNamesTheDirectoryOfTheTool) {
  // mkdtemp writes the final name over the X's in place, so it needs a writable string.
  std::string pattern = (fs::path(::testing::TempDir()) / "sysinfo-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  SetString(HKEY_LOCAL_MACHINE, kSysInfoLocationKey, "MSINFO", dir.string());
  // No file there yet: nothing is run.
  EXPECT_EQ(PressSystemInfo(), kUnavailable);
  EXPECT_TRUE(Runs().empty());
  fs::create_directory(dir / "MSINFO32.EXE");  // a directory is no file
  EXPECT_EQ(PressSystemInfo(), kUnavailable);
  fs::remove(dir / "MSINFO32.EXE");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // click.
  std::ofstream(dir / "MSINFO32.EXE") << "tool";
  const size_t before = app().Modals().size();
  ShowAbout("Check1", [&] { ClickPart(*window().cmdSysInfo); });
  EXPECT_EQ(app().Modals().size(), before + 1) << "no message";
  EXPECT_EQ(Runs(), std::vector<Lines>{{(dir / "MSINFO32.EXE").string()}});
  // The first key wins when both are there.
  shell().calls.clear();
  // The second key and its file are still in place, so only the lookup order can decide this run.
  SetString(HKEY_LOCAL_MACHINE, kSysInfoKey, "PATH", "/first/tool");
  ShowAbout("Check1", [&] { ClickPart(*window().cmdSysInfo); });
  EXPECT_EQ(Runs(), std::vector<Lines>{{"/first/tool"}});
  fs::remove_all(dir);
}

// The mend: the key is opened for reading only, so a user who may not
// change the machine's keys still finds the tool.
TEST_F(SysInfoTest, TheToolIsFoundInKeysTheUserMayOnlyRead) {
  SetString(HKEY_LOCAL_MACHINE, kSysInfoKey, "PATH", "/usr/bin/sysinfo");
  // Comes after the value is written, because SetValue asks for KEY_ALL_ACCESS, which a read-only
  // root refuses.
  desktop().registry().SetRootAccess(HKEY_LOCAL_MACHINE, RootAccess::kReadOnly);
  HKEY h = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSysInfoKey, 0, 0x2003F, &h), ERROR_ACCESS_DENIED)
      << "all access is refused to this user";
  EXPECT_EQ(PressSystemInfo(), Lines{});
  EXPECT_EQ(Runs(), std::vector<Lines>{{"/usr/bin/sysinfo"}});
}

TEST_F(AboutTest, GetKeyValueReadsTextAndClosesTheKeyEveryTime) {
  const std::string key = "SOFTWARE\\Quellmark\\Test";
  SetString(HKEY_CURRENT_USER, key, "Text", "hello");
  SetValue(HKEY_CURRENT_USER, key, "NoZero", REG_SZ, "abc");
  // The explicit length of 8 keeps the zero: seven characters and the terminator. The text is
  // expected back with $HOME unexpanded.
  SetValue(HKEY_CURRENT_USER, key, "Expand", REG_EXPAND_SZ, std::string("$HOME/x\0", 8));
  // The little-endian bytes 2A 01 00 00 make 0x12A, expected back as the decimal text 298.
  SetValue(HKEY_CURRENT_USER, key, "Number", REG_DWORD, std::string("\x2A\x01\x00\x00", 4));
  SetValue(HKEY_CURRENT_USER, key, "Bytes", REG_BINARY, std::string("\x00\xFF\x10", 3));
  // 1023 characters and the zero make 1024 bytes, which still reads; one character more, as in
  // TooLong, is refused.
  SetValue(HKEY_CURRENT_USER, key, "Fits", REG_SZ, std::string(1023, 'f') + '\0');
  SetValue(HKEY_CURRENT_USER, key, "TooLong", REG_SZ, std::string(1024, 'x') + '\0');
  struct Case {
    std::string key;
    std::string name;
    bool read;
    std::string text;
  };
  const Case cases[] = {
      {key, "Text", true, "hello"},
      {key, "text", true, "hello"},
      {key, "NoZero", true, "abc"},
      {key, "Expand", true, "$HOME/x"},
      {key, "Number", true, "298"},
      {key, "Bytes", true, "00ff10"},
      {key, "Fits", true, std::string(1023, 'f')},
      {key, "TooLong", false, ""},
      {key, "Missing", false, ""},
      {"SOFTWARE\\Nowhere", "Text", false, ""},
  };
  for (const Case& c : cases) {
    // The old content shows that a failed read clears the output: the rows with false expect an
    // empty string.
    std::string value = "left over";
    EXPECT_EQ(GetKeyValue(HKEY_CURRENT_USER, c.key, c.name, value), c.read) << c.name;
    EXPECT_EQ(value, c.text) << c.name;
    EXPECT_EQ(desktop().Counts().registry_keys, 0) << c.name << ": the key was closed";
  }
  std::string value;
  EXPECT_FALSE(GetKeyValue(0x12345678, key, "Text", value)) << "no such root";
}

}  // namespace
}  // namespace vitrelle::about::testing
