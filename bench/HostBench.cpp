// Host benchmarks on a form of 10,000 intrinsic controls (check boxes,
// labels, text boxes, option buttons and command buttons in turn, each with a
// few properties), each against a floor measured in the same run:
//   BM_HostFormFile   FormFile::Load of the form file in design mode against
//                     ordered_json::parse of the same text (load_ratio), and
//                     FormFile::Save of the loaded form against dump(2) of the
//                     parsed document (save_ratio); format_ratio is the save
//                     without the file (Capture and Format) against dump(2).
//                     Each figure is the fastest of a few rounds, so that a
//                     busy machine does not skew one side of a ratio
//   BM_HostWalk       reading two properties by name through Object::Get on
//                     every control (Left, and Caption or a text box's Text)
//                     against a scan of a vector of structs reading two fields
//                     each (ratio = walk / scan)
//   BM_HostBindName   on a form of 10,000 of the library's controls (check
//                     boxes, option buttons, frames and sliders in turn),
//                     10,000 reads by name through Object::Get (BackStyle on
//                     every other control, Value on the rest) against the same
//                     10,000 reads by dispatch identifier through
//                     Object::GetById, the identifiers bound once with
//                     GetIDsOfNames (ratio = by name / by identifier). Both
//                     read what the form's code holds: each control's extender
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/controls/IntrinsicControls.h"
#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/files/FormFileReader.h"
#include "host/files/FormFileWriter.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "platform/Desktop.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::host {
namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

constexpr int kControls = 10000;
constexpr int kColumns = 100;

double Ns(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

// The i-th control's entry: the classes in turn, laid out in a grid.
Json ControlEntryJson(int i) {
  const int n = i / 5 + 1;
  Json c = {{"Left", 120 + (i % kColumns) * 1320},
            {"Top", 120 + (i / kColumns) * 360},
            {"Width", 1200},
            {"Height", 315}};
  auto with = [&](const char* class_name, const std::string& name, Json properties) {
    Json entry = {{"Class", class_name}, {"Name", name}};
    entry.update(c);
    entry["Properties"] = std::move(properties);
    return entry;
  };
  const std::string text = "Item " + std::to_string(i);
  switch (i % 5) {
    case 0:
      return with("CheckBox", "Check" + std::to_string(n),
                  {{"Caption", text}, {"Value", n % 3}, {"ToolTipText", "Tick " + text}});
    case 1:
      return with("Label", "Label" + std::to_string(n),
                  {{"Caption", text}, {"BackStyle", 0}, {"Alignment", n % 3}});
    case 2:
      return with("TextBox", "Text" + std::to_string(n),
                  {{"Text", text}, {"MaxLength", 40}, {"Locked", n % 2 == 0}});
    case 3:
      return with("OptionButton", "Option" + std::to_string(n),
                  {{"Caption", text}, {"Value", n % 50 == 0}, {"ForeColor", 0x800000}});
    default:
      return with("CommandButton", "Command" + std::to_string(n),
                  {{"Caption", text}, {"Enabled", n % 4 != 0}, {"ToolTipText", "Run " + text}});
  }
}

Json FormJson() {
  Json controls = Json::array();
  for (int i = 0; i < kControls; ++i) controls.push_back(ControlEntryJson(i));
  Json form = {{"Name", "Form1"},
               {"Caption", "Ten thousand controls"},
               {"ClientWidth", 120 + kColumns * 1320},
               {"ClientHeight", 120 + (kControls / kColumns) * 360},
               {"Controls", std::move(controls)}};
  return {{"format", "vitrelle-form"}, {"version", 1}, {"form", std::move(form)}};
}

// A design-mode application with the intrinsic controls registered, and the
// form file written under /tmp (removed at the end).
class Scene {
 public:
  Scene()
      : app_(desktop_, Application::Mode::kDesign),
        dir_("/tmp/vitrelle-hostbench-" + std::to_string(getpid())),
        text_(FormJson().dump(2)) {
    RegisterIntrinsicControls(registry_);
    std::filesystem::create_directories(dir_);
    std::ofstream(LoadPath(), std::ios::binary) << text_;
  }
  ~Scene() { std::filesystem::remove_all(dir_); }

  std::string LoadPath() const { return (dir_ / "load.vform").string(); }
  std::string SavePath() const { return (dir_ / "save.vform").string(); }
  const std::string& Text() const { return text_; }
  Form& Load() { return FormFile::Load(app_, registry_, LoadPath()); }
  const ControlRegistry& Registry() const { return registry_; }

 private:
  platform::Desktop desktop_;
  Application app_;
  ControlRegistry registry_;
  std::filesystem::path dir_;
  std::string text_;
};

void BM_HostFormFile(benchmark::State& state) {
  Scene scene;
  const Json parsed = Json::parse(scene.Text());
  Form& saved = scene.Load();
  if (static_cast<int>(saved.Controls().size()) != kControls) {
    state.SkipWithError("the form did not load every control");
    return;
  }
  double load_ns = 1e300, parse_ns = 1e300, save_ns = 1e300, format_ns = 1e300, dump_ns = 1e300;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Form& form = scene.Load();
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(Json::parse(scene.Text()));
    const auto t2 = Clock::now();
    FormFile::Save(saved, scene.Registry(), scene.SavePath());
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(FormFileWriter::Format(
        FormFile::Capture(saved, scene.Registry(), scene.SavePath()), scene.SavePath()));
    const auto t4 = Clock::now();
    benchmark::DoNotOptimize(parsed.dump(2));
    const auto t5 = Clock::now();
    state.PauseTiming();
    form.Unload();
    state.ResumeTiming();
    load_ns = std::min(load_ns, Ns(t1 - t0));
    parse_ns = std::min(parse_ns, Ns(t2 - t1));
    save_ns = std::min(save_ns, Ns(t3 - t2));
    format_ns = std::min(format_ns, Ns(t4 - t3));
    dump_ns = std::min(dump_ns, Ns(t5 - t4));
  }
  state.counters["load_ms"] = load_ns / 1e6;
  state.counters["parse_ms"] = parse_ns / 1e6;
  state.counters["save_ms"] = save_ns / 1e6;
  state.counters["dump_ms"] = dump_ns / 1e6;
  state.counters["load_ratio"] = load_ns / parse_ns;
  state.counters["save_ratio"] = save_ns / dump_ns;
  state.counters["format_ratio"] = format_ns / dump_ns;
}
BENCHMARK(BM_HostFormFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// Two sides timed over every iteration: each per control, and their ratio.
void PerControlCounters(benchmark::State& state, const char* measured, double measured_ns,
                        const char* floor, double floor_ns) {
  const double n = static_cast<double>(state.iterations()) * kControls;
  state.counters[measured] = measured_ns / n;
  state.counters[floor] = floor_ns / n;
  state.counters["ratio"] = measured_ns / floor_ns;
}

// What the floor reads: a control's two fields in a plain struct.
struct PlainControl {
  int left;
  std::string caption;
};

void BM_HostWalk(benchmark::State& state) {
  Scene scene;
  Form& form = scene.Load();
  struct Walked {
    Object* object;
    const char* text_property;
  };
  std::vector<Walked> walk;
  std::vector<PlainControl> plain;
  for (const ObjectRef& o : form.Controls()) {
    const char* property = o->ClassName() == "TextBox" ? "Text" : "Caption";
    walk.push_back({o.get(), property});
    plain.push_back({o->Get("Left").ToLong(), o->Get(property).ToString()});
  }
  if (static_cast<int>(walk.size()) != kControls) {
    state.SkipWithError("the form did not load every control");
    return;
  }
  double walk_ns = 0, scan_ns = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const Walked& w : walk) {
      benchmark::DoNotOptimize(w.object->Get("Left"));
      benchmark::DoNotOptimize(w.object->Get(w.text_property));
    }
    const auto t1 = Clock::now();
    for (const PlainControl& p : plain) {
      benchmark::DoNotOptimize(p.left);
      benchmark::DoNotOptimize(p.caption);
    }
    const auto t2 = Clock::now();
    walk_ns += Ns(t1 - t0);
    scan_ns += Ns(t2 - t1);
  }
  PerControlCounters(state, "walk_ns", walk_ns, "scan_ns", scan_ns);
}
BENCHMARK(BM_HostWalk);

