/*
 * Turns play-script text into a list of typed commands, each with its line number, place and
 * source text. ReadFile loads the file within the size limit and hands it to Parse, which takes
 * one line at a time: it checks the UTF-8, strips the comment, trims, and lets ParseCommand split
 * the line into tokens and build the command. The helpers report a bad line by throwing LineError;
 * Parse catches it, adds the place and goes on, so one ScriptError lists the bad lines together. A
 * script is returned when no line failed, and PlayRunner relies on the checks made here.
 */
#include "app/PlayScript.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/HeadlessOptions.h"
#include "app/Keys.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/MessageText.h"

namespace vitrelle::app {
namespace {

// What is wrong with the line being parsed; becomes "FILE:LINE: message".
struct LineError {
  // Carries no file or line, because the helpers that throw it do not know them; Parse puts the
  // place in front.
  std::string message;
};

// The quoted flag survives the removal of the quotes, so that "5" stays a string where 5 is an
// integer, and "true" in quotes is text rather than a Boolean.
struct Token {
  std::string text;
  bool quoted = false;
};

// A value from the script as a message quotes it: in single quotes, cut when long.
std::string Quoted(std::string_view text) { return "'" + host::Abbreviate(text) + "'"; }

// Removes a comment: '#' outside a quoted string. Quotes inside a string are
// doubled, which toggles the state twice and so keeps it.
std::string_view StripComment(std::string_view line) {
  // In set A.Text "x#1" # note, the first # is inside the string and stays, and the second ends
  // the line. If a string is never closed, a later # stays too, and ReadQuoted then reports the
  // missing quote. The raw text of a type command passes through here as well, so a # to be typed
  // needs quotes.
  bool in_string = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') in_string = !in_string;
    if (line[i] == '#' && !in_string) return line.substr(0, i);
  }
  return line;
}

// Also removes the carriage return left at the end of a line with CRLF endings. The casts are
// needed because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Reads a quoted string starting at s[*pos] == '"'; leaves *pos after it.
std::string ReadQuoted(std::string_view s, std::size_t* pos) {
  std::string out;
  std::size_t i = *pos + 1;
  for (;;) {
    if (i >= s.size()) throw LineError{"unterminated string (expected a closing \")"};
    // A doubled quote gives one quote and the string goes on: "a""b" reads as a"b. So "abc"" has
    // no closing quote, as its last two characters are taken as a pair.
    if (s[i] == '"') {
      if (i + 1 < s.size() && s[i + 1] == '"') {
        out += '"';
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    out += s[i++];
  }
  // Refuses "a"b, which would otherwise split into two tokens with no blank between them.
  if (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) {
    throw LineError{"expected a blank after the closing quote"};
  }
  *pos = i;
  return out;
}

// A quote opens a string only at the start of a token; within a bare word it is an ordinary
// character. The result is empty only for a blank line, which Parse has already dropped.
std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    if (s[i] == '"') {
      tokens.push_back({ReadQuoted(s, &i), true});
      continue;
    }
    std::size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    tokens.push_back({std::string(s.substr(start, i - start)), false});
  }
  return tokens;
}

bool IsIdentifier(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return true;
}

// A number read whole from s: the value, or why there is none.
template <typename T>
struct Parsed {
  std::optional<T> value;
  bool out_of_range = false;  // a well-formed number that T cannot hold
};

template <typename T>
Parsed<T> ParseNumber(std::string_view s) {
  // from_chars stops at the first character it cannot use, so the end is compared before the error
  // code: 12x and 99999999999x are both malformed, while 99999999999 read as an int is out of
  // range. A leading plus sign or blank is not accepted.
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (end != s.data() + s.size() || s.empty()) return {};
  if (ec == std::errc::result_out_of_range) return {std::nullopt, true};
  if (ec != std::errc()) return {};
  return {v, false};
}

// For callers that treat a malformed number and one out of range alike.
template <typename T>
std::optional<T> ToInteger(std::string_view s) {
  return ParseNumber<T>(s).value;
}

// A quoted number is refused like any other text. The two messages tell a number too big for an
// int from something that is no number.
int IntegerArg(const Token& t, std::string_view what) {
  Parsed<int> n = t.quoted ? Parsed<int>{} : ParseNumber<int>(t.text);
  if (n.out_of_range) {
    throw LineError{fmt::format("{} out of range ({} to {}), got {}", what,
                                std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                Quoted(t.text))};
  }
  if (!n.value)
    throw LineError{fmt::format("expected an integer for {}, got {}", what, Quoted(t.text))};
  return *n.value;
}

// Name or Name(Index).
std::optional<ObjectName> ParseObjectName(std::string_view s) {
  ObjectName out;
  std::size_t open = s.find('(');
  if (open == std::string_view::npos) {
    if (!IsIdentifier(s)) return std::nullopt;
    out.name = std::string(s);
    return out;
  }
  // With an opening parenthesis found and a closing one at the end, the size is at least open + 2,
  // so the subtraction in the next line cannot wrap. For Command1(2), open is 8 and the size 11,
  // which leaves one character, 2. Empty parentheses and negative indices are refused.
  if (s.back() != ')' || !IsIdentifier(s.substr(0, open))) return std::nullopt;
  std::optional<int> index = ToInteger<int>(s.substr(open + 1, s.size() - open - 2));
  if (!index || *index < 0) return std::nullopt;
  out.name = std::string(s.substr(0, open));
  out.index = index;
  return out;
}

ObjectName ObjectArg(const Token& t, std::string_view what) {
  std::optional<ObjectName> name = t.quoted ? std::nullopt : ParseObjectName(t.text);
  if (!name) {
    throw LineError{fmt::format("expected {} (Name or Name(Index)), got {}", what, Quoted(t.text))};
  }
  return *name;
}

// Splits at the first dot into the object and its member chain: Text1(0).Font.Size gives the
// object Text1(0) and the members Font and Size. On success there is at least one member, which
// PlayRunner needs, since it calls back() on the list without checking.
MemberPath TargetArg(const Token& t, std::string_view expected) {
  std::string_view s = t.text;
  std::size_t dot = s.find('.');
  std::optional<ObjectName> object;
  if (!t.quoted && dot != std::string_view::npos) object = ParseObjectName(s.substr(0, dot));
  MemberPath path;
  bool ok = object.has_value();
  if (ok) {
    path.object = *object;
    std::string_view rest = s.substr(dot + 1);
    for (;;) {
      std::size_t next = rest.find('.');
      std::string_view member = rest.substr(0, next);
      // Also catches a trailing dot or two dots in a row, since the piece between them is empty.
      if (!IsIdentifier(member)) {
        ok = false;
        break;
      }
      path.members.emplace_back(member);
      if (next == std::string_view::npos) break;
      rest = rest.substr(next + 1);
    }
  }
  if (!ok) throw LineError{fmt::format("expected {}, got {}", expected, Quoted(t.text))};
  return path;
}

// &H hex literals keep their bits: up to four digits an Integer, up to eight a
// Long; a trailing '&' makes a Long of any length.
std::optional<host::Variant> ParseHex(std::string_view s) {
  if (s.size() < 3 || s[0] != '&' || (s[1] != 'H' && s[1] != 'h')) return std::nullopt;
  std::string_view digits = s.substr(2);
  bool force_long = !digits.empty() && digits.back() == '&';
  if (force_long) digits.remove_suffix(1);
  // Eight digits are the most that fit the 32-bit value read below. Longer input is reported by
  // ValueArg as not a value.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  // The count of digits decides the type, not the value: &HFFFF is the Integer -1, while &HFFFF&
  // and &H0FFFF are the Long 65535.
  if (digits.size() <= 4 && !force_long) {
    return host::Variant::Integer(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
  }
  return host::Variant::Long(static_cast<std::int32_t>(v));
}

// Accepts an optional sign, digits with at most one dot, and an optional exponent that must have
// digits: 1., .5 and 2e-3 pass, while a lone dot and 1e do not. It keeps words such as inf and
// nan, which from_chars would read as a double, from becoming numbers.
bool LooksDecimal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool digits = false, dot = false;
  for (; i < s.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      digits = true;
    } else if (s[i] == '.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t exp_start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == exp_start) return false;
  }
  return i == s.size();
}

host::Variant ValueArg(const Token& t) {
  // Tested first, so that quoted text is never read as a keyword or a number.
  if (t.quoted) return host::Variant::String(t.text);
  const std::string& s = t.text;
  if (host::NameEquals(s, "true")) return host::Variant::Boolean(true);
  if (host::NameEquals(s, "false")) return host::Variant::Boolean(false);
  if (host::NameEquals(s, "nothing")) return host::Variant::Nothing();
  if (std::optional<host::Variant> hex = ParseHex(s)) return *hex;
  std::string_view digits = s;
  // from_chars takes no plus sign, so it is dropped before the number is read.
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  // Takes the smallest type that holds the integer: 32767 is an Integer, 32768 a Long and
  // 3000000000 a Double. One too long for 64 bits fails here and is read as a Double further down,
  // and 5.0 goes the same way because of its dot.
  if (std::optional<std::int64_t> n = ToInteger<std::int64_t>(digits)) {
    if (*n >= std::numeric_limits<std::int16_t>::min() &&
        *n <= std::numeric_limits<std::int16_t>::max()) {
      return host::Variant::Integer(static_cast<std::int16_t>(*n));
    }
    if (*n >= std::numeric_limits<std::int32_t>::min() &&
        *n <= std::numeric_limits<std::int32_t>::max()) {
      return host::Variant::Long(static_cast<std::int32_t>(*n));
    }
    return host::Variant::Double(static_cast<double>(*n));
  }
  if (LooksDecimal(s)) {
    Parsed<double> d = ParseNumber<double>(digits);
    if (d.value) return host::Variant::Double(*d.value);
    // The text has the form of a number, so what failed is its size: 1e999 is too large and 1e-999
    // too small.
    throw LineError{fmt::format(
        "number out of the range of a Double (magnitude about 4.9E-324 to 1.8E308, or 0), got {}",
        Quoted(s))};
  }
  throw LineError{fmt::format(
      "expected a value (an integer, a number, true, false, a quoted string or nothing), got {}",
      Quoted(s))};
}

void ExpectCount(const std::vector<Token>& t, std::size_t min, std::size_t max,
                 std::string_view usage) {
  // The first token is the command word and is not counted, so t must not be empty.
  std::size_t args = t.size() - 1;
  if (args < min || args > max) {
    throw LineError{fmt::format("{}: expected {}", t[0].text, usage)};
  }
}

std::int16_t ButtonArg(const Token& t) {
  if (host::NameEquals(t.text, "left")) return host::kLeftButton;
  if (host::NameEquals(t.text, "right")) return host::kRightButton;
  if (host::NameEquals(t.text, "middle")) return host::kMiddleButton;
  throw LineError{fmt::format("expected a button (left, right or middle), got {}", Quoted(t.text))};
}

CommandBody ParseMouse(const std::vector<Token>& t, MouseStep step) {
  MouseCommand m;
  m.step = step;
  // dblclick takes no button and uses the left one. A move gets 0 here, and PlayRunner posts the
  // buttons held down instead.
  bool takes_button =
      step == MouseStep::kClick || step == MouseStep::kPress || step == MouseStep::kRelease;
  ExpectCount(t, 2, takes_button ? 3 : 2, takes_button ? "X Y [left|right|middle]" : "X Y");
  m.x = IntegerArg(t[1], "X");
  m.y = IntegerArg(t[2], "Y");
  m.button = step == MouseStep::kMove ? 0 : host::kLeftButton;
  // A fourth token can be present only for the steps that take a button, since ExpectCount has
  // refused it for the others.
  if (t.size() == 4) m.button = ButtonArg(t[3]);
  return m;
}

CommandBody ParseType(std::string_view line) {
  // Skips the four letters of the command word, which ParseCommand has already matched. Bare text
  // keeps its inner blanks as written but loses those at its ends, so text that starts or ends
  // with a blank has to be quoted.
  std::string_view rest = Trim(line.substr(4));
  TypeCommand cmd;
  if (!rest.empty() && rest[0] == '"') {
    std::size_t pos = 0;
    cmd.text = ReadQuoted(rest, &pos);
    if (!Trim(rest.substr(pos)).empty()) throw LineError{"type: expected nothing after the string"};
  } else {
    cmd.text = std::string(rest);
  }
  if (cmd.text.empty()) throw LineError{"type: expected the text to type"};
  for (char c : cmd.text) {
    // Each character is turned into its key stroke now, so one that cannot be typed is reported
    // before the form is loaded.
    std::optional<KeyStroke> k = KeyForCharacter(c);
    if (!k) {
      throw LineError{fmt::format("type: cannot type the character 0x{:02X} (printable ASCII only)",
                                  static_cast<unsigned char>(c))};
    }
    cmd.strokes.push_back(*k);
  }
  return cmd;
}

CommandBody ParseAdd(const std::vector<Token>& t) {
  constexpr std::string_view kUsage = "CLASS NAME [in CONTAINER] LEFT TOP WIDTH HEIGHT";
  // The count includes the command word: six arguments without a container, eight with in
  // CONTAINER. Any other count is refused, so the fixed indices below stay within the list.
  if (t.size() != 7 && t.size() != 9) throw LineError{fmt::format("add: expected {}", kUsage)};
  AddCommand a;
  a.class_name = t[1].text;
  if (t[1].quoted || a.class_name.empty()) {
    throw LineError{fmt::format("expected a class name, got {}", Quoted(t[1].text))};
  }
  ObjectName name = ObjectArg(t[2], "a control name");
  a.name = name.name;
  a.index = name.index;
  std::size_t at = 3;
  if (t.size() == 9) {
    if (!host::NameEquals(t[3].text, "in")) {
      throw LineError{
          fmt::format("add: expected 'in' before the container, got {}", Quoted(t[3].text))};
    }
    a.container = ObjectArg(t[4], "a container name");
    // The two extra words move the position from the fourth token to the sixth.
    at = 5;
  }
  a.left = IntegerArg(t[at], "LEFT");
  a.top = IntegerArg(t[at + 1], "TOP");
  a.width = IntegerArg(t[at + 2], "WIDTH");
  a.height = IntegerArg(t[at + 3], "HEIGHT");
  return a;
}

// The extension is checked while parsing, so a wrong one stops the script before any command runs.
// Quotes are allowed, as a path may contain blanks.
std::string PngArg(const Token& t, std::string_view command) {
  if (!HasPngExtension(t.text)) {
    throw LineError{
        fmt::format("{}: expected a file name ending in .png, got {}", command, Quoted(t.text))};
  }
  return t.text;
}

CommandBody ParseAnswer(const std::vector<Token>& t) {
  ExpectCount(t, 1, 3,
              "ok, cancel, yes, no, abort, retry, ignore or a button caption, then optionally "
              "snapshot FILE.png");
  AnswerCommand a;
  a.answer = t[1].text;
  // An unquoted standard answer is brought to lower case, so OK and Ok both become ok. A quoted
  // one is kept as written, and a caption with blanks has to be quoted to be one token.
  for (std::string_view word : {"ok", "cancel", "yes", "no", "abort", "retry", "ignore"}) {
    if (!t[1].quoted && host::NameEquals(a.answer, word)) a.answer = std::string(word);
  }
  if (t.size() > 2) {
    if (t[2].quoted || !host::NameEquals(t[2].text, "snapshot")) {
      throw LineError{fmt::format("answer: expected snapshot FILE.png after the button, got {}",
                                  Quoted(t[2].text))};
    }
    // Three tokens pass the count above but leave snapshot without its file name.
    if (t.size() != 4) throw LineError{"answer ... snapshot: expected a file name"};
    a.snapshot = PngArg(t[3], "answer ... snapshot");
  }
  return a;
}

CommandBody ParseCommand(std::string_view line) {
  // type takes its text raw, so it is told apart before the line is split.
  std::string_view first = line.substr(0, line.find_first_of(" \t"));
  if (host::NameEquals(first, "type")) return ParseType(line);
  std::vector<Token> t = Tokenize(line);
  // Safe to index, because Parse passes only trimmed lines that are not empty.
  const Token& word = t[0];
  // A command word in quotes matches nothing and ends up as an unknown command.
  auto is = [&](std::string_view w) { return !word.quoted && host::NameEquals(word.text, w); };
  if (is("activate") || is("deactivate")) {
    ExpectCount(t, 0, 0, "no arguments");
    if (is("activate")) return ActivateCommand{};
    return DeactivateCommand{};
  }
  if (is("wait")) {
    ExpectCount(t, 1, 1, "MS");
    Parsed<std::int64_t> ms =
        t[1].quoted ? Parsed<std::int64_t>{} : ParseNumber<std::int64_t>(t[1].text);
    // A negative number too long for 64 bits skips this message and gets the next one, which asks
    // for 0 or more.
    if (ms.out_of_range && t[1].text[0] != '-') {
      throw LineError{fmt::format("milliseconds out of range (0 to {}), got {}",
                                  std::numeric_limits<std::int64_t>::max(), Quoted(t[1].text))};
    }
    if (!ms.value || *ms.value < 0) {
      throw LineError{
          fmt::format("expected a number of milliseconds (0 or more), got {}", Quoted(t[1].text))};
    }
    return WaitCommand{*ms.value};
  }
  if (is("click")) return ParseMouse(t, MouseStep::kClick);
  if (is("dblclick")) return ParseMouse(t, MouseStep::kDblClick);
  if (is("press")) return ParseMouse(t, MouseStep::kPress);
  if (is("move")) return ParseMouse(t, MouseStep::kMove);
  if (is("release")) return ParseMouse(t, MouseStep::kRelease);
  if (is("key")) {
    ExpectCount(t, 1, 1, "a key name (Tab, Shift+Tab, Enter, F1, a, ...)");
    std::optional<KeyStroke> k = KeyFromName(t[1].text);
    if (!k) {
      throw LineError{fmt::format(
          "expected a key name (Tab, Left, Right, Up, Down, PageUp, PageDown, Home, End, Space, "
          "Enter, Escape, Backspace, Delete, Insert, F1..F24, a letter or digit, with Shift+, "
          "Ctrl+, Alt+), got {}",
          Quoted(t[1].text))};
    }
    return KeyCommand{*k};
  }
  if (is("set")) {
    ExpectCount(t, 2, 2, "NAME.PROPERTY VALUE");
    // Braces evaluate from left to right, so when both arguments are bad the target is the one
    // reported.
    return SetCommand{TargetArg(t[1], "NAME.PROPERTY"), ValueArg(t[2])};
  }
  if (is("get")) {
    ExpectCount(t, 1, 1, "NAME.PROPERTY");
    return GetCommand{TargetArg(t[1], "NAME.PROPERTY")};
  }
  if (is("call")) {
    // The upper limit is the largest size_t, which means any number of arguments.
    ExpectCount(t, 1, std::numeric_limits<std::size_t>::max(), "NAME.METHOD [VALUE...]");
    CallCommand c{TargetArg(t[1], "NAME.METHOD"), {}};
    for (std::size_t i = 2; i < t.size(); ++i) c.args.push_back(ValueArg(t[i]));
    return c;
  }
  if (is("add")) return ParseAdd(t);
  if (is("answer")) return ParseAnswer(t);
  if (is("snapshot") || is("save")) {
    ExpectCount(t, 1, 1, "a file name");
    // Only snapshot needs a .png name; save takes any file name.
    if (is("save")) return SaveCommand{t[1].text};
    return SnapshotCommand{PngArg(t[1], "snapshot")};
  }
  throw LineError{fmt::format(
      "unknown command '{}' (expected activate, deactivate, wait, click, dblclick, press, move, "
      "release, key, type, set, get, call, add, answer, snapshot or save)",
      host::Abbreviate(word.text))};
}

}  // namespace

