// Saving under kill -9: the vitrelle command line plays a script that saves a
// large form (a picture of noise, hundreds of controls) over one file again
// and again, each save with other content than the one before, and is killed
// with SIGKILL at a random moment of its run. Whatever the moment, the file
// must hold the whole form of the last save that was reported done (the
// trace's `get` line after it) or of the one after it, never a part of one;
// at most the save that was cut off may leave its temporary file, and a run
// that ends by itself leaves none.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "StressRuns.h"
#include "check/SavedFiles.h"
#include "host/files/Base64.h"
#include "platform/Png.h"

extern char** environ;

namespace vitrelle::stress {
namespace {

using check::testing::ReadFile;
using check::testing::ScratchDir;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr int kSaves = 4;  // saves in one run, each of other content
constexpr int kControls = 600;

// Form1 with a picture of noise (which does not compress) and kControls
// labels, check boxes and text boxes in turn: a file of a few megabytes.
Json BigForm(std::uint32_t seed) {
  platform::Image noise;
  noise.width = 900;
  noise.height = 700;
  std::mt19937 random(seed);
  noise.pixels.resize(static_cast<std::size_t>(noise.width) * noise.height);
  for (std::uint32_t& p : noise.pixels) p = 0xFF000000u | (random() & 0xFFFFFFu);
  const std::string png = host::Base64Encode(platform::EncodePng(noise));
  Json controls = Json::array();
  const char* classes[] = {"Label", "CheckBox", "TextBox"};
  for (int i = 0; i < kControls; ++i) {
    const std::string cls = classes[i % 3];
    const std::string name = cls + std::to_string(i + 1);
    Json props = cls == "TextBox" ? Json{{"Text", "text of " + name}}
                                  : Json{{"Caption", "caption of " + name}};
    controls.push_back({{"Class", cls},
                        {"Name", name},
                        {"Left", 120 + (i % 6) * 2200},
                        {"Top", 120 + (i / 6) * 330},
                        {"Width", 2100},
                        {"Height", 300},
                        {"Properties", props}});
  }
  Json form = {{"Name", "Form1"},
               {"Caption", "Saved under kill"},
               {"ClientWidth", 13500},
               {"ClientHeight", 33600},
               {"Picture", {{"Picture", {{"Format", "png"}, {"Data", png}}}}},
               {"Controls", controls}};
  return {{"format", "vitrelle-form"}, {"version", 1}, {"form", form}};
}

// Save i (1 ..) goes to save_path(i); the `get` after it reports it done.
std::string SaveScript(const std::function<std::string(int)>& save_path) {
  std::string script;
  for (int i = 1; i <= kSaves; ++i) {
    script += "set Label1.Caption \"save " + std::to_string(i) + "\"\n";
    script += "save " + save_path(i) + "\n";
    script += "get Label1.Caption\n";
  }
  return script;
}

struct PlayRun {
  bool killed = false;  // by our SIGKILL, rather than ending by itself
  int exit_status = -1;
  std::string trace;
  // The file as it was while the temporary file of the save to cut off was
  // there (a kill inside a save only).
  std::optional<std::string> during_save;
};

// When a run is killed: `after` from its start, or, with `in_save` k,
// `after` from the moment the temporary file of its k-th save appears.
struct KillPoint {
  std::chrono::microseconds after{0};
  int in_save = 0;
};

// The temporary files a save of `target` makes beside it.
std::vector<std::string> TempFilesOf(const std::filesystem::path& target) {
  std::vector<std::string> found;
  const std::string prefix = "." + target.filename().string() + ".tmp-";
  for (const auto& e : std::filesystem::directory_iterator(target.parent_path())) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0) found.push_back(name);
  }
  return found;
}

