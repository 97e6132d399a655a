// A play script: the commands that drive a form headless, one a line.
//
// Grammar (one command a line; '#' outside a quoted string starts a comment;
// blank lines are ignored; words are separated by blanks):
//
//   activate | deactivate
//   wait MS
//   click X Y [left|right|middle]      dblclick X Y
//   press X Y [BUTTON]   move X Y   release X Y [BUTTON]
//   key NAME             NAME = [Shift+|Ctrl+|Alt+]... KEY
//   type TEXT            the rest of the line, or one quoted string
//   set TARGET VALUE     get TARGET     call TARGET [VALUE...]
//   add CLASS NAME [in OBJECT] LEFT TOP WIDTH HEIGHT
//   answer BUTTON [snapshot FILE]
//                        BUTTON: ok | cancel | yes | no | abort | retry | ignore |
//                        a caption; with snapshot, the modal window it answers is
//                        written to FILE (a PNG, frame included) once it is shown,
//                        just before it is answered
//   snapshot FILE        save FILE
//
// TARGET is OBJECT.MEMBER[.MEMBER...]; OBJECT is a name or Name(Index).
// VALUE is an integer, a number, true/false, "a quoted string" (a quote
// inside is doubled) or nothing. Coordinates are pixels in the form's client
// area; sizes of `add` are twips.
//
// Parsing checks the whole script before anything runs: every bad line is
// reported as "FILE:LINE: what was expected there", values quoted in it cut
// when long. A line must be valid UTF-8. Numbers must fit what they are read
// into: coordinates, sizes and indexes a 32-bit integer, milliseconds a 64-bit
// one, a VALUE a Double (an integer VALUE is an Integer or a Long when it
// fits one); a number outside is refused as out of range rather than changed.
// A snapshot is written as PNG, so its file name must end in .png (that of
// `answer ... snapshot` too).
//
// ReadFile reads only a regular file, and at most InputLimits::script_bytes
// of it; a directory, a device or a larger file is refused before its text is
// read.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/runtime/InputLimits.h"
#include "host/runtime/Variant.h"

namespace vitrelle::app {

// A named object of the form: "Check1", or "Radio1(2)" in a control array.
struct ObjectName {
  std::string name;
  std::optional<int> index;
  std::string Text() const;
};

// OBJECT.MEMBER.MEMBER...: members after the first are read from the object
// the previous one returned (Check1.Font.Bold).
struct MemberPath {
  ObjectName object;
  std::vector<std::string> members;
  std::string Text() const;
};

enum class MouseStep { kClick, kDblClick, kPress, kMove, kRelease };

struct ActivateCommand {};
struct DeactivateCommand {};
struct WaitCommand {
  std::int64_t ms = 0;
};
struct MouseCommand {
  MouseStep step = MouseStep::kClick;
  int x = 0;
  int y = 0;
  std::int16_t button = 1;  // the host's button mask: 1 left, 2 right, 4 middle
};
// A key as the keyboard sends it: the virtual key, the modifiers held, and
// the character it types (0 for a key that types none).
struct KeyStroke {
  std::int16_t key_code = 0;
  std::int16_t shift = 0;  // the host's shift mask: 1 Shift, 2 Ctrl, 4 Alt
  std::int16_t key_ascii = 0;
};
struct KeyCommand {
  KeyStroke stroke;
};
struct TypeCommand {
  std::string text;
  std::vector<KeyStroke> strokes;  // one a character
};
struct SetCommand {
  MemberPath target;
  host::Variant value;
};
struct GetCommand {
  MemberPath target;
};
struct CallCommand {
  MemberPath target;
  std::vector<host::Variant> args;
};
struct AddCommand {
  std::string class_name;
  std::string name;
  std::optional<int> index;  // add Check1(3) adds an element to a control array
  std::optional<ObjectName> container;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
struct AnswerCommand {
  std::string answer;  // lower case for the standard buttons, else the caption as written
  std::optional<std::string> snapshot;  // the PNG of the modal window, before it is answered
};
struct SnapshotCommand {
  std::string path;
};
struct SaveCommand {
  std::string path;
};

using CommandBody = std::variant<ActivateCommand, DeactivateCommand, WaitCommand, MouseCommand,
                                 KeyCommand, TypeCommand, SetCommand, GetCommand, CallCommand,
                                 AddCommand, AnswerCommand, SnapshotCommand, SaveCommand>;

struct ScriptCommand {
  int line = 0;
  std::string place;  // "FILE:LINE", as messages name the line
  std::string text;   // the command as written, comment and outer blanks removed
  CommandBody body;
};

// Every bad line of a script: one message a line, "FILE:LINE: ...".
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(std::vector<std::string> messages);
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
};

class PlayScript {
 public:
  // Throws ScriptError naming every bad line.
  static PlayScript Parse(std::string_view text, std::string_view file_name);
  // As Parse; std::runtime_error when the file cannot be read, is not a
  // regular file or is larger than limits.script_bytes.
  static PlayScript ReadFile(const std::string& path, const host::InputLimits& limits = {});

  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  std::vector<ScriptCommand> commands_;
};

// The key a name stands for ("Shift+Tab", "F5", "a"); nullopt for an unknown name.
std::optional<KeyStroke> KeyFromName(std::string_view name);
// The keystroke that types an ASCII character; nullopt outside 32..126.
std::optional<KeyStroke> KeyForCharacter(char c);

}  // namespace vitrelle::app
