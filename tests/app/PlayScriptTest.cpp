/*
 * Checks how script text turns into typed commands and which exact message a bad line gives,
 * without loading a form or playing anything. Good lines mostly go through ParseOne, and the test
 * then takes the expected kind of command out of the variant in body; std::get throws if the line
 * was parsed as another kind. Bad lines arrive together as one ScriptError that holds a message
 * for each, while a file that cannot be read is reported by a different exception. The larger
 * tests are tables whose assertions print the script line, so a failure names its row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/Keys.h"
#include "app/PlayScript.h"

namespace vitrelle::app {
namespace {

// Parses a text that must hold exactly one command. The command is returned by value because the
// script it belongs to ends with this function. The count check does not stop the function, so
// at(0) is what keeps an empty script from being read out of bounds: it throws. A bad line leaves
// as a ScriptError and fails the calling test.
ScriptCommand ParseOne(const std::string& line) {
  PlayScript script = PlayScript::Parse(line, "t.play");
  EXPECT_EQ(script.commands().size(), 1u) << line;
  return script.commands().at(0);
}

// --- what good lines mean ------------------------------------------------------

struct MouseCase {
  const char* line;
  MouseStep step;
  int x, y;
  // 1 is left, 2 is right and 4 is middle; a move carries 0, since it presses nothing.
  std::int16_t button;
};

TEST(PlayScriptTest, MouseCommandsCarryPointAndButton) {
  // Command and button words are read without regard to case, and the left button is assumed when
  // none is given. Negative coordinates are valid. The smallest int is written as -2147483647 - 1
  // because the literal 2147483648 does not fit an int.
  const MouseCase cases[] = {
      {"click 10 20", MouseStep::kClick, 10, 20, 1},
      {"click 10 20 right", MouseStep::kClick, 10, 20, 2},
      {"CLICK 0 0 Middle", MouseStep::kClick, 0, 0, 4},
      {"dblclick 5 6", MouseStep::kDblClick, 5, 6, 1},
      {"press -3 7", MouseStep::kPress, -3, 7, 1},
      {"release 8 9 right", MouseStep::kRelease, 8, 9, 2},
      {"move 100 200", MouseStep::kMove, 100, 200, 0},
      // The whole range of a coordinate: the desktop saturates what lies beyond it.
      {"click 2147483647 -2147483648", MouseStep::kClick, 2147483647, -2147483647 - 1, 1},
  };
  for (const MouseCase& c : cases) {
    auto m = std::get<MouseCommand>(ParseOne(c.line).body);
    EXPECT_EQ(m.step, c.step) << c.line;
    EXPECT_EQ(m.x, c.x) << c.line;
    EXPECT_EQ(m.y, c.y) << c.line;
    EXPECT_EQ(m.button, c.button) << c.line;
  }
}

struct KeyCase {
  const char* name;
  // shift adds up the modifiers: 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Shift is 3. A
  // key_ascii of 0 means that the stroke produces no character.
  std::int16_t key_code, shift, key_ascii;
};

TEST(PlayScriptTest, KeyNamesGiveKeyCodeModifiersAndCharacter) {
  // A letter names the key and not the character, so A without Shift+ still gives 'a'. With Ctrl a
  // letter gives its control character, 3 for C as the third letter, and with Alt it gives none.
  // Tab carries no character either, although Enter, Escape and Backspace do.
  const KeyCase cases[] = {
      {"Tab", 0x09, 0, 0},       {"Shift+Tab", 0x09, 1, 0},
      {"Enter", 0x0D, 0, 13},    {"Escape", 0x1B, 0, 27},
      {"Space", 0x20, 0, 32},    {"Left", 0x25, 0, 0},
      {"PageDown", 0x22, 0, 0},  {"F1", 0x70, 0, 0},
      {"F12", 0x7B, 0, 0},       {"a", 'A', 0, 'a'},
      {"A", 'A', 0, 'a'},        {"Shift+a", 'A', 1, 'A'},
      {"Ctrl+c", 'C', 2, 3},     {"Alt+f", 'F', 4, 0},
      {"7", '7', 0, '7'},        {"Ctrl+Shift+Home", 0x24, 3, 0},
      {"Backspace", 0x08, 0, 8}, {"shift+tab", 0x09, 1, 0},
  };
  for (const KeyCase& c : cases) {
    // The stroke is copied out, since the command it comes from is a temporary that ends with this
    // statement.
    auto k = std::get<KeyCommand>(ParseOne(std::string("key ") + c.name).body).stroke;
    EXPECT_EQ(k.key_code, c.key_code) << c.name;
    EXPECT_EQ(k.shift, c.shift) << c.name;
    EXPECT_EQ(k.key_ascii, c.key_ascii) << c.name;
  }
}

TEST(PlayScriptTest, TypeTakesTheRestOfTheLineOrOneQuotedString) {
  struct Case {
    const char* line;
    const char* text;
  };
  // Without quotes the text loses the blanks around it and ends at a #. With quotes it is taken as
  // it stands, including outer blanks and #, and a doubled quote stands for one.
  const Case cases[] = {
      {"type hello world", "hello world"},
      {"type   Hi!  # a comment", "Hi!"},
      {"type \"  two \"\"quoted\"\" # not a comment \"", "  two \"quoted\" # not a comment "},
  };
  for (const Case& c : cases) {
    auto t = std::get<TypeCommand>(ParseOne(c.line).body);
    EXPECT_EQ(t.text, c.text) << c.line;
    // One stroke per byte is right because type accepts printable ASCII only, where a byte is a
    // character.
    ASSERT_EQ(t.strokes.size(), t.text.size()) << c.line;
  }
  // The blank at the end is dropped, so two strokes remain. A capital typed this way brings its
  // own Shift, unlike the key command, where Shift+ has to be written; the key code is that of the
  // capital in both cases.
  auto t = std::get<TypeCommand>(ParseOne("type aZ ").body);
  ASSERT_EQ(t.strokes.size(), 2u);
  EXPECT_EQ(t.strokes[0].key_code, 'A');
  EXPECT_EQ(t.strokes[0].shift, 0);
  EXPECT_EQ(t.strokes[0].key_ascii, 'a');
  EXPECT_EQ(t.strokes[1].key_code, 'Z');
  EXPECT_EQ(t.strokes[1].shift, 1);
  EXPECT_EQ(t.strokes[1].key_ascii, 'Z');
}

struct ValueCase {
  const char* literal;
  host::VarType type;
  // The text ToTrace gives for the value, with strings in quotes and inner quotes doubled.
  const char* trace;
};

TEST(PlayScriptTest, SetValuesAreTypedAsTheHostTypesLiterals) {
  // Whole numbers take the smallest type that holds them: 32768 is one too many for a 16-bit
  // Integer and becomes a Long, and -2147483649 is one below the Long range and becomes a Double.
  // A point or an exponent makes a Double even if the value is whole. Hex digits are a bit
  // pattern, so &HFFFF is -1 as an Integer, while a trailing & asks for a Long and gives 65535.
  // &H8000000F has the top bit of a Long set: 2147483663 - 4294967296 = -2147483633.
  const ValueCase cases[] = {
      {"1", host::VarType::kInteger, "1"},
      {"-32768", host::VarType::kInteger, "-32768"},
      {"32768", host::VarType::kLong, "32768"},
      {"70000", host::VarType::kLong, "70000"},
      {"-2147483649", host::VarType::kDouble, "-2147483649"},
      {"2.5", host::VarType::kDouble, "2.5"},
      {"1e3", host::VarType::kDouble, "1000"},
      {"&HFFFF", host::VarType::kInteger, "-1"},
      {"&HFFFF&", host::VarType::kLong, "65535"},
      {"&H8000000F", host::VarType::kLong, "-2147483633"},
      {"true", host::VarType::kBoolean, "True"},
      {"FALSE", host::VarType::kBoolean, "False"},
      {"\"a \"\"b\"\" c\"", host::VarType::kString, "\"a \"\"b\"\" c\""},
      {"\"\"", host::VarType::kString, "\"\""},
      {"nothing", host::VarType::kObject, "Nothing"},
  };
  for (const ValueCase& c : cases) {
    // No control is looked up while parsing, so Check1.Tag serves for values of every type.
    auto s = std::get<SetCommand>(ParseOne(std::string("set Check1.Tag ") + c.literal).body);
    EXPECT_EQ(s.value.Type(), c.type) << c.literal;
    EXPECT_EQ(s.value.ToTrace(), c.trace) << c.literal;
  }
}

TEST(PlayScriptTest, TargetsNameArrayElementsAndMemberChains) {
  struct Case {
    const char* line;
    const char* object;
    // Empty when the name has no parentheses, which keeps a plain control apart from element 0 of
    // an array.
    std::optional<int> index;
    // The names after the object in the order written; Font.Bold gives two, and the last is the
    // property itself.
    std::vector<std::string> members;
  };
  const Case cases[] = {
      {"get Check1.Value", "Check1", std::nullopt, {"Value"}},
      {"get Radio1(2).Caption", "Radio1", 2, {"Caption"}},
      {"get Label1.Font.Bold", "Label1", std::nullopt, {"Font", "Bold"}},
      {"get Form1.Caption", "Form1", std::nullopt, {"Caption"}},
  };
  for (const Case& c : cases) {
    auto g = std::get<GetCommand>(ParseOne(c.line).body);
    EXPECT_EQ(g.target.object.name, c.object) << c.line;
    EXPECT_EQ(g.target.object.index, c.index) << c.line;
    EXPECT_EQ(g.target.members, c.members) << c.line;
  }
  // Text puts the target back together as it was written, index and dots included.
  EXPECT_EQ(std::get<GetCommand>(ParseOne("get Radio1(2).Font.Size").body).target.Text(),
            "Radio1(2).Font.Size");
}

TEST(PlayScriptTest, AddWithAndWithoutContainer) {
  // The dot in the class name is part of the name and is not split like the dots of a target.
  auto a = std::get<AddCommand>(ParseOne("add Vitrelle.CleraCheck Check2 120 240 1800 300").body);
  EXPECT_EQ(a.class_name, "Vitrelle.CleraCheck");
  EXPECT_EQ(a.name, "Check2");
  EXPECT_FALSE(a.container);
  // Four different numbers, so that a swap of any two of left, top, width and height would show.
  EXPECT_EQ((std::vector<int>{a.left, a.top, a.width, a.height}),
            (std::vector<int>{120, 240, 1800, 300}));
  // The optional part stands between the name and the numbers, so its presence must not shift the
  // four values; the height is checked as the last of them.
  auto b = std::get<AddCommand>(ParseOne("add CheckBox Opt(3) in Frame1 1 2 3 4").body);
  EXPECT_EQ(b.index, 3);
  // Asserted, because reading the name through an empty optional would be undefined.
  ASSERT_TRUE(b.container);
  EXPECT_EQ(b.container->name, "Frame1");
  EXPECT_EQ(b.height, 4);
}

TEST(PlayScriptTest, OtherCommands) {
  EXPECT_EQ(std::get<WaitCommand>(ParseOne("wait 250").body).ms, 250);
  // The largest 64-bit value is still accepted; the table of bad lines below holds the next one
  // up.
  EXPECT_EQ(std::get<WaitCommand>(ParseOne("wait 9223372036854775807").body).ms,
            std::numeric_limits<std::int64_t>::max());
  EXPECT_TRUE(std::holds_alternative<ActivateCommand>(ParseOne("activate").body));
  EXPECT_TRUE(std::holds_alternative<DeactivateCommand>(ParseOne("deactivate").body));
  // A bare button word is lowered, so that YES and yes mean the same. A quoted answer is a caption
  // and keeps its case, which is why "OK" stays as it is.
  EXPECT_EQ(std::get<AnswerCommand>(ParseOne("answer YES").body).answer, "yes");
  EXPECT_EQ(std::get<AnswerCommand>(ParseOne("answer \"Save All\"").body).answer, "Save All");
  EXPECT_EQ(std::get<AnswerCommand>(ParseOne("answer \"OK\"").body).answer, "OK");
  EXPECT_EQ(std::get<AnswerCommand>(ParseOne("answer ok").body).snapshot, std::nullopt);
  // The caption keeps its & and its dots, the word snapshot may be in any case, and the file name
  // needs its quotes because of the blank.
  const auto shot =
      std::get<AnswerCommand>(ParseOne("answer \"&System Info...\" SNAPSHOT \"a b.png\"").body);
  EXPECT_EQ(shot.answer, "&System Info...");
  EXPECT_EQ(shot.snapshot, "a b.png");
  EXPECT_EQ(std::get<SnapshotCommand>(ParseOne("snapshot \"out/a b.png\"").body).path,
            "out/a b.png");
  EXPECT_EQ(std::get<SaveCommand>(ParseOne("save f.vform").body).path, "f.vform");
  auto call = std::get<CallCommand>(ParseOne("call Text1.Move 10 20").body);
  // In a call the last name of the chain is the method and the ones before it lead to the object
  // that has it.
  EXPECT_EQ(call.target.members.back(), "Move");
  ASSERT_EQ(call.args.size(), 2u);
  EXPECT_EQ(call.args[1].ToTrace(), "20");
}

TEST(PlayScriptTest, CommentsBlankLinesAndLineNumbers) {
  PlayScript script = PlayScript::Parse(
      "# a script\n\n  click 1 2   # press here\r\n\t\nset Text1.Text \"#1\"\nwait 5", "t.play");
  ASSERT_EQ(script.commands().size(), 3u);
  EXPECT_EQ(script.commands()[0].line, 3);
  // The stored text is the command without its indentation, comment and carriage return.
  EXPECT_EQ(script.commands()[0].text, "click 1 2");
  EXPECT_EQ(script.commands()[1].line, 5);
  // A # inside quotes does not start a comment, so both the text and the value keep it.
  EXPECT_EQ(script.commands()[1].text, "set Text1.Text \"#1\"");
  EXPECT_EQ(std::get<SetCommand>(script.commands()[1].body).value.ToString(), "#1");
  EXPECT_EQ(script.commands()[2].line, 6);
}

// --- bad lines ----------------------------------------------------------------

struct BadCase {
  const char* line;
  const char* message;  // after "t.play:1: "
};

TEST(PlayScriptTest, BadLinesSayWhatWasExpected) {
  // A value of the wrong form gets "expected ...", while a well-formed number beyond its range
  // gets "out of range". For wait the sign is looked at first, so a negative number of any size
  // gets the first message. 1e-400 is too small for a Double and is refused instead of becoming 0.
  // An é in valid UTF-8 passes the text check but cannot be typed, and the message names its first
  // byte. A PNG name needs the dot, so png alone is refused.
  const BadCase cases[] = {
      {"clik 1 2",
       "unknown command 'clik' (expected activate, deactivate, wait, click, dblclick, "
       "press, move, release, key, type, set, get, call, add, answer, snapshot or save)"},
      {"click 1", "click: expected X Y [left|right|middle]"},
      {"click a 2", "expected an integer for X, got 'a'"},
      {"click 1 2.5", "expected an integer for Y, got '2.5'"},
      {"click 1 2 up", "expected a button (left, right or middle), got 'up'"},
      {"dblclick 1 2 left", "dblclick: expected X Y"},
      {"move 1 2 left", "move: expected X Y"},
      {"wait", "wait: expected MS"},
      {"wait -5", "expected a number of milliseconds (0 or more), got '-5'"},
      {"activate now", "activate: expected no arguments"},
      {"key Tabb",
       "expected a key name (Tab, Left, Right, Up, Down, PageUp, PageDown, Home, End, "
       "Space, Enter, Escape, Backspace, Delete, Insert, F1..F24, a letter or digit, "
       "with Shift+, Ctrl+, Alt+), got 'Tabb'"},
      {"key F25",
       "expected a key name (Tab, Left, Right, Up, Down, PageUp, PageDown, Home, End, "
       "Space, Enter, Escape, Backspace, Delete, Insert, F1..F24, a letter or digit, "
       "with Shift+, Ctrl+, Alt+), got 'F25'"},
      {"type", "type: expected the text to type"},
      {"type \"abc", "unterminated string (expected a closing \")"},
      {"type \"abc\" d", "type: expected nothing after the string"},
      {"type \"abc\"d", "expected a blank after the closing quote"},
      {"type caf\xC3\xA9", "type: cannot type the character 0xC3 (printable ASCII only)"},
      {"set Check1.Value", "set: expected NAME.PROPERTY VALUE"},
      {"set Check1 1", "expected NAME.PROPERTY, got 'Check1'"},
      {"set Check1..Value 1", "expected NAME.PROPERTY, got 'Check1..Value'"},
      {"set 1Check.Value 1", "expected NAME.PROPERTY, got '1Check.Value'"},
      {"set Radio1(x).Value 1", "expected NAME.PROPERTY, got 'Radio1(x).Value'"},
      {"set Check1.Value yes",
       "expected a value (an integer, a number, true, false, a quoted string or nothing), got "
       "'yes'"},
      {"set Check1.Caption \"a\"b", "expected a blank after the closing quote"},
      {"get Check1.Value 1", "get: expected NAME.PROPERTY"},
      {"call Check1", "expected NAME.METHOD, got 'Check1'"},
      {"add CheckBox Check2 1 2 3",
       "add: expected CLASS NAME [in CONTAINER] LEFT TOP WIDTH HEIGHT"},
      {"add CheckBox Check2 on Frame1 1 2 3 4",
       "add: expected 'in' before the container, got 'on'"},
      {"add CheckBox Check2 1 2 3 x", "expected an integer for HEIGHT, got 'x'"},
      {"add CheckBox 2Check 1 2 3 4",
       "expected a control name (Name or Name(Index)), got '2Check'"},
      {"answer",
       "answer: expected ok, cancel, yes, no, abort, retry, ignore or a button caption, then "
       "optionally snapshot FILE.png"},
      {"answer ok shot a.png", "answer: expected snapshot FILE.png after the button, got 'shot'"},
      {"answer ok snapshot", "answer ... snapshot: expected a file name"},
      {"answer ok snapshot a b.png",
       "answer: expected ok, cancel, yes, no, abort, retry, ignore or a button caption, then "
       "optionally snapshot FILE.png"},
      {"answer ok snapshot a.jpg",
       "answer ... snapshot: expected a file name ending in .png, got 'a.jpg'"},
      {"snapshot", "snapshot: expected a file name"},
      {"snapshot out/a b.png", "snapshot: expected a file name"},
      {"save a b", "save: expected a file name"},
      {"snapshot shot.jpg", "snapshot: expected a file name ending in .png, got 'shot.jpg'"},
      {"snapshot png", "snapshot: expected a file name ending in .png, got 'png'"},
      // Numbers that their kind cannot hold are refused, not changed.
      {"set Check1.Value 1e999",
       "number out of the range of a Double (magnitude about 4.9E-324 to 1.8E308, or 0), got "
       "'1e999'"},
      {"set Check1.Value -1e999",
       "number out of the range of a Double (magnitude about 4.9E-324 to 1.8E308, or 0), got "
       "'-1e999'"},
      {"call Check1.Move 1e-400",
       "number out of the range of a Double (magnitude about 4.9E-324 to 1.8E308, or 0), got "
       "'1e-400'"},
      {"click 2147483648 0", "X out of range (-2147483648 to 2147483647), got '2147483648'"},
      {"press 0 -2147483649", "Y out of range (-2147483648 to 2147483647), got '-2147483649'"},
      {"add CheckBox Check2 1 2 3 99999999999",
       "HEIGHT out of range (-2147483648 to 2147483647), got '99999999999'"},
      {"wait 9223372036854775808",
       "milliseconds out of range (0 to 9223372036854775807), got '9223372036854775808'"},
      {"wait -9223372036854775809",
       "expected a number of milliseconds (0 or more), got '-9223372036854775809'"},
      // Text that is not UTF-8 never enters, not even in a comment.
      {"set Check1.Caption \"caf\xE9\"", "not valid UTF-8 (byte 0xE9 at column 24)"},
      {"click 1 2  # caf\xC3", "not valid UTF-8 (byte 0xC3 at column 17)"},
  };
  for (const BadCase& c : cases) {
    try {
      PlayScript::Parse(c.line, "t.play");
      // Records the failure without leaving the test, so the remaining rows are still checked.
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      // One bad line must give one message, even where several things are wrong with it; the
      // assertion also guards the index below.
      ASSERT_EQ(e.messages().size(), 1u) << c.line;
      EXPECT_EQ(e.messages()[0], std::string("t.play:1: ") + c.message) << c.line;
    }
  }
}

TEST(PlayScriptTest, EveryBadLineIsReportedWithItsNumber) {
  const char* text =
      "click 1 2\n"
      "wait soon\n"
      "# fine\n"
      "get Check1.Value\n"
      "bogus\n"
      "type \"unterminated\n";
  try {
    PlayScript::Parse(text, "s.play");
    FAIL() << "accepted a script with bad lines";
  } catch (const ScriptError& e) {
    // The messages come in the order of the lines and bear the script name passed to Parse.
    EXPECT_EQ(e.messages(),
              (std::vector<std::string>{
                  "s.play:2: expected a number of milliseconds (0 or more), got 'soon'",
                  "s.play:5: unknown command 'bogus' (expected activate, deactivate, "
                  "wait, click, dblclick, press, move, release, key, type, set, get, "
                  "call, add, answer, snapshot or save)",
                  "s.play:6: unterminated string (expected a closing \")",
              }));
  }
}

TEST(PlayScriptTest, LongValuesAreCutInMessages) {
  const std::string value(10'000, 'k');
  try {
    PlayScript::Parse("set Check1.Value " + value, "t.play");
    FAIL() << "accepted a bad value";
  } catch (const ScriptError& e) {
    // The message keeps the first 80 characters of the value and then gives its full length, so a
    // huge line cannot flood the error output.
    EXPECT_EQ(e.messages(),
              std::vector<std::string>{
                  "t.play:1: expected a value (an integer, a number, true, false, a quoted "
                  "string or nothing), got '" +
                  std::string(80, 'k') + "... (10000 bytes)'"});
  }
}

TEST(PlayScriptTest, AnUnreadableScriptIsNamed) {
  try {
    // Called without limits, so the default ones apply. The message is the bare path and reason;
    // the "vitrelle: " in front of it is added by the command line.
    PlayScript::ReadFile("/nonexistent/dir/x.play");
    FAIL() << "read a missing file";
  } catch (const ScriptError&) {
    // This handler has to come first: handlers are tried in order, and the one for
    // std::runtime_error would also take a ScriptError if that derives from it.
    FAIL() << "a file that cannot be read is not a script with bad lines";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/dir/x.play: cannot open the script");
  }
}

}  // namespace
}  // namespace vitrelle::app
