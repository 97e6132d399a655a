// Fuzz target: a play script run as `play` runs it, against a small fixed
// form (ScriptRunForm.vform: every class of controls, control arrays,
// containers holding controls, pictures, transparent and opaque controls of
// the library, an option group on the form and one in a CleraFrame). Its
// reach is bounded so that one input stays fast and touches nothing
// outside: the first kMaxCommands commands run, each wait advances the
// clock kMaxWaitMs at most, and snapshot and save write into a scratch
// directory of the target's own, under the last part of the name the script
// gives. After the script the form must still save and load again
// (SaveRoundTrip), whatever writes were refused on the way.
//
// A script the parser refuses is fine, and so is every command's run-time
// error (the trace's error line). Anything else goes on to the caller.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/PlayScript.h"

namespace vitrelle::fuzz {

class ScriptRunTarget {
 public:
  enum class Outcome { kRan, kRefused };

  static constexpr std::size_t kMaxCommands = 64;
  static constexpr std::int64_t kMaxWaitMs = 2000;

  // Makes the scratch directory; the destructor removes it.
  explicit ScriptRunTarget(std::string form_path);
  ~ScriptRunTarget();
  ScriptRunTarget(const ScriptRunTarget&) = delete;
  ScriptRunTarget& operator=(const ScriptRunTarget&) = delete;

  Outcome Run(std::string_view bytes);

 private:
  // The script's commands within the bounds above.
  std::vector<app::ScriptCommand> Bounded(const app::PlayScript& script) const;
  std::string ScratchPath(const std::string& path) const;

  std::string form_path_;
  std::filesystem::path scratch_;
};

}  // namespace vitrelle::fuzz
