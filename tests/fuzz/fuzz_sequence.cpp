// libFuzzer driver: document sequences read whole and from a stream in pieces.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  grove_fuzz::fuzzSequence(data, size);
  return 0;
}
