// vitrelle register and unregister: the shared library registered into a
// registry file and taken out again, a form's programmatic names resolved
// through that registration, and the failures, each a one-line message.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "CliFixture.h"
#include "core/ClassIds.h"
#include "platform/RegistryStore.h"
#include "typelib/RegistryKeys.h"

namespace vitrelle::app::testing {
namespace {

class RegisterCommandTest : public CliTest {
 protected:
  // Reads the whole file in one go. A file that cannot be opened gives an empty string, not an
  // error.
  std::string Text(const std::string& path) const {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A form with one CleraCheck, Check1, placed with its defaults.
  std::string CheckForm() const {
    // Replaces the whole control list of TestForm, so Check1 is the form's only control. Its empty
    // Properties set nothing that belongs to one class, which lets the same file load as a check
    // or as a frame.
    nlohmann::ordered_json doc = TestForm();
    doc["form"]["Controls"] =
        nlohmann::ordered_json::array({{{"Class", "Vitrelle.CleraCheck"},
                                        {"Name", "Check1"},
                                        {"Left", 240},
                                        {"Top", 240},
                                        {"Width", 1800},
                                        {"Height", 285},
                                        {"Properties", nlohmann::ordered_json::object()}}});
    return Write("check.vform", doc.dump(2));
  }
};

TEST_F(RegisterCommandTest, RegistersAndUnregistersTheSharedLibrary) {
  // The registry starts with a key that has nothing to do with the library, so the round trip also
  // shows that unregister leaves other keys alone.
  const std::string registry =
      Write("registry.json", R"({ "format": "vitrelle-registry", "version": 1, "Keys": [
    { "Path": "HKEY_CURRENT_USER\\Software\\Someone", "Values": [
      { "Name": "Colour", "Type": 1, "String": "blue" } ] } ] })");
  const std::string before = Text(registry);
  CliResult r = RunCli({"register", "--registry", registry});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  ASSERT_EQ(Lines(r.out).size(), 1u);
  // rfind with position 0 matches only at the start of the text. The slash demands that the
  // library is named by an absolute path.
  EXPECT_EQ(r.out.rfind("registered /", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("libvitrelle.so in " + registry), std::string::npos) << r.out;
  {
    // The block ends the store's life before unregister opens the same file.
    std::unique_ptr<platform::RegistryStore> store = platform::RegistryStore::Open(registry);
    EXPECT_EQ(
        typelib::ReadString(*store, platform::HKEY_CLASSES_ROOT, "Vitrelle.CleraRadio\\CLSID", ""),
        platform::GuidToString(core::kClsidCleraRadio));
  }
  r = RunCli({"unregister", "--registry", registry});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 1u);
  EXPECT_EQ(r.out.rfind("unregistered /", 0), 0u) << r.out;
  // Both sides pass through Open and Serialize, so the hand-written layout of the starting text
  // does not count as a difference; only the keys and values do.
  std::unique_ptr<platform::RegistryStore> after = platform::RegistryStore::Open(registry);
  std::unique_ptr<platform::RegistryStore> was =
      platform::RegistryStore::Open(Write("was.json", before));
  EXPECT_EQ(after->Serialize(), was->Serialize());
}

// Plays one form and one script three times and changes only the registry. BorderStyle is the
// probe: a CleraCheck answers with error 438, a CleraFrame with 1.
TEST_F(RegisterCommandTest, AFormsClassNamesAreResolvedThroughTheRegistration) {
  const std::string registry = Path("registry.json");
  ASSERT_EQ(RunCli({"register", "--registry", registry}).status, kExitOk);
  const std::string form = CheckForm();
  const std::string script = Write("get.play", "get Check1.BorderStyle\n");
  // Registered as the library registers it: the name makes a CleraCheck,
  // which has no BorderStyle.
  CliResult r = RunCli({"play", form, script, "--registry", registry});
  EXPECT_EQ(r.status, kExitCommandsFailed);
  EXPECT_NE(r.out.find("error 438"), std::string::npos) << r.out;
  // The registration decides the class: pointed at CleraFrame's class, the
  // same form makes a frame.
  {
    // Rewrites the default value of the name's CLSID key, the link from the class name to the
    // class. The block closes the store before the next play reads the file.
    std::unique_ptr<platform::RegistryStore> store = platform::RegistryStore::Open(registry);
    ASSERT_EQ(
        typelib::WriteString(*store, platform::HKEY_CLASSES_ROOT, "Vitrelle.CleraCheck\\CLSID", "",
                             platform::GuidToString(core::kClsidCleraFrame)),
        platform::ERROR_SUCCESS);
  }
  r = RunCli({"play", form, script, "--registry", registry});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(Lines(r.out).back(), "Check1.BorderStyle = 1");
  // Another registry that does not register the name: the built-in class.
  r = RunCli({"play", form, script, "--registry", Path("empty.json")});
  // Nothing in this test writes empty.json, so a registry file that is not there must act as one
  // without the name, and error 438 shows the check again.
  EXPECT_NE(r.out.find("error 438"), std::string::npos) << r.out;
}

TEST_F(RegisterCommandTest, FailuresAreOneLineAndChangeNothing) {
  // Well-formed JSON with the wrong format name, so the refusal comes from the format check and
  // not from the parser.
  const std::string bad = Write("bad.json", "{ \"format\": \"not a registry\" }");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The first two cases fail inside the library's own entry points, which is why a status code is
  // shown. The last two fail before any entry point runs: one module does not exist, the other
  // loads but exports no such function.
  const Case cases[] = {
      {{"register", "--registry", bad},
       "DllRegisterServer failed with 0x80040201 (SELFREG_E_CLASS)"},
      {{"unregister", "--registry", bad}, "DllUnregisterServer failed with 0x80040201"},
      {{"register", "--registry", Path("r.json"), "--module", Path("none.so")}, "cannot load "},
      {{"register", "--registry", Path("r.json"), "--module", "libm.so.6"},
       "libm.so.6 has no entry point DllRegisterServer"},
  };
  for (const Case& c : cases) {
    CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, kExitFailed) << c.says;
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // The refused file must keep its exact bytes, and r.json, which only the module cases name, must
  // not come into being.
  EXPECT_EQ(Text(bad), "{ \"format\": \"not a registry\" }");
  EXPECT_FALSE(Exists("r.json"));
}

}  // namespace
}  // namespace vitrelle::app::testing
