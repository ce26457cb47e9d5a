// libFuzzer driver: strict read, every writer, read back.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  grove_fuzz::fuzzRoundTrip(data, size);
  return 0;
}
