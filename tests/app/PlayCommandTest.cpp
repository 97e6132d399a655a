// vitrelle play: the trace of a script driving the intrinsic controls, and
// scripts that do not parse.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "CliFixture.h"
#include "app/FormSession.h"
#include "app/PlayRunner.h"
#include "app/PlayScript.h"
#include "app/Trace.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/runtime/InputLimits.h"

namespace vitrelle::app::testing {
namespace {

// Plays a script through the command line against the form that WriteForm provides. Play, At and
// Failed share the file name script.play: Play writes it, and the other two rebuild the texts that
// name it, so a rename has to reach all three. A test that runs a script under another name has to
// spell out its expected places itself.
class PlayCommandTest : public CliTest {
 protected:
  // The result carries three things the tests compare: the exit status, the trace on the output
  // stream and the closing summary or the script's bad lines on the error stream.
  CliResult Play(const std::string& script) {
    return RunCli({"play", WriteForm(), Write("script.play", script)});
  }
  // The place an error line of the trace names: " (SCRIPT:LINE)".
  std::string At(int line) const {
    // Line numbers count from 1 and include blank lines, so At(11) stands for the eleventh line of
    // the script text. The leading blank belongs to the result; callers append it straight to the
    // echoed command.
    return " (" + Path("script.play") + ":" + std::to_string(line) + ")";
  }
  // The closing line on the error stream when commands failed while running.
  std::string Failed(int count) const {
    // The noun follows the count: 1 gives "1 command failed", 3 gives "3 commands failed". The
    // count is that of the commands that ended in an error line, not of all commands played.
    return "vitrelle: " + Path("script.play") + ": " + std::to_string(count) +
           (count == 1 ? " command" : " commands") + " failed (see the error lines of the trace)\n";
  }
};

// Walks one form through mouse, keyboard and property access in a single run, so each step depends
// on the state the earlier ones left: the click checks Check1, and the later Space unchecks it
// again.
TEST_F(PlayCommandTest, TraceOfClicksKeysTypingAndLateBinding) {
  CliResult r = Play(
      "click 30 25          # on Check1's box\n"
      "get Check1.Value\n"
      "key Tab\n"
      "type aB\n"
      "get Text1.Text\n"
      "key Shift+Tab\n"
      "key Space\n"
      "get Check1.Value\n"
      "set Opt(1).Value true\n"
      "get Opt(0).Value\n"
      "set Check1.Value 7\n"
      "set Check1.MousePointer 70000\n"
      "get Text1.Nope\n"
      "set Form1.Caption \"Done \"\"now\"\"\"\n"
      "get Form1.Caption\n"
      "get Check1.Font.Name\n");
  // Status 3 means the script parsed and ran, but some of its commands failed; a script that does
  // not parse gives 2 instead.
  EXPECT_EQ(r.status, 3) << "three commands failed while running";
  EXPECT_EQ(r.err, Failed(3));
  // Positions in mouse events are in twips, 15 to the pixel: 14 x 9 pixels become 210 135. A set
  // prints no line of its own, though it can raise events. The first two errors differ because 7
  // fits the property's type but is no valid value (380), while 70000 does not even fit a 16-bit
  // Integer (6). Check1 has the focus from the start, so the click raises no second GotFocus.
  EXPECT_EQ(Lines(r.out),
            (std::vector<std::string>{
                // loaded, shown and made active before the first command
                "event Form1.Load",
                "event Form1.Activate",
                "event Check1.GotFocus",
                "focus Check1",
                // click 30 25: the box is 14 x 9 pixels into Check1
                "event Check1.MouseDown 1 0 210 135",
                "event Check1.MouseUp 1 0 210 135",
                "event Check1.Click",
                "Check1.Value = 1",
                // key Tab
                "event Check1.LostFocus",
                "event Text1.GotFocus",
                "focus Text1",
                // type aB
                "event Text1.KeyDown 65 0",
                "event Text1.KeyPress 97",
                "event Text1.Change",
                "event Text1.KeyUp 65 0",
                "event Text1.KeyDown 66 1",
                "event Text1.KeyPress 66",
                "event Text1.Change",
                "event Text1.KeyUp 66 1",
                "Text1.Text = \"aB\"",
                // key Shift+Tab
                "event Text1.LostFocus",
                "event Check1.GotFocus",
                "focus Check1",
                // key Space toggles the check box back
                "event Check1.KeyDown 32 0",
                "event Check1.KeyPress 32",
                "event Check1.KeyUp 32 0",
                "event Check1.Click",
                "Check1.Value = 0",
                // set Opt(1).Value true: the group's other button clears
                "event Opt(1).Click",
                "Opt(0).Value = False",
                "error 380 Invalid property value: set Check1.Value 7" + At(11),
                "error 6 Overflow: set Check1.MousePointer 70000" + At(12),
                "error 438 Object doesn't support this property or method: get Text1.Nope" + At(13),
                "Form1.Caption = \"Done \"\"now\"\"\"",
                "Check1.Font.Name = \"MS Sans Serif\"",
            }));
}

// Whether two presses make a double click depends on the time between them, so the script has to
// move the clock with wait to keep them apart. The form point 300 10 becomes 4500 150 in twips
// (300 x 15 and 10 x 15).
TEST_F(PlayCommandTest, DoubleClicksDependOnTheClockAndEnterPressesTheDefaultButton) {
  CliResult r = Play(
      "dblclick 300 10      # the form itself, beyond the controls\n"
      "wait 600\n"
      "click 300 10         # longer than the interval after the last click: a click\n"
      "click 300 10         # at once after it: a double click\n"
      "key Enter\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  // The four lines skipped are Form1.Load, Form1.Activate, Check1.GotFocus and the focus line. A
  // form that starts differently would shift this offset.
  std::vector<std::string> after(lines.begin() + 4, lines.end());  // past the start-up lines
  EXPECT_EQ(after, (std::vector<std::string>{
                       "event Form1.MouseDown 1 0 4500 150",
                       "event Form1.MouseUp 1 0 4500 150",
                       "event Form1.Click",
                       "event Form1.MouseDown 1 0 4500 150",
                       "event Form1.DblClick",
                       "event Form1.MouseUp 1 0 4500 150",
                       "event Form1.MouseDown 1 0 4500 150",
                       "event Form1.MouseUp 1 0 4500 150",
                       "event Form1.Click",
                       "event Form1.MouseDown 1 0 4500 150",
                       "event Form1.DblClick",
                       "event Form1.MouseUp 1 0 4500 150",
                       "event Command1.Click",
                   }));
}

// The whole script is parsed before anything runs, so one bad line is enough to keep the good ones
// from taking effect, and a user sees all the bad lines at once.
TEST_F(PlayCommandTest, ABadScriptRunsNothingAndNamesEveryBadLine) {
  CliResult r = Play(
      "click 10 10\n"
      "clik 10 10\n"
      "\n"
      "set Check1.Value\n"
      "get Check1.Value\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "") << "nothing ran: not even the form's Load";
  std::string script = Path("script.play");
  EXPECT_EQ(Lines(r.err),
            (std::vector<std::string>{
                "vitrelle: " + script +
                    ":2: unknown command 'clik' (expected activate, deactivate, wait, "
                    "click, dblclick, press, move, release, key, type, set, get, call, "
                    "add, answer, snapshot or save)",
                "vitrelle: " + script + ":4: set: expected NAME.PROPERTY VALUE",
            }));
}

// What a careless or hostile script meets: a number its kind cannot hold and
// text that is not UTF-8 are bad lines like any other (status 2, nothing run).
TEST_F(PlayCommandTest, BadNumbersAndBadTextAreBadLines) {
  // The last line is good: its number is the largest a 64-bit wait can hold, so it must be missing
  // from the errors. It never gets to wait, because the three lines before it stop the run.
  CliResult r = Play(
      "set Check1.Value 1e999\n"
      "click 1 99999999999\n"
      "set Check1.Caption \"caf\xE9\"\n"
      "wait 9223372036854775807\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  std::string script = Path("script.play");
  // Columns count from 1: set and its blank take 4, Check1.Caption and its blank 15 more, the
  // quote is column 20 and c, a, f are 21 to 23, so the byte 0xE9 stands at 24.
  EXPECT_EQ(Lines(r.err),
            (std::vector<std::string>{
                "vitrelle: " + script +
                    ":1: number out of the range of a Double (magnitude about 4.9E-324 to "
                    "1.8E308, or 0), got '1e999'",
                "vitrelle: " + script +
                    ":2: Y out of range (-2147483648 to 2147483647), got '99999999999'",
                "vitrelle: " + script + ":3: not valid UTF-8 (byte 0xE9 at column 24)",
            }));
}

// Only a regular file no larger than the script limit is read as a script;
// anything else is refused with one line and status 1 before it is read.
TEST_F(PlayCommandTest, OnlyARegularFileWithinTheLimitIsReadAsAScript) {
  // A directory exists and has a valid name, so it takes the check on the kind of file to refuse
  // it.
  std::filesystem::create_directory(Path("dir.play"));
  const std::uint64_t limit = host::InputLimits{}.script_bytes;
  // One # plus limit blanks makes limit + 1 bytes, the smallest size that is refused. The content
  // is a plain comment, so size is the one reason left for the refusal.
  const std::string big = Write("big.play", "#" + std::string(limit, ' '));
  // Each row pairs the path given to play with the message expected after "vitrelle: ". A missing
  // file has its own message, apart from that for a path that exists but is not a regular file.
  const struct {
    std::string script;
    std::string message;
  } cases[] = {
      {Path("dir.play"), Path("dir.play") + ": not a regular file (a script is a text file)"},
      {"/dev/null", "/dev/null: not a regular file (a script is a text file)"},
      {Path("missing.play"), Path("missing.play") + ": cannot open the script"},
      {big, big + ": the script is larger than " + std::to_string(limit) +
                " bytes (the script_bytes limit)"},
  };
  // The empty output shows that the form did not even load. Status 1 sets a script that cannot be
  // read apart from one with bad lines (2) and one whose commands fail (3).
  for (const auto& c : cases) {
    CliResult r = RunCli({"play", WriteForm(), c.script});
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_EQ(r.err, "vitrelle: " + c.message + "\n");
    EXPECT_EQ(r.out, "") << "nothing ran for " << c.script;
  }
  // The bound itself: a script of exactly the limit is read.
  host::InputLimits limits;
  // "wait 12345" is exactly 10 bytes and "wait 123456" is 11, so the pair stands on either side of
  // this limit.
  limits.script_bytes = 10;
  EXPECT_EQ(PlayScript::ReadFile(Write("ten.play", "wait 12345"), limits).commands().size(), 1u);
  // The file written here is used again by the command-line run below, so this line has to stay
  // ahead of it.
  EXPECT_THROW(PlayScript::ReadFile(Write("eleven.play", "wait 123456"), limits),
               std::runtime_error);
  // ...and the command line's --limit sets it.
  CliResult r = RunCli({"play", WriteForm(), Path("eleven.play"), "--limit", "script_bytes=10"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vitrelle: " + Path("eleven.play") +
                       ": the script is larger than 10 bytes (the script_bytes limit)\n");
}

// The last snapshot fails on purpose, to show that the files written before it stay and that the
// failure is a run-time error of one command.
TEST_F(PlayCommandTest, SnapshotAndSaveWriteFiles) {
  CliResult r = Play(
      "click 30 25\n"
      "snapshot " +
      Path("shot.png") +
      "\n"
      "save " +
      Path("saved.vform") +
      "\n"
      "snapshot " +
      Path("no/dir/x.png") + "\n");
  ASSERT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.err, Failed(1));
  // Reading the file back proves that it is a complete PNG. The pixel at 5, 5 lies outside Check1,
  // whose corner is at 16, 16, so it has to show the form's background unchanged.
  platform::Image shot = platform::ReadPng(Path("shot.png"));
  EXPECT_EQ(shot.width, 320);
  EXPECT_EQ(shot.At(5, 5), BackgroundImage().At(5, 5));
  auto saved = nlohmann::ordered_json::parse(std::ifstream(Path("saved.vform")));
  EXPECT_EQ(saved["form"]["Controls"][0]["Properties"]["Value"], 1) << "the click is saved";
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_FALSE(lines.empty());
  // The directories in the path do not exist and are not created. The text after the path is the
  // system's own message for that case.
  EXPECT_EQ(lines.back(), "error 75 Path/File access error (cannot write " + Path("no/dir/x.png") +
                              ": No such file or directory): snapshot " + Path("no/dir/x.png") +
                              At(4));
}

// Covers a control from its creation to its first click, then three ways in which add is refused:
// a name already taken, an unknown class and a parent that cannot hold controls.
TEST_F(PlayCommandTest, AddedControlsStartHiddenAndTraceTheirEvents) {
  // The numbers after the name are left, top, width and height in twips. A left of 240 and a top
  // of 3000 are pixel 16, 200, so the click at 30 205 lands 14 x 5 pixels into Check2 and is
  // traced as 210 75. The click needs the set before it, since the control starts hidden.
  CliResult r = Play(
      "add CheckBox Check2 240 3000 1800 285\n"
      "get Check2.Visible\n"
      "get Check2.Caption\n"
      "set Check2.Visible true\n"
      "click 30 205\n"
      "get Check2.Value\n"
      "add CheckBox check2 0 0 10 10\n"
      "add Nope.Thing X 0 0 10 10\n"
      "add CheckBox Y in Check1 0 0 10 10\n");
  ASSERT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.err, Failed(3));
  std::vector<std::string> lines = Lines(r.out);
  std::vector<std::string> after(lines.begin() + 4, lines.end());  // past the start-up lines
  // The first add prints nothing, and the caption starts out as the control's name. Names are
  // compared without regard to case, so check2 collides with Check2, while the message keeps the
  // script's spelling.
  EXPECT_EQ(after,
            (std::vector<std::string>{
                "Check2.Visible = False",
                "Check2.Caption = \"Check2\"",
                "event Check1.LostFocus",
                "event Check2.GotFocus",
                "focus Check2",
                "event Check2.MouseDown 1 0 210 75",
                "event Check2.MouseUp 1 0 210 75",
                "event Check2.Click",
                "Check2.Value = 1",
                "error 727 There is already a control with the name 'check2': add CheckBox "
                "check2 0 0 10 10" +
                    At(7),
                "error 711 Invalid class string. Looking for object with ProgID: Nope.Thing: "
                "add Nope.Thing X 0 0 10 10" +
                    At(8),
                "error 5 Check1 cannot hold controls: add CheckBox Y in Check1 0 0 10 10" + At(9),
            }));
}

// `add ... in` asks the container itself: a library control that is no
// container refuses, the form goes on as it was, and what is saved loads.
TEST_F(PlayCommandTest, AddingIntoAControlThatHoldsNoneIsARunTimeError) {
  // Two controls join the usual form: a library control that holds no children and, for contrast,
  // a Frame that does.
  auto doc = TestForm();
  doc["form"]["Controls"].push_back({{"Class", "Vitrelle.CleraCheck"},
                                     {"Name", "Clera1"},
                                     {"Left", 2400},
                                     {"Top", 240},
                                     {"Width", 1800},
                                     {"Height", 285}});
  doc["form"]["Controls"].push_back({{"Class", "Frame"},
                                     {"Name", "Frame1"},
                                     {"Left", 2400},
                                     {"Top", 720},
                                     {"Width", 1800},
                                     {"Height", 1200}});
  // Play cannot be used here because it always plays the unchanged form, so this test writes both
  // files itself.
  const std::string form = Write("clera.vform", doc.dump());
  const std::string saved = Path("saved.vform");
  CliResult r = RunCli({"play", form,
                        Write("add.play",
                              "add Label Label1 in Clera1 0 0 600 285\n"
                              "add Label Label2 in Frame1 120 240 600 285\n"
                              "get Label2.Container.Name\n"
                              "get Label1.Caption\n"
                              "save " +
                                  saved + "\n")});
  // One refused add causes both failures: Label1 was never created, so the later get cannot find
  // it.
  ASSERT_EQ(r.status, 3) << r.err;  // two commands failed while running
  std::vector<std::string> lines = Lines(r.out);
  // Guards the step back of three from the end, which would be invalid on a shorter list.
  ASSERT_GE(lines.size(), 3u);
  const std::string script = Path("add.play");
  // Comparing the tail leaves out the start-up lines. The successful add and the save print
  // nothing, so the lines for commands 1, 3 and 4 end up next to each other.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{
                "error 5 Clera1 cannot hold controls: add Label Label1 in Clera1 0 0 600 285 (" +
                    script + ":1)",
                "Label2.Container.Name = \"Frame1\"",
                "error 730 Control 'Label1' not found: get Label1.Caption (" + script + ":4)",
            }));
  // Rendering loads the saved file through another command, which shows that the refused label
  // left nothing behind that would stop the form from loading.
  CliResult again = RunCli({"render", saved, "-o", Path("saved.png")});
  EXPECT_EQ(again.status, 0) << again.err;
}

TEST_F(PlayCommandTest, DesignModeLoadsTheFormWithoutRunningIt) {
  // No Load, no Activate, no focus, also when the script asks for an
  // activation; late binding and events work as in run mode.
  CliResult r = RunCli({"play", WriteForm(),
                        Write("script.play",
                              "activate\n"
                              "get Check1.Value\n"
                              "set Check1.Value 1\n"
                              "get Check1.Value\n"),
                        "--design"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The activate on the first line succeeds without a trace. Setting Value raises Click although
  // no mouse is involved, just as the option button does in run mode.
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                              "Check1.Value = 0",
                              "event Check1.Click",
                              "Check1.Value = 1",
                          }));
}

