// CleraRadio benchmarks, each against a floor measured in the same run:
//   BM_UpdateOptionGroup/N  UpdateOptionGroup of a selected option button on
//                           a form of N controls: four opaque CleraRadio in a
//                           frame (the group), the rest intrinsic text boxes,
//                           labels, check boxes, command buttons and option
//                           buttons on the form. The walk reads every
//                           control's container by name; nothing is cached,
//                           so the time per control (per_control_ns) must
//                           stay flat as N grows. ratio = per control against
//                           a plain scan of N structs making the same tests
//                           (the container's name, the class)
//   BM_ArrowKeyMove/N       one Down key on the focused option button's glyph
//                           on the same form, as a user presses it: the walk
//                           for the next control, the focus move, the
//                           selection of the one it lands on and its group
//                           update, the repaint; per control and against the
//                           same scan
//   BM_LoadOptionButtons    loading a form file of 10,000 intrinsic option
//                           buttons in one frame (the first selected) against
//                           loading one of 1,000 (ratio = 10,000 / 1,000; it
//                           stays near 10 when placing and loading an
//                           unselected button walks no group), and each
//                           against ordered_json::parse of its text
//                           (parse_ratio: the parse's own 10,000 / 1,000).
//                           Each time is the fastest of a few rounds
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/controls/IntrinsicControls.h"
#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/files/FormFileReader.h"
#include "host/forms/Application.h"
#include "host/forms/Extender.h"
#include "host/forms/Form.h"
#include "host/forms/Input.h"
#include "platform/Desktop.h"
#include "radio/CleraRadio.h"
#include "radio/OptionGroup.h"
#include "radio/RadioButton.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::radio {
namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