// Waits until the k-th temporary file of `target` appears (true), or the
// process ends first (false: it is left to be reaped).
bool AwaitSave(pid_t pid, const std::filesystem::path& target, int k) {
  std::string last;
  int seen = 0;
  while (true) {
    siginfo_t info{};
    if (waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) {
      return false;
    }
    const std::vector<std::string> temps = TempFilesOf(target);
    if (!temps.empty() && temps.front() != last) {
      last = temps.front();
      if (++seen == k) return true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

// Starts `vitrelle play --design FORM SCRIPT` (no shell between), kills it
// at the kill point unless it has ended by then, and waits for it.
PlayRun Play(const ScratchDir& dir, const std::string& form, const std::string& script,
             const std::filesystem::path& target, std::optional<KillPoint> kill_at) {
  const std::string out = dir.Path("trace.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, dir.Path("errors.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> args{VITRELLE_CLI, "play", "--design", form, script};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(rc);
    return {};
  }
  PlayRun run;
  if (kill_at && (kill_at->in_save == 0 || AwaitSave(pid, target, kill_at->in_save))) {
    // Killed at once, the file is read after the kill (the save cut off
    // cannot have renamed its temporary file in between); else while the
    // save goes on.
    const bool at_once = kill_at->after.count() == 0;
    if (at_once) kill(pid, SIGKILL);
    if (kill_at->in_save > 0) run.during_save = ReadFile(target.string());
    if (!at_once) {
      std::this_thread::sleep_for(kill_at->after);
      kill(pid, SIGKILL);  // a process that has ended already is not touched
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  run.trace = ReadFile(out);
  return run;
}

int CountLines(const std::string& text, const std::string& start) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find(start, at)) != std::string::npos; at += start.size()) {
    if (at == 0 || text[at - 1] == '\n') ++n;
  }
  return n;
}

TEST(SaveKillTest, TheFileIsAlwaysAWholeSaveAndNoTemporaryFileOutlivesASave) {
  const std::vector<std::uint32_t> seeds = Seeds(1, 1);
  const std::uint32_t seed = seeds.front();
  PrintSeeds(seeds);
  ScratchDir dir("save-kill");
  const std::string form = dir.Path("big.vform");
  std::ofstream(form, std::ios::binary) << BigForm(seed).dump(2);

  // The reference run: every save to a file of its own, save 0 the form as
  // it loaded.
  auto ref = [&](int i) { return dir.Path("ref-" + std::to_string(i) + ".vform"); };
  const std::string ref_script = dir.Path("ref.play");
  std::ofstream(ref_script) << "save " << ref(0) << "\n" << SaveScript(ref);
  const Clock::time_point start = Clock::now();
  const PlayRun reference = Play(dir, form, ref_script, ref(0), std::nullopt);
  const auto run_time = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  ASSERT_EQ(reference.exit_status, 0) << ReadFile(dir.Path("errors.txt"));
  ASSERT_EQ(CountLines(reference.trace, "Label1.Caption = "), kSaves) << reference.trace;
  std::vector<std::string> saved;
  for (int i = 0; i <= kSaves; ++i) saved.push_back(ReadFile(ref(i)));
  for (int i = 1; i <= kSaves; ++i) ASSERT_NE(saved[i], saved[i - 1]) << "save " << i;
  std::cout << "[ saves    ] " << kSaves << " of " << saved[1].size() << " bytes; a run takes "
            << run_time.count() / 1000 << " ms\n";

  const std::filesystem::path target = dir.Path("target.vform");
  const std::string script = dir.Path("kill.play");
  std::ofstream(script) << SaveScript([&](int) { return target.string(); });
  std::mt19937 random(seed);
  // Every other run is killed at a moment anywhere in it (a little past its
  // end too); the others inside a save chosen at random, up to 10 ms after
  // its temporary file appeared.
  std::uniform_int_distribution<std::int64_t> moment(0, run_time.count() * 11 / 10);
  std::uniform_int_distribution<std::int64_t> in_save(0, 10000);
  std::uniform_int_distribution<int> which_save(1, kSaves);
  const std::int64_t trials = Scaled(30, 4);
  int killed = 0, cut_mid_save = 0, done_before_kill = 0;
  auto run_killed_at = [&](const KillPoint& at, const std::string& name) {
    std::filesystem::remove(target);
    for (const std::string& t : TempFilesOf(target)) std::filesystem::remove(dir.Path(t));
    std::filesystem::copy_file(ref(0), target);
    const PlayRun run = Play(dir, form, script, target, at);
    const int reported = CountLines(run.trace, "Label1.Caption = ");
    SCOPED_TRACE(name + ", killed " + std::to_string(at.after.count()) + " us after " +
                 (at.in_save ? "save " + std::to_string(at.in_save) + " began" : "the start") +
                 ", " + std::to_string(reported) + " saves reported done; " + ReplayHint(seed));
    const std::string now = ReadFile(target.string());
    const std::vector<std::string> temps = TempFilesOf(target);
    if (run.during_save) {
      const int k = at.in_save;
      EXPECT_TRUE(*run.during_save == saved[k - 1] || *run.during_save == saved[k])
          << "while save " << k << " was writing, the file was neither save " << k - 1
          << " nor save " << k;
    }
    if (!run.killed) {
      ++done_before_kill;
      EXPECT_EQ(run.exit_status, 0);
      EXPECT_EQ(reported, kSaves);
      EXPECT_TRUE(now == saved[kSaves]) << "a run that ended leaves the last save";
      EXPECT_TRUE(temps.empty()) << "a run that ended left " << temps.front();
      return;
    }
    ++killed;
    ASSERT_LE(reported, kSaves);
    const bool last_done = now == saved[reported];
    const bool next_done = reported < kSaves && now == saved[reported + 1];
    EXPECT_TRUE(last_done || next_done) << "the file is neither save " << reported << " nor save "
                                        << reported + 1 << " (" << now.size() << " bytes)";
    EXPECT_LE(temps.size(), 1u) << "more temporary files than the one save cut off";
    if (!temps.empty()) ++cut_mid_save;
  };
  for (std::int64_t trial = 0; trial < trials; ++trial) {
    KillPoint at;
    if (trial % 2 == 0) {
      at.after = std::chrono::microseconds(moment(random));
    } else {
      at.in_save = which_save(random);
      at.after = std::chrono::microseconds(in_save(random));
    }
    run_killed_at(at, "trial " + std::to_string(trial));
  }
  // Writing the file is a short part of a save (most of it builds the text
  // first), and a slow build, under the sanitizers say, may have let every
  // kill above miss it. Then runs killed the moment a temporary file shows
  // make sure at least one save was cut off inside its write.
  int extra = 0;
  while (cut_mid_save == 0 && extra < 20) {
    ++extra;
    run_killed_at(KillPoint{std::chrono::microseconds(0), 1 + extra % kSaves},
                  "extra run " + std::to_string(extra));
  }
  std::cout << "[ kills    ] " << killed << " of " << trials + extra << " runs killed (" << extra
            << " of them the moment a save began), " << cut_mid_save << " in the middle of a save; "
            << done_before_kill << " ended first\n";
  // Runs that never cut into a save would test nothing.
  EXPECT_GT(cut_mid_save, 0);
}

}  // namespace
}  // namespace vitrelle::stress
