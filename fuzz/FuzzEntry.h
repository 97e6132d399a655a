// What each libFuzzer entry point shares: the input as text, and an
// exception that escapes a target (a FuzzFault, or one a refusal should have
// been) reported with its type and message before the process aborts, so
// that libFuzzer keeps the input as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "fuzz/FuzzFault.h"

namespace vitrelle::fuzz {

template <typename Target>
int RunFuzzInput(const std::uint8_t* data, std::size_t size, Target&& target) {
  try {
    target(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "==fuzz== uncaught %s: %s\n", TypeName(e).c_str(), e.what());
    std::abort();
  }
  return 0;
}

}  // namespace vitrelle::fuzz
