// libFuzzer entry point: bytes as a play script, run against the fixed form
// (ScriptRunTarget).
#include <memory>

#include "fuzz/FuzzEntry.h"
#include "fuzz/ScriptRunTarget.h"

namespace {
std::unique_ptr<vitrelle::fuzz::ScriptRunTarget> target;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  target = std::make_unique<vitrelle::fuzz::ScriptRunTarget>(VITRELLE_FUZZ_FORM);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vitrelle::fuzz::RunFuzzInput(data, size,
                                      [](std::string_view bytes) { target->Run(bytes); });
}
