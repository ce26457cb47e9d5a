// libFuzzer driver: edits of a small tree checked against a model. Afterwards the node pool
// must have every block back, so that no edit leaves behind nodes that nothing frees.
#include "fuzz_edits.h"

#include "value/node_pool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Json::detail::flushThreadCache();
  const std::size_t before = Json::detail::poolUsage().blocksOut;
  grove_fuzz::fuzzEdits(data, size);
  Json::detail::flushThreadCache();
  grove_fuzz::require(Json::detail::poolUsage().blocksOut == before,
                      "the edits left nodes that nothing frees");
  return 0;
}
