// A broken promise that a fuzz target checks for itself: a saved form that
// does not load again or saves to other bytes, objects left behind after a
// form has gone, a parsed script that reads differently line by line. The
// fuzzer turns it into a crash with the message; a test replaying the input
// fails with it.
#pragma once

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/Desktop.h"

namespace vitrelle::fuzz {

class FuzzFault : public std::logic_error {
 public:
  explicit FuzzFault(const std::string& what) : std::logic_error(what) {}
};

// The exception's class as written in C++ (std::out_of_range).
inline std::string TypeName(const std::exception& e) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
  return status == 0 ? name.get() : typeid(e).name();
}

// Throws FuzzFault when a desktop holds more or fewer objects than it did
// before `what` (a step that should give back everything it made).
inline void ExpectSameCounts(const platform::ObjectCounts& before,
                             const platform::ObjectCounts& after, std::string_view what) {
  if (before == after) return;
  auto text = [](const platform::ObjectCounts& c) {
    return fmt::format(
        "{} windows, {} DCs, {} bitmaps, {} palettes, {} regions, {} pictures, {} "
        "fonts",
        c.windows, c.dcs, c.bitmaps, c.palettes, c.regions, c.pictures, c.fonts);
  };
  throw FuzzFault(fmt::format("{} leaves objects behind: {} before, {} after", what, text(before),
                              text(after)));
}

}  // namespace vitrelle::fuzz
