// libFuzzer driver: path compilation, resolve and make on a small tree.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  grove_fuzz::fuzzPath(data, size);
  return 0;
}