// Writes the name back in the form the parser accepts, Name or Name(Index), for messages and the
// trace.
std::string ObjectName::Text() const { return index ? fmt::format("{}({})", name, *index) : name; }

std::string MemberPath::Text() const {
  std::string out = object.Text();
  for (const std::string& m : members) out += "." + m;
  return out;
}

// The base class is built before the members, so the first message is copied for what() before the
// list is moved away.
ScriptError::ScriptError(std::vector<std::string> messages)
    : std::runtime_error(messages.empty() ? std::string("bad script") : messages.front()),
      messages_(std::move(messages)) {}

PlayScript PlayScript::Parse(std::string_view text, std::string_view file_name) {
  PlayScript script;
  std::vector<std::string> errors;
  int line_number = 0;
  std::size_t start = 0;
  // The equality lets an empty text, or the end of a text after its last newline, count as one
  // more blank line, which adds no command.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    std::string place = fmt::format("{}:{}", file_name, line_number);
    // Checks the whole line, comment included. The column counts bytes from 1: four valid bytes
    // before the bad one give column 5.
    if (std::size_t valid = host::ValidUtf8Prefix(raw); valid < raw.size()) {
      errors.push_back(fmt::format("{}: not valid UTF-8 (byte 0x{:02X} at column {})", place,
                                   static_cast<unsigned char>(raw[valid]), valid + 1));
    } else if (std::string_view line = Trim(StripComment(raw)); !line.empty()) {
      try {
        // ParseCommand may throw before push_back is entered, so a bad line adds nothing. The
        // stored text is the line without its comment and outer blanks.
        script.commands_.push_back({line_number, place, std::string(line), ParseCommand(line)});
      } catch (const LineError& e) {
        errors.push_back(fmt::format("{}: {}", place, e.message));
      }
    }
    if (end == text.size()) break;
  }
  if (!errors.empty()) throw ScriptError(std::move(errors));
  return script;
}

