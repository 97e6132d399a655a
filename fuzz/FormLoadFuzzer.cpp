// libFuzzer entry point: bytes as a form file (FormLoadTarget).
#include "fuzz/FormLoadTarget.h"
#include "fuzz/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vitrelle::fuzz::RunFuzzInput(data, size, vitrelle::fuzz::FormLoadTarget::Run);
}