double Ns(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

constexpr int kGroup = 4;  // the option buttons in the frame
constexpr int kColumns = 100;

Json Entry(const char* class_name, const std::string& name, int left, int top, int tab_index,
           Json properties) {
  return {{"Class", class_name},   {"Name", name},
          {"Left", left},          {"Top", top},
          {"Width", 1200},         {"Height", 285},
          {"TabIndex", tab_index}, {"Properties", std::move(properties)}};
}

// The i-th control outside the group, on the form in a grid below the frame.
Json OtherEntry(int i, int tab_index) {
  const int left = 120 + (i % kColumns) * 1320, top = 2400 + (i / kColumns) * 360;
  const std::string n = std::to_string(i + 1);
  switch (i % 5) {
    case 0:
      return Entry("TextBox", "Text" + n, left, top, tab_index, {{"Text", "Item " + n}});
    case 1:
      return Entry("Label", "Label" + n, left, top, tab_index, {{"Caption", "Item " + n}});
    case 2:
      return Entry("CheckBox", "Check" + n, left, top, tab_index, {{"Caption", "Item " + n}});
    case 3:
      return Entry("CommandButton", "Command" + n, left, top, tab_index,
                   {{"Caption", "Item " + n}});
    default:
      return Entry("OptionButton", "Option" + n, left, top, tab_index, {{"Caption", "Item " + n}});
  }
}

// A form of `controls` controls: Frame1 holding Radio(0..3), opaque, the
// first selected, then the others.
Json GroupForm(int controls) {
  Json frame = Entry("Frame", "Frame1", 120, 120, 0, {{"Caption", "Group"}});
  frame["Width"] = 2400;
  frame["Height"] = 2000;
  for (int i = 0; i < kGroup; ++i) {
    Json props = {{"Caption", "Option " + std::to_string(i)},
                  {"BackStyle", 1},
                  {"FontSize", 8.25},
                  {"FontName", "MS Sans Serif"}};
    if (i == 0) props["Value"] = true;
    Json radio = Entry("Vitrelle.CleraRadio", "Radio", 120, 240 + 400 * i, 1 + i, props);
    radio["Width"] = 2000;
    radio["Index"] = i;
    frame["Controls"].push_back(std::move(radio));
  }
  Json list = Json::array({std::move(frame)});
  for (int i = 0; i < controls - 1 - kGroup; ++i) list.push_back(OtherEntry(i, 1 + kGroup + i));
  Json form = {{"Name", "Form1"},
               {"ClientWidth", 120 + kColumns * 1320},
               {"ClientHeight", 2400 + (controls / kColumns + 1) * 360},
               {"Controls", std::move(list)}};
  return {{"format", "vitrelle-form"}, {"version", 1}, {"form", std::move(form)}};
}

// What the floor scans: the facts the walk finds out about each control.
struct PlainControl {
  std::string container;
  bool is_option;
  bool enabled;
  int tab_index;
};

// The time of one pass over `plain` that makes UpdateOptionGroup's tests:
// after one pass to warm the caches, the mean of as many passes as take
// 10,000 objects at least, so that the clock's own cost does not swamp a
// small form's.
double ScanNs(const std::vector<PlainControl>& plain, const std::string& mine) {
  const int passes = std::max<int>(1, (10000 + plain.size() - 1) / plain.size());
  auto t0 = Clock::now();
  for (int pass = -1; pass < passes; ++pass) {
    if (pass == 0) t0 = Clock::now();
    int members = 0;
    for (const PlainControl& p : plain) {
      if (p.container != mine || !p.is_option) continue;
      ++members;
    }
    benchmark::DoNotOptimize(members);
  }
  return Ns(Clock::now() - t0) / passes;
}

// The form shown in run mode, and the facts of each control for the floor.
class Scene {
 public:
  explicit Scene(int controls) : desktop_({640, 480}), app_(desktop_) {
    form_ = &host::FormFile::LoadDocument(
        app_, registry_, host::FormFileReader::Parse(GroupForm(controls).dump(), "group.vform"),
        "group.vform");
    form_->Show();
    app_.DoEvents();
    for (int i = 0; i < kGroup; ++i) {
      auto* ext = dynamic_cast<host::Extender*>(form_->FindControl("Radio", i));
      radios_.push_back(&dynamic_cast<CleraRadio&>(ext->Control()));
    }
    for (const host::ObjectRef& o : form_->Controls()) {
      plain_.push_back({o->Get("Container").ToObject()->Get("Name").ToString(),
                        o->IsA("CleraRadio") || o->IsA("OptionButton"), o->Get("Enabled").ToBool(),
                        o->Get("TabIndex").ToInteger()});
    }
  }
  ~Scene() {
    form_->Unload();
    app_.DoEvents();
  }

  host::Application& app() { return app_; }
  host::Form& form() { return *form_; }
  const std::vector<CleraRadio*>& radios() const { return radios_; }
  const std::vector<PlainControl>& plain() const { return plain_; }

 private:
  platform::Desktop desktop_;
  host::Application app_;
  host::ControlRegistry registry_ = typelib::MakeControlRegistry();
  host::Form* form_ = nullptr;
  std::vector<CleraRadio*> radios_;
  std::vector<PlainControl> plain_;
};

void Report(benchmark::State& state, double walked_ns, double scan_ns, int controls) {
  const double n = static_cast<double>(state.iterations()) * controls;
  state.counters["controls"] = controls;
  state.counters["per_control_ns"] = walked_ns / n;
  state.counters["scan_ns"] = scan_ns / n;
  state.counters["ratio"] = walked_ns / scan_ns;
}

void BM_UpdateOptionGroup(benchmark::State& state) {
  const int controls = static_cast<int>(state.range(0));
  Scene scene(controls);
  CleraRadio& selected = *scene.radios().front();
  if (static_cast<int>(scene.plain().size()) != controls || !selected.Value()) {
    state.SkipWithError("the form did not load as made");
    return;
  }
  double update_ns = 0, scan_ns = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    OptionGroup(selected).Update();
    update_ns += Ns(Clock::now() - t0);
    scan_ns += ScanNs(scene.plain(), "Frame1");
  }
  Report(state, update_ns, scan_ns, controls);
}
BENCHMARK(BM_UpdateOptionGroup)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void BM_ArrowKeyMove(benchmark::State& state) {
  const int controls = static_cast<int>(state.range(0));
  Scene scene(controls);
  scene.radios().front()->RadioButton1()->SetFocus();
  scene.app().DoEvents();
  double move_ns = 0, scan_ns = 0;
  int at = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    scene.app().input().PostKey(host::vk::kDown, 0, 0);
    scene.app().DoEvents();
    move_ns += Ns(Clock::now() - t0);
    scan_ns += ScanNs(scene.plain(), "Frame1");
    at = (at + 1) % kGroup;
  }
  if (!scene.radios()[at]->Value()) state.SkipWithError("the key did not move the selection");
  Report(state, move_ns, scan_ns, controls);
}
BENCHMARK(BM_ArrowKeyMove)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// A form file of `count` option buttons in one frame, the first selected.
std::string OptionFrameText(int count) {
  Json frame = Entry("Frame", "Frame1", 120, 120, 0, {{"Caption", "Many"}});
  frame["Width"] = 120 + kColumns * 1320;
  frame["Height"] = 600 + (count / kColumns + 1) * 360;
  for (int i = 0; i < count; ++i) {
    Json props = {{"Caption", "Item " + std::to_string(i)}};
    if (i == 0) props["Value"] = true;
    Json option = Entry("OptionButton", "Option", 120 + (i % kColumns) * 1320,
                        360 + (i / kColumns) * 360, 1 + i, props);
    option["Index"] = i;
    frame["Controls"].push_back(std::move(option));
  }
  Json form = {{"Name", "Form1"},
               {"ClientWidth", 360 + kColumns * 1320},
               {"ClientHeight", 960 + (count / kColumns + 1) * 360},
               {"Controls", Json::array({std::move(frame)})}};
  const Json doc = {{"format", "vitrelle-form"}, {"version", 1}, {"form", std::move(form)}};
  return doc.dump(2);
}

