// The host's Shell: the program named as a whole, the window styles it
// takes, and the run-time errors of a program that cannot be started.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "host/runtime/HostError.h"
#include "host/runtime/Shell.h"
#include "platform/Desktop.h"
#include "platform/RecordingServices.h"

namespace vitrelle::host::testing {
namespace {

TEST(HostShell, StartsThePathAsOneProgramAndReturnsItsTaskId) {
  platform::Desktop desktop({16, 16});
  // Stands in for the shell service: it records each call and starts no program, and the task id
  // of 4242 comes from it.
  vitrelle::testing::RecordingServices services(desktop);
  EXPECT_EQ(Shell("/opt/sys info/tool --flag"), 4242);
  EXPECT_EQ(Shell("tool", vbNormalFocus), 4242);
  ASSERT_EQ(services.shell->calls.size(), 2u);
  EXPECT_EQ(services.shell->calls[0].verb, "run");
  // The whole text goes over as a single argument, neither split at the space in the path nor at
  // the flag.
  EXPECT_EQ(services.shell->calls[0].args, std::vector<std::string>{"/opt/sys info/tool --flag"});
  EXPECT_EQ(services.shell->calls[0].show, vbMinimizedFocus) << "the default style";
  EXPECT_EQ(services.shell->calls[1].show, vbNormalFocus);
}

TEST(HostShell, RefusesWhatItCannotStartWithTheHostsErrors) {
  platform::Desktop desktop({16, 16});
  vitrelle::testing::RecordingServices services(desktop);
  struct Case {
    std::string path;
    std::int16_t style;
    int run_error;
    int number;
  };
  // A style of 5, 7 or -1 and an empty path are refused with error 5. Otherwise the service's
  // failure is translated: ENOENT and ENOTDIR to 53, EACCES to 70, and EINVAL to 5.
  const Case cases[] = {
      {"tool", 5, 0, 5},       {"tool", 7, 0, 5},       {"tool", -1, 0, 5},
      {"", 1, 0, 5},           {"tool", 1, ENOENT, 53}, {"tool", 1, ENOTDIR, 53},
      {"tool", 1, EACCES, 70}, {"tool", 1, EINVAL, 5},
  };
  for (const Case& c : cases) {
    services.shell->calls.clear();
    services.shell->run_error = c.run_error;
    try {
      Shell(c.path, c.style);
      ADD_FAILURE() << c.path << " " << c.style;
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), c.number) << c.style << " " << c.run_error;
    }
    // Bad arguments must be refused before the service is called; only the rows with a run error
    // get as far as one call.
    EXPECT_EQ(services.shell->calls.size(), c.run_error ? 1u : 0u) << c.style;
  }
  // The accepted styles have a gap at 5, so a plain range check from 0 to 6 would not do.
  for (std::int16_t style : {0, 1, 2, 3, 4, 6}) {
    services.shell->run_error = 0;
    EXPECT_NO_THROW(Shell("tool", style)) << style;
  }
}

}  // namespace
}  // namespace vitrelle::host::testing