PlayScript PlayScript::ReadFile(const std::string& path, const host::InputLimits& limits) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // The error_code form does not throw, so a missing path and one that cannot be examined give the
  // same message.
  if (ec || !fs::exists(status)) {
    throw std::runtime_error(fmt::format("{}: cannot open the script", path));
  }
  if (!fs::is_regular_file(status)) {
    throw std::runtime_error(fmt::format("{}: not a regular file (a script is a text file)", path));
  }
  auto too_large = [&] {
    return std::runtime_error(
        fmt::format("{}: the script is larger than {} bytes (the script_bytes limit)", path,
                    limits.script_bytes));
  };
  // Turns away a file known to be too large without reading it. If the size cannot be had, the
  // loop below still enforces the limit.
  if (const std::uintmax_t size = fs::file_size(path, ec); !ec && size > limits.script_bytes) {
    throw too_large();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("{}: cannot open the script", path));
  // Read up to one byte past the limit: a file that grew since, or whose size
  // the file system does not tell, is bounded all the same.
  std::string text;
  char chunk[1 << 16];
  while (in && text.size() <= limits.script_bytes) {
    // The loop condition keeps text.size() within the limit, so this cannot wrap. With a limit of
    // 10 and nothing read, room is 10 and 11 bytes are asked for; getting all 11 proves the file
    // too large. The extra byte still fits the chunk, as room is then below its size.
    const std::uint64_t room = limits.script_bytes - text.size();  // then one byte more
    const std::size_t want =
        room < sizeof chunk ? static_cast<std::size_t>(room) + 1 : sizeof chunk;
    in.read(chunk, static_cast<std::streamsize>(want));
    // The last read usually comes up short and sets the fail bit, but gcount still tells how many
    // bytes arrived.
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  // Tests bad rather than fail, because reaching the end of the file also sets the fail bit.
  if (in.bad()) throw std::runtime_error(fmt::format("{}: cannot read the script", path));
  if (text.size() > limits.script_bytes) throw too_large();
  return Parse(text, path);
}

}  // namespace vitrelle::app
