// The vitrelle command line: the subcommands, their options, and the one
// place where failures become messages and exit statuses.
//
//   vitrelle render FORM -o FILE.png [--wait MS] [--dpi N] [--depth 8|32] [--design] [--screen WxH]
//   vitrelle play FORM SCRIPT [--dpi N] [--depth 8|32] [--design] [--screen WxH]
//   vitrelle run FORM [--trace FILE] [--dpi N] [--depth 8|32] [--design] [--screen WxH]
//   vitrelle demo [-o FILE.png]
//   vitrelle typelib [--json] [--tlb FILE]
//   vitrelle register [--module FILE] [--registry FILE]
//   vitrelle unregister [--module FILE] [--registry FILE]
//
// Exit status: 0 when everything worked; 1 when a file or a run failed (one
// line on the error stream, nothing half-written); 2 for bad arguments, and
// for a script that does not parse (every bad line is reported, and nothing
// runs); 3 when a play script ran to its end but some of its commands failed
// (each printed its error line in the trace, the script went on, and a
// closing line on the error stream counts them).
#pragma once

#include <ostream>

namespace vitrelle::app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCommandsFailed = 3;

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace vitrelle::app
