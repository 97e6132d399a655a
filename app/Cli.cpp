/*
 * Builds a CLI11 command tree, parses argv into option structs that live on the stack of the entry
 * function, then dispatches on the subcommand that was parsed. Checks attached to options run
 * during parsing and judge only the text. The screen size and the limits stay raw strings until
 * ApplyShared converts them, which has to happen before a form-loading command starts. Two try
 * blocks divide the failures: the first turns parse errors into help or a usage status, the second
 * turns exceptions from a running command into messages and statuses.
 */
#include "app/Cli.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/DemoCommand.h"
#include "app/HeadlessOptions.h"
#include "app/PlayCommand.h"
#include "app/PlayScript.h"
#include "app/RegisterCommand.h"
#include "app/RenderCommand.h"
#include "app/RunCommand.h"
#include "app/TypelibCommand.h"
#include "host/runtime/HostError.h"

namespace vitrelle::app {
namespace {

// The options every headless command shares; --limit may come many times,
// each NAME=VALUE checked as it is parsed and applied in order afterwards.
struct SharedOptions {
  // Empty means the option was not given, and ApplyShared then leaves HeadlessOptions::screen
  // unset.
  std::string screen;
  std::vector<std::string> limits;
};

// CLI11 keeps references to the variables bound here and writes to them during parse, so o and
// shared must outlive the App's parsing. Each form-loading command passes its own pair, so values
// given to one never show up in another.
void AddHeadlessOptions(CLI::App& cmd, HeadlessOptions& o, SharedOptions& shared) {
  std::string& screen = shared.screen;
  cmd.add_option("--dpi", o.dpi, "screen resolution: 96, 120 or 144 dots per inch")
      ->check(CLI::IsMember({96, 120, 144}));
  // The session's screen setup treats every depth other than 8 as 32, so this check is what turns
  // a value such as 16 into an error instead of a silent 32.
  cmd.add_option("--depth", o.depth, "colour depth of the screen: 8 (palette) or 32")
      ->check(CLI::IsMember({8, 32}));
  cmd.add_flag("--design", o.design, "load in design mode (not run, not activated)");
  // A CLI11 check returns an empty string to accept the text and a message to refuse it. The
  // parsed size is thrown away here: 800x600 passes, 800x0 gives the message.
  cmd.add_option("--screen", screen, "screen size in pixels, WxH (default: just the form)")
      ->check([](const std::string& s) {
        return ParseScreenSize(s) ? std::string() : "expected WxH, e.g. 800x600, got " + s;
      });
  cmd.add_option("--registry", o.registry,
                 "the registry file (default: $VITRELLE_REGISTRY, else "
                 "$XDG_CONFIG_HOME/vitrelle/registry.json or ~/.config/vitrelle/registry.json)");
  // A vector option would otherwise go on taking the words after it. With extra arguments off,
  // "--limit json_depth=50 a.vform" leaves a.vform to be the FORM instead of reading it as a
  // second limit.
  cmd.add_option("--limit", shared.limits,
                 "raise or lower a bound on the input, NAME=VALUE (repeatable): form_file_bytes, "
                 "script_bytes, json_depth, control_nesting, picture_pixels, form_picture_pixels")
      ->allow_extra_args(false)
      ->check([](const std::string& s) {
        // The setting is tried on throwaway limits, so the check and the later ApplyShared use the
        // same rules and nothing real changes while parsing is still under way.
        host::InputLimits scratch;
        return SetLimit(scratch, s);
      });
}

// Snapshots are written as PNG only.
std::string PngFileName(const std::string& path) {
  return HasPngExtension(path) ? std::string() : "expected a file name ending in .png, got " + path;
}

// A number of milliseconds the clock runs: what CLI11 would convert, with a
// message that says what is wanted.
std::string Milliseconds(const std::string& text) {
  int ms = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
  // The end test refuses trailing text such as "100ms", and ec refuses empty text and numbers too
  // large for an int. "-5" converts without error, so it needs the test against zero.
  if (ec == std::errc() && end == text.data() + text.size() && ms >= 0) return {};
  return fmt::format("expected a number of milliseconds (0 to {}), got {}",
                     std::numeric_limits<int>::max(), text);
}

constexpr const char* kExitStatuses =
    "Exit status:\n"
    "  0  done\n"
    "  1  a file could not be read or written, or the run failed\n"
    "  2  bad arguments, or a play script with bad lines (nothing ran)\n"
    "  3  a play script ran, but some of its commands failed (see the error lines of the "
    "trace)\n";

// Call this after a successful parse: the settings have passed their checks by then, so the
// message SetLimit returns is not looked at. For a repeated name the last one wins: json_depth=50
// followed by json_depth=80 leaves 80.
void ApplyShared(HeadlessOptions& o, const SharedOptions& shared) {
  if (!shared.screen.empty()) o.screen = ParseScreenSize(shared.screen);
  for (const std::string& setting : shared.limits) SetLimit(o.limits, setting);
}

// One line on the error stream, whatever the message held.
void ErrorLine(std::ostream& err, std::string_view message) {
  // Works on a copy, replacing line breaks one for one, so "a\r\nb" comes out with two spaces
  // between the letters.
  std::string line(message);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  err << "vitrelle: " << line << '\n';
}

}  // namespace

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App cli("Form controls with transparent backgrounds, on a desktop of their own", "vitrelle");
  // Exactly one subcommand is required, so a bare "vitrelle" ends as a ParseError with status 2.
  cli.require_subcommand(1);
  cli.footer(kExitStatuses);  // the subcommands made below inherit it

