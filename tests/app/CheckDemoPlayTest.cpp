// The bundled demo script, run through the command line in-process: the
// trace of the clicks, keys and late-bound reads and writes on the check
// boxes, and the form file it saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace vitrelle::app::testing {
namespace {

// The lines from the first one equal to `from` to the first one equal to
// `to` after it, both included; empty when either is missing.
std::vector<std::string> Between(const std::vector<std::string>& lines, const std::string& from,
                                 const std::string& to) {
  auto begin = std::find(lines.begin(), lines.end(), from);
  if (begin == lines.end()) return {};
  auto end = std::find(begin, lines.end(), to);
  if (end == lines.end()) return {};
  return {begin, end + 1};
}

// Runs in the scratch directory, where the script's save goes.
class CheckDemoPlayTest : public CliTest {
 protected:
  CheckDemoPlayTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_);
  }
  ~CheckDemoPlayTest() override { std::filesystem::current_path(previous_); }

  std::filesystem::path previous_;
};

TEST_F(CheckDemoPlayTest, TheDemoScriptDrivesTheCheckBoxes) {
  const std::string examples = std::string(VITRELLE_SOURCE_DIR) + "/examples/";
  CliResult r = RunCli({"play", examples + "demo.vform", examples + "demo.play"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);

  // Shown at 0, the first control in tab order has the focus; the check
  // boxes' captures at 0 and 50 ms (the script waits 200) leave it there.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{"event frmDemo.Load", "event frmDemo.Activate",
                                      "event optWeather(0).GotFocus", "focus optWeather(0)",
                                      "event optWeather(0).LostFocus"}));

  EXPECT_EQ(Between(lines, "event txtGreeting.LostFocus", "event cmdOK.Click"),
            (std::vector<std::string>{
                "event txtGreeting.LostFocus",
                "event chkKite.GotFocus",
                "focus chkKite",
                "event chkKite.KeyDown 32 0",
                "event chkKite.KeyPress 32",
                "event chkKite.KeyUp 32 0",
                "event chkKite.Click",
                "chkKite.Value = 1",
                "event chkKite.LostFocus",
                "event chkChecked.GotFocus",
                "focus chkChecked",
                // the caption: 240, 90 twips into the label
                "event chkChecked.MouseDown 1 0 240 90",
                "event chkChecked.MouseUp 1 0 240 90",
                "event chkChecked.Click",
                "chkChecked.Value = 0",
                "event chkRight.Click",
                "chkRight.Value = 1",
                "chkOpaque.BackStyle = 0",
                "chkOpaque.MousePointer = 11",
                // the disabled control lets the click through to the form
                "event frmDemo.MouseDown 1 0 3600 2520",
                "event frmDemo.MouseUp 1 0 3600 2520",
                "event frmDemo.Click",
                "chkDisabled.Value = 0",
                "event cmdOK.Click",
            }));
  for (const std::string& line : lines) EXPECT_NE(line.rfind("error", 0), 0u) << line;

  std::ifstream saved(Path("demo-saved.vform"));
  ASSERT_TRUE(saved) << "the script saved no form";
  const auto json = nlohmann::ordered_json::parse(saved);
  std::map<std::string, nlohmann::ordered_json> properties;
  for (const auto& c : json["form"]["Controls"]) {
    if (c["Class"] == "Vitrelle.CleraCheck") properties[c["Name"]] = c["Properties"];
  }
  ASSERT_EQ(properties.size(), 6u);
  EXPECT_EQ(properties["chkKite"].value("value", 0), 1);
  EXPECT_FALSE(properties["chkChecked"].contains("value"));
  EXPECT_EQ(properties["chkRight"].value("value", 0), 1);
  EXPECT_FALSE(properties["chkOpaque"].contains("BackStyle")) << "Transparent is the default";
  EXPECT_EQ(properties["chkDisabled"].value("Enabled", true), false);
}

}  // namespace
}  // namespace vitrelle::app::testing
