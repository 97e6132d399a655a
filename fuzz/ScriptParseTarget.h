// Fuzz target: play-script bytes through the parser. A script either parses
// or is refused with a ScriptError holding one "FILE:LINE: what" message a
// bad line, lines in ascending order and within the script. A script that
// parses reads the same command by command: each command's text, parsed on
// its own, gives one command of the same kind on line 1. Anything else
// (another exception, a FuzzFault) goes on to the caller.
#pragma once

#include <string_view>

namespace vitrelle::fuzz {

class ScriptParseTarget {
 public:
  enum class Outcome { kParsed, kRefused };

  static Outcome Run(std::string_view bytes);
};

}  // namespace vitrelle::fuzz
