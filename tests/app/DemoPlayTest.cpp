// The bundled demo script, run through the command line in-process: the
// trace of the clicks, keys and late-bound reads and writes on the check
// boxes and the option buttons, and the form file it saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
class DemoPlayTest : public CliTest {
 protected:
  DemoPlayTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_);
  }
  ~DemoPlayTest() override { std::filesystem::current_path(previous_); }

  // The script played; its trace lines.
  std::vector<std::string> Play() {
    const std::string examples = std::string(VITRELLE_SOURCE_DIR) + "/examples/";
    CliResult r = RunCli({"play", examples + "demo.vform", examples + "demo.play"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    for (const std::string& line : lines) EXPECT_NE(line.rfind("error", 0), 0u) << line;
    return lines;
  }
  // The saved form's "Properties" of each control of the class, by name and
  // index ("optKite(1)").
  std::map<std::string, nlohmann::ordered_json> Saved(const std::string& class_name) {
    std::map<std::string, nlohmann::ordered_json> out;
    std::ifstream saved(Path("demo-saved.vform"));
    EXPECT_TRUE(saved) << "the script saved no form";
    if (!saved) return out;
    const auto json = nlohmann::ordered_json::parse(saved);
    std::function<void(const nlohmann::ordered_json&)> walk =
        [&](const nlohmann::ordered_json& cs) {
          for (const auto& c : cs) {
            if (c["Class"] == class_name) {
              std::string name = c["Name"];
              if (c.contains("Index")) name += "(" + std::to_string(c["Index"].get<int>()) + ")";
              out[name] = c["Properties"];
            }
            if (c.contains("Controls")) walk(c["Controls"]);
          }
        };
    walk(json["form"]["Controls"]);
    return out;
  }

  std::filesystem::path previous_;
};

TEST_F(DemoPlayTest, TheDemoScriptDrivesTheCheckBoxes) {
  const std::vector<std::string> lines = Play();

  // Shown at 0, the first control in tab order has the focus; the check
  // boxes' captures at 0 and 50 ms (the script waits 200) leave it there.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{"event frmDemo.Load", "event frmDemo.Activate",
                                      "event optWeather(0).GotFocus", "focus optWeather(0)",
                                      "event optWeather(0).LostFocus"}));

  EXPECT_EQ(Between(lines, "event txtGreeting.LostFocus", "chkDisabled.Value = 0"),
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
            }));

  std::map<std::string, nlohmann::ordered_json> properties = Saved("Vitrelle.CleraCheck");
  ASSERT_EQ(properties.size(), 9u);  // with the three in the frames
  EXPECT_EQ(properties["chkRain"].value("value", 0), 1);
  EXPECT_EQ(properties["chkKite"].value("value", 0), 1);
  EXPECT_FALSE(properties["chkChecked"].contains("value"));
  EXPECT_EQ(properties["chkRight"].value("value", 0), 1);
  EXPECT_FALSE(properties["chkOpaque"].contains("BackStyle")) << "Transparent is the default";
  EXPECT_EQ(properties["chkDisabled"].value("Enabled", true), false);
}

// A click on a caption selects by moving the focus (the Value write raises
// Click, before the host's GotFocus); an arrow key on the glyph moves the
// focus and the selection on through the group, past a disabled member and
// round; each group keeps to itself; the form's default button still takes
// Enter.
TEST_F(DemoPlayTest, TheDemoScriptDrivesTheOptionButtons) {
  const std::vector<std::string> lines = Play();
  EXPECT_EQ(Between(lines, "event optKite(1).Click", "event cmdOK.Click"),
            (std::vector<std::string>{
                "event optKite(1).Click",
                "event optKite(1).GotFocus",
                "focus optKite(1)",
                "event optKite(1).MouseDown 1 0 165 90",
                "event optKite(1).MouseUp 1 0 165 90",
                "optKite(0).Value = False",
                "event optKite(1).LostFocus",
                "event optKite(2).Click",
                "event optKite(2).GotFocus",
                "focus optKite(2)",
                "event optKite(1).KeyDown 40 0",
                "event optKite(2).KeyUp 40 0",
                "optKite(2).Value = True",
                "event optKite(2).LostFocus",
                "event optWind(2).Click",
                "event optWind(2).GotFocus",
                "focus optWind(2)",
                "event optWind(2).MouseDown 1 0 150 90",
                "event optWind(2).MouseUp 1 0 150 90",
                "optKite(2).Value = True",
                "event optWind(2).LostFocus",
                "event optWind(0).Click",
                "event optWind(0).GotFocus",
                "focus optWind(0)",
                "event optWind(2).KeyDown 40 0",
                "event optWind(0).KeyUp 40 0",
                "optWind(0).Value = True",
                "optWind(2).Value = False",
                "event cmdOK.Click",
            }));

  // Saved as selected now: "Value" only where True (False is the default).
  std::map<std::string, nlohmann::ordered_json> properties = Saved("Vitrelle.CleraRadio");
  ASSERT_EQ(properties.size(), 7u);
  for (const char* selected : {"optKite(2)", "optWind(0)"}) {
    EXPECT_EQ(properties[selected].value("Value", false), true) << selected;
  }
  for (const char* cleared :
       {"optKite(0)", "optKite(1)", "optWind(1)", "optWind(2)", "optWind(3)"}) {
    EXPECT_FALSE(properties[cleared].contains("Value")) << cleared;
  }
}

}  // namespace
}  // namespace vitrelle::app::testing