  RenderOptions render;
  SharedOptions render_shared;
  CLI::App* render_cmd = cli.add_subcommand("render", "render a form to a PNG, headless");
  render_cmd->add_option("FORM", render.form_path, "the form file (.vform)")->required();
  render_cmd->add_option("-o,--output", render.output_path, "the PNG to write")
      ->required()
      ->check(PngFileName);
  // The default shown in the help is read from a fresh RenderOptions, so the text follows the
  // struct when its default changes.
  render_cmd
      ->add_option("--wait", render.wait_ms,
                   fmt::format("milliseconds of clock to run before the snapshot (default {})",
                               RenderOptions{}.wait_ms))
      ->check(Milliseconds);
  AddHeadlessOptions(*render_cmd, render.headless, render_shared);

  PlayOptions play;
  SharedOptions play_shared;
  CLI::App* play_cmd =
      cli.add_subcommand("play", "run a form headless under a script, print the trace");
  play_cmd->add_option("FORM", play.form_path, "the form file (.vform)")->required();
  play_cmd->add_option("SCRIPT", play.script_path, "the play script")->required();
  AddHeadlessOptions(*play_cmd, play.headless, play_shared);

  RunOptions run;
  SharedOptions run_shared;
  CLI::App* run_cmd = cli.add_subcommand("run", "run a form live in a window");
  run_cmd->add_option("FORM", run.form_path, "the form file (.vform)")->required();
  run_cmd->add_option("--trace", run.trace_path,
                      "write the trace lines to this file (- for stdout)");
  AddHeadlessOptions(*run_cmd, run.desktop, run_shared);

  DemoOptions demo;
  CLI::App* demo_cmd = cli.add_subcommand("demo", "run the bundled demo form");
  demo_cmd->add_option("-o,--output", demo.output_path, "the PNG to write (headless)")
      ->check(PngFileName);

  TypelibOptions typelib;
  CLI::App* typelib_cmd = cli.add_subcommand("typelib", "print the published type description");
  typelib_cmd->add_flag("--json", typelib.json, "as JSON instead of interface-definition text");
  typelib_cmd->add_option("--tlb", typelib.tlb_path,
                          "write it as a binary type library file instead (the runtime's "
                          "library it imports goes beside it)");

