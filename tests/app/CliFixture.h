// What the command-line tests share: a scratch directory of their own, the
// command line run in-process with its output captured (and cut into
// lines), and a small form file with a background picture whose pixels the
// tests know.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "host/files/Base64.h"
#include "platform/Png.h"

namespace vitrelle::app::testing {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline CliResult RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), "vitrelle");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  CliResult r;
  r.status = Run(static_cast<int>(argv.size()), argv.data(), out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The lines of a trace or an error stream.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// 100 x 80 pixels: red rising to the right, green rising downwards, blue 77.
inline platform::Image BackgroundImage() {
  platform::Image img;
  img.width = 100;
  img.height = 80;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      img.pixels.push_back(0xFF000000u | (static_cast<std::uint32_t>(2 * x) << 16) |
                           (static_cast<std::uint32_t>(3 * y) << 8) | 77u);
    }
  }
  return img;
}

// Form1, 4800 x 3600 twips (320 x 240 pixels at 96 dpi), BackColor RGB(0, 128, 0)
// beyond the picture; Check1 at pixels (16, 16)-(136, 35), Text1 at
// (16, 48)-(136, 69), Opt(0) and Opt(1) at (16, 96) and (16, 120), Command1
// "Save" at (160, 192)-(240, 217) and its Default button.
inline nlohmann::ordered_json TestForm() {
  using Json = nlohmann::ordered_json;
  auto control = [](const char* cls, const char* name, int l, int t, int w, int h, Json props) {
    return Json{{"Class", cls}, {"Name", name}, {"Left", l},          {"Top", t},
                {"Width", w},   {"Height", h},  {"Properties", props}};
  };
  Json controls = Json::array();
  controls.push_back(control("CheckBox", "Check1", 240, 240, 1800, 285, {{"Caption", "Check1"}}));
  controls.push_back(control("TextBox", "Text1", 240, 720, 1800, 315, Json::object()));
  Json opt0 =
      control("OptionButton", "Opt", 240, 1440, 1800, 285, {{"Caption", "A"}, {"Value", true}});
  opt0["Index"] = 0;
  Json opt1 = control("OptionButton", "Opt", 240, 1800, 1800, 285, {{"Caption", "B"}});
  opt1["Index"] = 1;
  controls.push_back(opt0);
  controls.push_back(opt1);
  controls.push_back(control("CommandButton", "Command1", 2400, 2880, 1200, 375,
                             {{"Caption", "Save"}, {"Default", true}}));
  std::string png = host::Base64Encode(platform::EncodePng(BackgroundImage()));
  Json form = {
      {"Name", "Form1"},       {"Caption", "Test"},
      {"ClientWidth", 4800},   {"ClientHeight", 3600},
      {"BackColor", 0x008000}, {"Picture", {{"Picture", {{"Format", "png"}, {"Data", png}}}}},
      {"Controls", controls}};
  return {{"format", "vitrelle-form"}, {"version", 1}, {"form", form}};
}

class CliTest : public ::testing::Test {
 protected:
  CliTest()
      : dir_(std::filesystem::path(::testing::TempDir()) /
             ("cli-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~CliTest() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  std::string WriteForm(const std::string& name = "form.vform") const {
    return Write(name, TestForm().dump(2));
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  // Every file in the scratch directory.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

}  // namespace vitrelle::app::testing
