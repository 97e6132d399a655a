// The about box under vitrelle play: its texts in the trace, closed with
// `answer ok`, System Info pressed with `answer "&System Info..."` and run
// from the registry file the command line names, and snapshots of it taken
// while it is up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CliFixture.h"
#include "platform/Png.h"

namespace vitrelle::app::testing {
namespace {

using TraceLines = std::vector<std::string>;

// Plays short scripts that open the about box and compares the trace they print. AboutPart filters
// the trace down to the lines that matter here, and Concat joins the expected pieces in order.
// Answers are queued before the call that opens the box and are used up one by one by the windows
// that appear; once none is left, the box closes with its default. A tool that is really started
// runs on its own, so those tests wait for a file it leaves behind.
const TraceLines kAboutLines = {
    "modal frmAbout \" About Vitrelle\"",
    "modal frmAbout.lblTitle \"Vitrelle\"",
    "modal frmAbout.lblVersion \"Version 1.0\"",
    "modal frmAbout.lblDescription \"The Vitrelle custom ActiveX control provides a Frame, "
    "CheckBox, OptionButton (RadioButton), and Slider which can display as transparent, showing "
    "any underlying colors, pictures, or patterns.\"",
    "modal frmAbout.lblDisclaimer \"Comments and suggestions are welcome.\\nPlease send them to "
    "the address below.\"",
    "modal frmAbout.EmailLink \"vitrelle@quellmark.example\"",
    "modal frmAbout.Label1 \"Web site:\"",
    "modal frmAbout.WebLink \"https://quellmark.example/\"",
    "modal frmAbout.cmdOK \"OK\"",
    "modal frmAbout.cmdSysInfo \"&System Info...\"",
};

// The lines of the trace from the about box and what it showed.
TraceLines AboutPart(const std::string& out) {
  TraceLines part;
  for (const std::string& l : Lines(out)) {
    // rfind from position 0 matches only at the start of the line. No prefix begins another, so a
    // line is kept at most once; event and focus lines drop out.
    for (const char* prefix : {"modal ", "answered ", "msgbox ", "Clera1.", "error "}) {
      if (l.rfind(prefix, 0) == 0) part.push_back(l);
    }
  }
  return part;
}

TraceLines Concat(std::initializer_list<TraceLines> parts) {
  TraceLines all;
  for (const TraceLines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class AboutPlayTest : public CliTest {
 protected:
  // The test form with a CleraCheck added, under the script; the registry
  // is a file of the test's own.
  CliResult Play(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {
        "play",
        WriteForm(),
        Write("about.play", "add Vitrelle.CleraCheck Clera1 240 2400 1800 300\n" + script),
        "--registry",
        Path("registry.json"),
        "--screen",
        "800x600"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args);
  }
  // A registry file holding the system-information tool's PATH.
  void WriteRegistry(const std::string& tool) {
    // Four backslashes here become two in the JSON and one in the key path. The tool's path goes
    // in unescaped, so it must not hold quotes or backslashes.
    Write("registry.json",
          "{\"format\": \"vitrelle-registry\", \"version\": 1, \"Keys\": [{\"Path\": "
          "\"HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\Microsoft\\\\Shared Tools\\\\MSINFO\", "
          "\"Values\": [{\"Name\": \"PATH\", \"Type\": 1, \"String\": \"" +
              tool + "\"}]}]}");
  }
};

TEST_F(AboutPlayTest, AScriptReadsTheTextsAndClosesTheBoxWithOK) {
  // Two openings but one answer: the second box finds none waiting and is traced as answered by
  // default.
  CliResult r = Play(
      "answer ok\n"
      "call Clera1.DisplayAboutBox\n"
      "get Clera1.Caption\n"
      "call Clera1.DisplayAboutBox\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(AboutPart(r.out), Concat({kAboutLines,
                                      {"answered frmAbout \"ok\"", "Clera1.Caption = \"Clera1\""},
                                      kAboutLines,
                                      {"answered frmAbout default"}}));
  // The focus on the box is named with its form.
  bool focus_on_box = false;
  // AboutPart leaves focus lines out, so the whole output is searched.
  for (const std::string& l : Lines(r.out)) focus_on_box |= l == "focus frmAbout.cmdOK";
  EXPECT_TRUE(focus_on_box) << r.out;
}

TEST_F(AboutPlayTest, SystemInfoRunsTheToolTheRegistryFileNames) {
  // A stand-in tool that writes down the arguments it was started with.
  const std::string tool = Path("sys info tool");
  const std::string marker = Path("ran");
  // The script records its argument count and its own path; started with no arguments, it writes
  // "0:" and the path, spaces included.
  Write("sys info tool", "#!/bin/sh\necho \"$#:$0\" > '" + marker + "'\n");
  chmod(tool.c_str(), 0755);
  WriteRegistry(tool);
  CliResult r = Play("answer \"&System Info...\"\ncall Clera1.DisplayAboutBox\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The box stays up after System Info, without listing its texts again, and the default answer
  // then closes it.
  EXPECT_EQ(AboutPart(r.out),
            Concat({kAboutLines,
                    {"answered frmAbout \"&System Info...\"", "answered frmAbout default"}}));
  // Play may return before the tool has done its work; this waits up to 5 seconds, 500 times 10
  // ms, and stops once the file exists.
  for (int i = 0; i < 500 && !Exists("ran"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(marker);
  std::string ran;
  std::getline(in, ran);
  EXPECT_EQ(ran, "0:" + tool) << "the path as one program, with no arguments";
}

TEST_F(AboutPlayTest, WithoutTheToolTheBoxSaysItIsUnavailable) {
  WriteRegistry(Path("no such tool"));
  const TraceLines expected =
      Concat({kAboutLines,
              {"answered frmAbout \"System Info...\"",
               "msgbox 0 \"Vitrelle\" \"System Information Is Unavailable At This Time\"",
               "answered frmAbout \"ok\""}});
  // The three answers go to the button, the message box and the about box in turn. The button's
  // caption also matches without its ampersand.
  CliResult r =
      Play("answer \"System Info...\"\nanswer ok\nanswer ok\ncall Clera1.DisplayAboutBox\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(AboutPart(r.out), expected) << "the message box took the second answer";
  // No registry file at all: the same message.
  std::filesystem::remove(Path("registry.json"));
  r = Play("answer \"System Info...\"\nanswer ok\nanswer ok\ncall Clera1.DisplayAboutBox\n");
  EXPECT_EQ(AboutPart(r.out), expected);
  EXPECT_FALSE(Exists("registry.json")) << "reading writes nothing";
}

TEST_F(AboutPlayTest, TheRegistryFileComesFromTheEnvironmentWithoutTheOption) {
  const std::string tool = Path("tool");
  Write("tool", "#!/bin/sh\ntouch '" + Path("ran") + "'\n");
  chmod(tool.c_str(), 0755);
  WriteRegistry(tool);
  setenv("VITRELLE_REGISTRY", Path("registry.json").c_str(), 1);
  // RunCli is called directly because Play passes --registry itself.
  CliResult r = RunCli({"play", WriteForm(),
                        Write("env.play",
                              "add Vitrelle.CleraCheck Clera1 240 2400 1800 300\n"
                              "answer \"&System Info...\"\n"
                              "call Clera1.DisplayAboutBox\n"),
                        "--screen", "800x600"});
  // The command line runs in this process, so a variable left set would carry over to later tests.
  unsetenv("VITRELLE_REGISTRY");
  EXPECT_EQ(r.status, 0) << r.err;
  for (int i = 0; i < 500 && !Exists("ran"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(Exists("ran"));
}

TEST_F(AboutPlayTest, AnAnswerCanSnapshotTheBoxBeforeItAnswers) {
  CliResult r = Play("answer ok snapshot " + Path("about.png") + "\ncall Clera1.DisplayAboutBox\n");
  EXPECT_EQ(r.status, 0) << r.err;
  platform::Image shot = platform::ReadPng(Path("about.png"));
  // The window with its frame: 6045 x 4710 twips of client area.
  EXPECT_EQ(shot.width, 403 + 2 * 4);
  EXPECT_EQ(shot.height, 314 + 18 + 2 * 4);
  // The icon's check mark, in the client area below the caption bar.
  EXPECT_EQ(shot.pixels[(4 + 18 + 16 + 21) * shot.width + 4 + 16 + 14] & 0xFFFFFF, 0x146E3Cu);
}

TEST_F(AboutPlayTest, ASnapshotThatCannotBeWrittenIsTheAnswersError) {
  CliResult r = Play("answer ok snapshot " + Path("no/dir/about.png") +
                     "\ncall Clera1.DisplayAboutBox\nget Clera1.Value\n");
  EXPECT_EQ(r.status, 3);
  const TraceLines part = AboutPart(r.out);
  // Ten lines for the box, then the error and the answer; stopping here guards the fixed indexes
  // below.
  ASSERT_GE(part.size(), 12u);
  EXPECT_EQ(part[10].rfind("error 75 Path/File access error", 0), 0u) << part[10];
  EXPECT_NE(part[10].find("(" + Path("about.play") + ":2)"), std::string::npos) << part[10];
  EXPECT_EQ(part[11], "answered frmAbout \"ok\"") << "answered all the same";
  // The script goes on to its last line after the error, though the run ends with status 3.
  EXPECT_EQ(part.back(), "Clera1.Value = 0");
}

TEST_F(AboutPlayTest, ABadRegistryFileEndsTheRunWithItsName) {
  Write("registry.json", "{\"format\": \"vitrelle-registry\", \"version\": 1, \"Keys\": 3}");
  CliResult r = Play("call Clera1.DisplayAboutBox\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vitrelle: " + Path("registry.json") + ": Keys: expected an array\n");
  // The registry file is refused before the script traces anything.
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace vitrelle::app::testing
