// libFuzzer driver: the legacy Reader with features from the first byte.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  grove_fuzz::fuzzLegacyReader(data, size);
  return 0;
}