// A form of the library's classes in turn, each placed new (no saved
// properties), in design mode.
Json LibraryFormJson() {
  constexpr const char* kClasses[] = {"Vitrelle.CleraCheck", "Vitrelle.CleraRadio",
                                      "Vitrelle.CleraFrame", "Vitrelle.CleraSlider"};
  Json controls = Json::array();
  for (int i = 0; i < kControls; ++i) {
    controls.push_back({{"Class", kClasses[i % 4]},
                        {"Name", "Control" + std::to_string(i + 1)},
                        {"Left", 120 + (i % kColumns) * 1320},
                        {"Top", 120 + (i / kColumns) * 360},
                        {"Width", 1200},
                        {"Height", 315}});
  }
  Json form = {{"Name", "Form1"},
               {"ClientWidth", 120 + kColumns * 1320},
               {"ClientHeight", 120 + (kControls / kColumns) * 360},
               {"Controls", std::move(controls)}};
  return {{"format", "vitrelle-form"}, {"version", 1}, {"form", std::move(form)}};
}

void BM_HostBindName(benchmark::State& state) {
  platform::Desktop desktop;
  Application app(desktop, Application::Mode::kDesign);
  const ControlRegistry registry = typelib::MakeControlRegistry();
  Form& form = FormFile::LoadDocument(
      app, registry, FormFileReader::Parse(LibraryFormJson().dump(), "library.vform"),
      "library.vform");
  struct Read {
    Object* object;
    const char* name;
    DispId id;
  };
  std::vector<Read> reads;
  for (const ObjectRef& o : form.Controls()) {
    const char* name = reads.size() % 2 == 0 ? "BackStyle" : "Value";
    const std::string_view names[] = {name};
    DispId id = DISPID_UNKNOWN;
    if (o->GetIDsOfNames(names, std::span<DispId>(&id, 1)) != platform::S_OK) {
      state.SkipWithError("a control did not bind its member's name");
      return;
    }
    reads.push_back({o.get(), name, id});
  }
  if (static_cast<int>(reads.size()) != kControls) {
    state.SkipWithError("the form did not load every control");
    return;
  }
  double name_ns = 0, id_ns = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const Read& r : reads) benchmark::DoNotOptimize(r.object->Get(r.name));
    const auto t1 = Clock::now();
    for (const Read& r : reads) benchmark::DoNotOptimize(r.object->GetById(r.id));
    const auto t2 = Clock::now();
    name_ns += Ns(t1 - t0);
    id_ns += Ns(t2 - t1);
  }
  PerControlCounters(state, "name_ns", name_ns, "id_ns", id_ns);
  form.Unload();
}
BENCHMARK(BM_HostBindName);

}  // namespace
}  // namespace vitrelle::host
