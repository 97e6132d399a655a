/*
 * Parses bytes as a play script and checks the parser's answer in either case. An accepted script
 * goes to CheckCommands, which parses each command again by itself; a refused one goes to
 * CheckRefusal, which reads the line numbers back out of the messages. Both measure lines against
 * a count taken from the raw bytes.
 */
#include "fuzz/ScriptParseTarget.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "app/PlayScript.h"
#include "fuzz/FuzzFault.h"
#include "host/runtime/MessageText.h"

namespace vitrelle::fuzz {
namespace {

constexpr std::string_view kFileName = "fuzz.play";

// The line number a message names, or 0 when it does not start "FILE:LINE: ".
int MessageLine(const std::string& message) {
  std::string prefix = std::string(kFileName) + ":";
  // A search limited to position 0 tests whether the message starts with the prefix.
  if (message.rfind(prefix, 0) != 0) return 0;
  const char* first = message.data() + prefix.size();
  const char* last = message.data() + message.size();
  int line = 0;
  auto [end, ec] = std::from_chars(first, last, line);
  // The length is tested before the two characters are read. "fuzz.play:12: bad" gives 12;
  // "fuzz.play:12" has nothing after the number and gives 0.
  if (ec != std::errc() || last - end < 2 || end[0] != ':' || end[1] != ' ') return 0;
  return line;
}

void CheckRefusal(const app::ScriptError& e, int line_count) {
  if (e.messages().empty()) throw FuzzFault("a script was refused without a message");
  int previous = 0;
  for (const std::string& m : e.messages()) {
    int line = MessageLine(m);
    // previous starts at 0, so the 0 that MessageLine returns for a malformed message fails here
    // too, as does a second message for the same line.
    if (line <= previous || line > line_count || m.find('\n') != std::string::npos) {
      throw FuzzFault(
          fmt::format("a refusal names no line after line {} of {}, or takes more than a line: {}",
                      previous, line_count, host::Abbreviate(m)));
    }
    previous = line;
  }
}

void CheckCommands(const app::PlayScript& script, int line_count) {
  int previous = 0;
  for (const app::ScriptCommand& c : script.commands()) {
    if (c.line <= previous || c.line > line_count || c.text.empty()) {
      throw FuzzFault(fmt::format("command on line {} after line {} of {}: {}", c.line, previous,
                                  line_count, host::Abbreviate(c.text)));
    }
    previous = c.line;
    std::size_t kind = 0;
    try {
      app::PlayScript alone = app::PlayScript::Parse(c.text, kFileName);
      if (alone.commands().size() != 1 || alone.commands()[0].line != 1) {
        throw FuzzFault(fmt::format("line {} read on its own gives {} commands: {}", c.line,
                                    alone.commands().size(), host::Abbreviate(c.text)));
      }
      // Converted here because Run calls this function inside its own try block, where a
      // ScriptError would pass for a refusal of the whole script.
      kind = alone.commands()[0].body.index();
    } catch (const app::ScriptError& e) {
      throw FuzzFault(fmt::format("line {} parses within the script, not on its own: {}", c.line,
                                  host::Abbreviate(e.what())));
    }
    // Compares which alternative of the variant each body holds, not the arguments inside it.
    if (kind != c.body.index()) {
      throw FuzzFault(fmt::format("line {} read on its own is another command: {}", c.line,
                                  host::Abbreviate(c.text)));
    }
  }
}

}  // namespace

ScriptParseTarget::Outcome ScriptParseTarget::Run(std::string_view bytes) {
  // Text after the last newline counts as a line even when empty: no input gives 1, and "a\nb\n"
  // gives 3.
  int line_count = 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
  try {
    app::PlayScript script = app::PlayScript::Parse(bytes, kFileName);
    CheckCommands(script, line_count);
    return Outcome::kParsed;
  } catch (const app::ScriptError& e) {
    CheckRefusal(e, line_count);
    return Outcome::kRefused;
  }
}

}  // namespace vitrelle::fuzz
