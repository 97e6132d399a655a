// libFuzzer entry point: bytes as a play script, parsed (ScriptParseTarget).
#include "fuzz/FuzzEntry.h"
#include "fuzz/ScriptParseTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vitrelle::fuzz::RunFuzzInput(data, size, vitrelle::fuzz::ScriptParseTarget::Run);
}
