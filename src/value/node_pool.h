// The pool of blocks behind member map nodes: what the library's tests may ask of it.
#ifndef GROVE_SRC_VALUE_NODE_POOL_H
#define GROVE_SRC_VALUE_NODE_POOL_H

#include <cstddef>

namespace Json {
namespace detail {

/// Whether map nodes come from the pool (the GROVE_NODE_POOL build option). Without it each
/// node is an operator new of its own, and the pool holds nothing.
constexpr bool kNodePool = GROVE_NODE_POOL;

/// What the pool holds, over all block sizes.
struct PoolUsage {
  std::size_t sizes;       ///< block sizes with at least one slab
  std::size_t slabs;       ///< slabs obtained and not yet freed
  std::size_t emptySlabs;  ///< of those, the ones with no block out (one per size at most)
  std::size_t blocksOut;   ///< blocks handed out of the slabs: in use, or cached by threads
};

PoolUsage poolUsage();

/// Gives this thread's cached blocks back to the slabs, as the end of the thread does.
void flushThreadCache();

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_VALUE_NODE_POOL_H
