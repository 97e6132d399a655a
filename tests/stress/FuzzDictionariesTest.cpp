// The fuzzers reach every control only through what they are given: the
// dictionaries of fuzz/ (the words a mutation inserts), the fixed form the
// script fuzzer runs against and the seed corpora. These tests keep them
// whole as classes and members come:
//   - the form dictionary holds every class name and every key a saved form
//     carries (the keys of generated forms of every class: entries, bags,
//     fonts, pictures), each as a quoted JSON string;
//   - the script dictionary holds every class name (as `add` names it),
//     every member of every class and of the extender, and the name of
//     every control of the fixed form (as a script names it: "Name." or
//     "Name(Index).");
//   - the fixed form and the form seeds hold a control of every class.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RandomForm.h"
#include "StressHost.h"
#include "check/SavedFiles.h"
#include "host/forms/Control.h"
#include "host/forms/Form.h"

namespace vitrelle::stress {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kSource = VITRELLE_SOURCE_DIR;

// The words of a libFuzzer dictionary: each line's quoted text, with its
// escapes (\" \\ \xHH) undone; comments and blank lines left out.
std::set<std::string> Words(const fs::path& path) {
  std::set<std::string> words;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::size_t open = line.find('"'), close = line.rfind('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
    std::string word;
    for (std::size_t i = open + 1; i < close; ++i) {
      if (line[i] != '\\' || i + 1 >= close) {
        word += line[i];
      } else if (line[i + 1] == 'x' && i + 3 < close) {
        word += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        word += line[++i];
      }
    }
    words.insert(word);
  }
  return words;
}

::testing::AssertionResult HasAll(const std::set<std::string>& words,
                                  const std::set<std::string>& wanted, const std::string& dict) {
  std::string missing;
  for (const std::string& w : wanted) {
    if (!words.count(w)) missing += "\n  " + w;
  }
  if (missing.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << dict << " lacks:" << missing;
}

void CollectKeys(const Json& j, std::set<std::string>& keys) {
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      keys.insert(key);
      CollectKeys(value, keys);
    }
  } else if (j.is_array()) {
    for (const Json& e : j) CollectKeys(e, keys);
  }
}

void CollectClasses(const Json& controls, std::set<std::string>& classes) {
  for (const Json& c : controls) {
    classes.insert(Registry().CanonicalName(c.at("Class").get<std::string>()));
    if (c.contains("Controls")) CollectClasses(c.at("Controls"), classes);
  }
}

std::set<std::string> ClassesOf(const fs::path& form) {
  std::set<std::string> classes;
  const Json doc = Json::parse(check::testing::ReadFile(form.string()));
  if (doc.at("form").contains("Controls")) CollectClasses(doc.at("form").at("Controls"), classes);
  return classes;
}

std::set<std::string> AllClasses() {
  const std::vector<std::string> names = Registry().Names();
  return {names.begin(), names.end()};
}

TEST(FuzzDictionariesTest, TheFormDictionaryHoldsEveryClassAndEverySavedKey) {
  std::set<std::string> wanted;
  for (const std::string& c : AllClasses()) wanted.insert("\"" + c + "\"");
  std::set<std::string> keys;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    RandomForm made(Registry(), seed);
    StressHost host(made.ScreenWidth(), made.ScreenHeight(), host::Application::Mode::kDesign);
    CollectKeys(Json::parse(SaveText(made.Build(host.app()))), keys);
  }
  for (const std::string& k : keys) wanted.insert("\"" + k + "\"");
  EXPECT_TRUE(HasAll(Words(kSource / "fuzz/vitrelle-form.dict"), wanted, "vitrelle-form.dict"));
}

TEST(FuzzDictionariesTest, TheScriptDictionaryHoldsEveryClassMemberAndControlOfTheFixedForm) {
  std::set<std::string> wanted;
  for (const std::string& c : AllClasses()) wanted.insert(c + " ");
  StressHost host(1024, 768, host::Application::Mode::kRun);
  host::Form& form =
      host.Load(check::testing::ReadFile((kSource / "fuzz/ScriptRunForm.vform").string()),
                "ScriptRunForm.vform");
  for (const host::ObjectRef& listed : form.Controls()) {
    host::Control& c = *host::Form::ControlOf(listed.get());
    wanted.insert(c.Name() + (c.Index() ? "(" + std::to_string(*c.Index()) + ")" : "") + ".");
    for (const host::MemberTable* table : {&listed->Members(), &c.Members()}) {
      for (const host::Member* m : table->AllMembers()) wanted.insert(m->name);
    }
  }
  EXPECT_TRUE(HasAll(Words(kSource / "fuzz/play-script.dict"), wanted, "play-script.dict"));
}

TEST(FuzzDictionariesTest, TheFixedFormAndTheFormSeedsHoldEveryClass) {
  EXPECT_EQ(ClassesOf(kSource / "fuzz/ScriptRunForm.vform"), AllClasses()) << "ScriptRunForm.vform";
  std::set<std::string> seeded;
  for (const fs::directory_entry& e : fs::directory_iterator(kSource / "fuzz/corpus/form")) {
    if (e.path().filename().string().rfind("bad-", 0) == 0) continue;
    for (const std::string& c : ClassesOf(e.path())) seeded.insert(c);
  }
  EXPECT_EQ(seeded, AllClasses()) << "the seeds of fuzz/corpus/form";
}

}  // namespace
}  // namespace vitrelle::stress
