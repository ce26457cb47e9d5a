// Member map nodes and string blocks without the pool (GROVE_NODE_POOL off): each is an
// allocation of its own, so that a leak checker reports a leaked block instead of a slab still
// reachable.
#include "value/node_pool.h"

#include <grove/value.h>

#include <cstdlib>
#include <new>

namespace Json {
namespace detail {

void* allocateMapNode(std::size_t size) { return ::operator new(size); }

void deallocateMapNode(void* node, std::size_t size) noexcept { ::operator delete(node, size); }

void deallocateMapNodes(void* first, void*, unsigned count, std::size_t size) noexcept {
  for (; count != 0; --count) {
    void* next = *static_cast<void**>(first);
    ::operator delete(first, size);
    first = next;
  }
}

void* allocateStringBlock(std::size_t size) noexcept { return std::malloc(size); }

void deallocateStringBlock(void* block, std::size_t) noexcept { std::free(block); }

PoolUsage poolUsage() { return PoolUsage{0, 0, 0, 0}; }

void flushThreadCache() {}

}  // namespace detail
}  // namespace Json
