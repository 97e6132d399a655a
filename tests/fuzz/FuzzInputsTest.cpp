// Replays through the fuzz targets every input kept for them: the seeds of
// the corpora (fuzz/corpus/, the examples) and the inputs the fuzzers found
// faults with (tests/fuzz/regressions/). An input must never make a target
// throw (a fault a target checks, or an exception that should have been a
// refusal) or crash; run under the sanitizers, it must not touch memory it
// does not own. A seed also shows the target reaching the code behind the
// reader: a seed named bad-* is refused, every other one loads and shows, or
// parses, or runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FormLoadTarget.h"
#include "fuzz/FuzzFault.h"
#include "fuzz/ScriptParseTarget.h"
#include "fuzz/ScriptRunTarget.h"

namespace vitrelle::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VITRELLE_SOURCE_DIR;

struct Input {
  fs::path path;
  bool seed = false;
};

// The files of each folder whose name ends with `extension`, sorted.
std::vector<Input> Inputs(const std::vector<fs::path>& seed_dirs, const fs::path& found_dir,
                          const std::string& extension) {
  std::vector<Input> out;
  auto add = [&](const fs::path& dir, bool seed) {
    if (!fs::is_directory(dir)) return;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
      if (e.is_regular_file() && e.path().extension() == extension) out.push_back({e.path(), seed});
    }
  };
  for (const fs::path& dir : seed_dirs) add(dir, true);
  add(found_dir, false);
  std::sort(out.begin(), out.end(), [](const Input& a, const Input& b) { return a.path < b.path; });
  return out;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool NamedBad(const Input& input) { return input.path.filename().string().rfind("bad-", 0) == 0; }

// Runs `target` on each input; `accepted` tells whether the outcome means the
// input got through to the code behind the reader.
template <typename Outcome>
void Replay(const std::vector<Input>& inputs,
            const std::function<Outcome(std::string_view)>& target, Outcome accepted) {
  ASSERT_FALSE(inputs.empty()) << "no seeds found under " << kSource;
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.path.string());
    std::string bytes = Slurp(input.path);
    try {
      Outcome outcome = target(bytes);
      if (input.seed) {
        EXPECT_EQ(outcome == accepted, !NamedBad(input));
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "uncaught " << TypeName(e) << ": " << e.what();
    }
  }
}

TEST(FuzzInputsTest, FormFilesLoadShowSaveAndUnloadOrAreRefused) {
  Replay<FormLoadTarget::Outcome>(
      Inputs({kSource / "fuzz/corpus/form", kSource / "examples", kSource / "fuzz"},
             kSource / "tests/fuzz/regressions/form-load", ".vform"),
      FormLoadTarget::Run, FormLoadTarget::Outcome::kShown);
}

TEST(FuzzInputsTest, ScriptsParseLineByLineOrNameTheirBadLines) {
  Replay<ScriptParseTarget::Outcome>(
      Inputs({kSource / "fuzz/corpus/script", kSource / "examples"},
             kSource / "tests/fuzz/regressions/script-parse", ".play"),
      ScriptParseTarget::Run, ScriptParseTarget::Outcome::kParsed);
}

TEST(FuzzInputsTest, ScriptsRunAgainstTheFixedFormWhichStillSavesAndLoads) {
  ScriptRunTarget target(VITRELLE_FUZZ_FORM);
  Replay<ScriptRunTarget::Outcome>(
      Inputs({kSource / "fuzz/corpus/script", kSource / "examples"},
             kSource / "tests/fuzz/regressions/script-run", ".play"),
      [&](std::string_view bytes) { return target.Run(bytes); }, ScriptRunTarget::Outcome::kRan);
}

}  // namespace
}  // namespace vitrelle::fuzz
