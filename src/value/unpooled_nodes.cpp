// Member map nodes without the pool (GROVE_NODE_POOL off): each node is an allocation of its
// own, so that a leak checker reports a leaked node instead of a slab still reachable.
#include "value/node_pool.h"

#include <grove/value.h>

#include <new>

namespace Json {
namespace detail {

void* allocateMapNode(std::size_t size) { return ::operator new(size); }

void deallocateMapNode(void* node, std::size_t size) noexcept { ::operator delete(node, size); }

PoolUsage poolUsage() { return PoolUsage{0, 0, 0, 0}; }

void flushThreadCache() {}

}  // namespace detail
}  // namespace Json