void BM_LoadOptionButtons(benchmark::State& state) {
  platform::Desktop desktop({640, 480});
  host::Application app(desktop, host::Application::Mode::kDesign);
  host::ControlRegistry registry;
  host::RegisterIntrinsicControls(registry);
  const std::filesystem::path dir = "/tmp/vitrelle-radiobench-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  struct Size {
    int count;
    std::string path;
    std::string text;
    double load_ns = 1e300;
    double parse_ns = 1e300;
  };
  std::vector<Size> sizes;
  for (int count : {1000, 10000}) {
    Size s{count, (dir / ("options-" + std::to_string(count) + ".vform")).string(),
           OptionFrameText(count)};
    std::ofstream(s.path, std::ios::binary) << s.text;
    sizes.push_back(std::move(s));
  }
  for (auto _ : state) {
    for (Size& s : sizes) {
      const auto t0 = Clock::now();
      host::Form& form = host::FormFile::Load(app, registry, s.path);
      const auto t1 = Clock::now();
      benchmark::DoNotOptimize(Json::parse(s.text));
      const auto t2 = Clock::now();
      state.PauseTiming();
      if (static_cast<int>(form.Controls().size()) != s.count + 1) {
        state.SkipWithError("the form did not load every option button");
      }
      form.Unload();
      state.ResumeTiming();
      s.load_ns = std::min(s.load_ns, Ns(t1 - t0));
      s.parse_ns = std::min(s.parse_ns, Ns(t2 - t1));
    }
  }
  std::filesystem::remove_all(dir);
  state.counters["load_1000_ms"] = sizes[0].load_ns / 1e6;
  state.counters["load_10000_ms"] = sizes[1].load_ns / 1e6;
  state.counters["parse_1000_ms"] = sizes[0].parse_ns / 1e6;
  state.counters["parse_10000_ms"] = sizes[1].parse_ns / 1e6;
  state.counters["load_vs_parse_10000"] = sizes[1].load_ns / sizes[1].parse_ns;
  state.counters["parse_ratio"] = sizes[1].parse_ns / sizes[0].parse_ns;
  state.counters["ratio"] = sizes[1].load_ns / sizes[0].load_ns;
}
BENCHMARK(BM_LoadOptionButtons)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vitrelle::radio