// Plays the example files from the source tree, so a change to demo.vform or demo.play can break
// this test.
TEST_F(PlayCommandTest, TheBundledDemoScriptPlaysWithoutErrors) {
  std::string examples = std::string(VITRELLE_SOURCE_DIR) + "/examples/";
  CliResult r = RunCli({"play", examples + "demo.vform", examples + "demo.play"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> values;
  for (const std::string& l : Lines(r.out)) {
    // rfind with position 0 can match only at the start of the line, so a line that merely
    // contains the word passes.
    EXPECT_NE(l.rfind("error", 0), 0u) << l;
    if (l.find(" = ") != std::string::npos) values.push_back(l);
  }
  // The script drives the intrinsic controls first; what follows belongs to
  // the library's controls and is checked with them.
  ASSERT_GE(values.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(values.begin(), values.begin() + 4),
            (std::vector<std::string>{
                "chkSun.Value = 0",
                "optWeather(0).Value = False",
                "txtGreeting.Text = \"Hello, meadow, hello sun\"",
                "lblTitle.Caption = \"Weather report\"",
            }));
  // The demo has to end with this click; a command added after it that prints anything fails the
  // test.
  EXPECT_EQ(Lines(r.out).back(), "event cmdOK.Click");
}

// A form whose code shows a message box: the trace shows it when it comes up,
// and the answer queued by the script is the button the code gets.
TEST_F(PlayCommandTest, MessageBoxesAreTracedAndAnsweredByTheScript) {
  // Built in-process instead of through RunCli, because the form's code is a C++ handler that has
  // to be connected to a live control.
  FormSession session(WriteForm(), HeadlessOptions{}, host::Application::Mode::kRun);
  host::Application& app = session.app();
  host::Object* button = session.form().FindControl("Command1");
  ASSERT_NE(button, nullptr);
  // The handler captures session and app by reference, so both have to outlive every click the
  // script makes.
  button->Connect("Click", [&](host::EventArgs&) {
    int answer = app.MsgBox("Save the \"changes\"?", 3 + 32, "");
    // Storing the answer in Text1 lets the script itself read it back with get, in order with the
    // message box lines.
    session.form().FindControl("Text1")->Set("Text", host::Variant::String(std::to_string(answer)));
  });
  std::ostringstream out;
  Trace trace(out);
  PlayRunner runner(session, trace);
  // Attached before Start, so that the runner is in place when the form raises its first events.
  runner.Attach();
  session.Start();
  // The answer has to be queued before the click, since the box opens while the click is being
  // handled. The wait keeps the second click from pairing with the first as a double click.
  PlayScript script = PlayScript::Parse(
      "answer no\n"
      "click 200 200\n"
      "get Text1.Text\n"
      "wait 1000\n"
      "click 200 200\n"
      "get Text1.Text\n",
      "mb.play");
  EXPECT_EQ(runner.RunAll(script), 0);
  std::vector<std::string> interesting;
  for (const std::string& l : Lines(out.str())) {
    if (l.rfind("msgbox", 0) == 0 || l.rfind("Text1.Text", 0) == 0) interesting.push_back(l);
  }
  // One answer serves one box: the first takes the queued no and returns 7, the second finds
  // nothing queued and returns 6. The 35 is the sum 3 + 32 passed to MsgBox, and quotes inside the
  // prompt are doubled as in a script.
  EXPECT_EQ(interesting, (std::vector<std::string>{
                             "msgbox 35 \"Vitrelle\" \"Save the \"\"changes\"\"?\"",
                             "Text1.Text = \"7\"",  // No
                             "msgbox 35 \"Vitrelle\" \"Save the \"\"changes\"\"?\"",
                             "Text1.Text = \"6\"",  // unanswered: the default button, Yes
                         }));
}

}  // namespace
}  // namespace vitrelle::app::testing
