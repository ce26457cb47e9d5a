// The pool of blocks behind member map nodes and string storage: the library's own entry
// points for strings, and what its tests may ask of it.
#ifndef GROVE_SRC_VALUE_NODE_POOL_H
#define GROVE_SRC_VALUE_NODE_POOL_H

#include <grove/detail/member_map.h>

#include <cstddef>

namespace Json {
namespace detail {

/// Whether map nodes and short texts come from the pool (the GROVE_NODE_POOL build option).
/// Without it each node is an operator new and each text a malloc of its own, and the pool
/// holds nothing.
constexpr bool kNodePool = GROVE_NODE_POOL;

/// What the pool holds, over all block sizes.
struct PoolUsage {
  std::size_t sizes;       ///< block sizes with at least one slab
  std::size_t slabs;       ///< slabs obtained and not yet freed
  std::size_t emptySlabs;  ///< of those, the ones with no block out (one per size at most)
  std::size_t blocksOut;   ///< blocks handed out of the slabs: in use, or cached by threads
};

PoolUsage poolUsage();

/// Storage of `size` bytes for a string or key text: from the pool when it is small enough,
/// else from malloc (and every block from malloc without the pool). Null when there is no
/// memory, so that callers report their own errors.
void* allocateStringBlock(std::size_t size) noexcept;

/// Gives back a block from `allocateStringBlock` of the same `size`; any thread may.
void deallocateStringBlock(void* block, std::size_t size) noexcept;

/// Gives back `count` blocks of `size` bytes chained through their first word, `first` to
/// `last` (whose link is not read), all in one step; for `NodeBatch`.
void deallocateMapNodes(void* first, void* last, unsigned count, std::size_t size) noexcept;

/// Map nodes of one size given back together by one thread, as the release of a tree does:
/// each is linked into a chain as it comes, and the chain is handed to the pool a few dozen
/// at a time, the thread's cache looked up once for each. Without the pool each goes at once.
class NodeBatch {
 public:
  static constexpr unsigned kNodes = 64;

  explicit NodeBatch(std::size_t size) : size_(size) {}
  ~NodeBatch() { giveBack(); }
  NodeBatch(const NodeBatch&) = delete;
  NodeBatch& operator=(const NodeBatch&) = delete;

  /// Gives back `node`, whose bytes are no longer read.
  void add(void* node) noexcept {
    if (!kNodePool) {
      deallocateMapNode(node, size_);
      return;
    }
    // Chained in the order given, so that the slabs hand the blocks out again in that order,
    // which is close to their address order.
    if (first_ == nullptr) {
      first_ = node;
    } else {
      *static_cast<void**>(last_) = node;
    }
    last_ = node;
    if (++count_ == kNodes) giveBack();
  }

 private:
  void giveBack() noexcept {
    if (count_ == 0) return;
    deallocateMapNodes(first_, last_, count_, size_);
    first_ = last_ = nullptr;
    count_ = 0;
  }

  std::size_t size_;
  void* first_ = nullptr;
  void* last_ = nullptr;
  unsigned count_ = 0;
};

/// Gives this thread's cached blocks back to the slabs, as the end of the thread does.
void flushThreadCache();

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_VALUE_NODE_POOL_H
