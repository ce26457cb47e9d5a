// libFuzzer driver: the configurable reader with settings from the first bytes.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  grove_fuzz::fuzzCharReader(data, size);
  return 0;
}