  // Both structs go to the same RegisterCommand::Run; the action set here, before parsing, is what
  // tells the two subcommands apart.
  RegisterOptions reg;
  RegisterOptions unreg;
  unreg.action = RegisterOptions::Action::kUnregister;
  CLI::App* register_cmd =
      cli.add_subcommand("register", "register the library's classes in the registry store");
  CLI::App* unregister_cmd =
      cli.add_subcommand("unregister", "take the library's registration out of the registry store");
  // The list holds copies of pointers, so the options bind to the fields of reg and unreg
  // themselves, which are still alive when parse writes to them.
  for (auto [cmd, o] : {std::pair{register_cmd, &reg}, std::pair{unregister_cmd, &unreg}}) {
    cmd->add_option("--module", o->module,
                    "the library's shared library (default: the libvitrelle.so beside vitrelle)");
    cmd->add_option("--registry", o->registry,
                    "the registry file (default: $VITRELLE_REGISTRY, else "
                    "$XDG_CONFIG_HOME/vitrelle/registry.json or ~/.config/vitrelle/registry.json)");
  }

  try {
    // Both help requests derive from ParseError in CLI11, so their handlers must stand before the
    // general one; otherwise --help would be reported as an error with status 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << cli.help();  // the selected subcommand's help, when there is one
    return kExitOk;
  } catch (const CLI::CallForAllHelp&) {
    out << cli.help("", CLI::AppFormatMode::All);
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    // A mistyped command gets a message of its own. For "vitrelle rendr a.vform" the first word is
    // no option and matches no subcommand, so it is named as unknown. "vitrelle render" without a
    // FORM matches render, so CLI11's message about the missing argument is printed instead.
    std::string first = argc > 1 ? argv[1] : "";
    bool unknown_command = !first.empty() && first[0] != '-';
    for (CLI::App* sub :
         {render_cmd, play_cmd, run_cmd, demo_cmd, typelib_cmd, register_cmd, unregister_cmd}) {
      unknown_command = unknown_command && !sub->check_name(first);
    }
    if (unknown_command) {
      ErrorLine(err, fmt::format("unknown command '{}' (expected render, play, run, demo, typelib, "
                                 "register or unregister)",
                                 first));
    } else {
      ErrorLine(err, e.what());
    }
    return kExitUsage;
  }

  try {
    // As just one subcommand is accepted, at most one of these branches is taken.
    if (render_cmd->parsed()) {
      ApplyShared(render.headless, render_shared);
      RenderCommand::Run(render);
    } else if (play_cmd->parsed()) {
      ApplyShared(play.headless, play_shared);
      // The returned number counts failed script commands. Zero falls through to the common
      // success return, while a script that could not be parsed arrives as a ScriptError.
      if (int failed = PlayCommand::Run(play, out); failed > 0) {
        ErrorLine(err, fmt::format("{}: {} {} failed (see the error lines of the trace)",
                                   play.script_path, failed, failed == 1 ? "command" : "commands"));
        return kExitCommandsFailed;
      }
    } else if (run_cmd->parsed()) {
      ApplyShared(run.desktop, run_shared);
      // The live run decides its own exit status, which is passed on unchanged.
      return RunCommand::Run(run, out);
    } else if (demo_cmd->parsed()) {
      DemoCommand::Run(demo, out);
    } else if (typelib_cmd->parsed()) {
      TypelibCommand::Run(typelib, out);
    } else if (register_cmd->parsed()) {
      RegisterCommand::Run(reg, out);
    } else if (unregister_cmd->parsed()) {
      RegisterCommand::Run(unreg, out);
    }
  } catch (const ScriptError& e) {
    // Handlers are tried in order, so the specific ones stand before std::exception. Each message
    // gets its own error line, and the status is the one for bad arguments.
    for (const std::string& m : e.messages()) ErrorLine(err, m);
    return kExitUsage;
  } catch (const host::HostError& e) {
    ErrorLine(err, fmt::format("error {}: {}", e.Number(), e.Description()));
    return kExitFailed;
  } catch (const std::exception& e) {
    ErrorLine(err, e.what());
    return kExitFailed;
  }
  // Reached by the commands that report failure only by throwing, and by a play run with no failed
  // commands.
  return kExitOk;
}

}  // namespace vitrelle::app
