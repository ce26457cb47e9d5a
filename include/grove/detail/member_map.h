// Not API: the allocator of the member maps inside `Json::Value`. It is installed because
// `Value::ObjectValues` is a public type, so code that uses the map instantiates the allocator
// and calls the two functions below; their contract (a block of the size asked for, given back
// with that size by any thread) is part of the library's ABI and is checked with it. How the
// blocks are pooled is not: that stays inside the library.
#ifndef GROVE_DETAIL_MEMBER_MAP_H
#define GROVE_DETAIL_MEMBER_MAP_H

#include <grove/types.h>

#include <cstddef>

namespace Json {
namespace detail {

/// Storage for one member map node of `size` bytes, aligned for any node. Throws std::bad_alloc
/// when there is no memory.
GROVE_API void* allocateMapNode(std::size_t size);
/// Gives back storage from `allocateMapNode`; any thread may give back any block.
GROVE_API void deallocateMapNode(void* node, std::size_t size) noexcept;

/// The allocator of member maps. It holds no state and all of them compare equal, so any map
/// can take over, copy or release the nodes of any other, in any thread.
template <typename T>
struct MemberAllocator {
  using value_type = T;
  MemberAllocator() = default;
  template <typename U>
  MemberAllocator(const MemberAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) { return static_cast<T*>(allocateMapNode(count * sizeof(T))); }
  void deallocate(T* node, std::size_t count) noexcept {
    deallocateMapNode(node, count * sizeof(T));
  }
};
template <typename T, typename U>
bool operator==(const MemberAllocator<T>&, const MemberAllocator<U>&) {
  return true;
}
template <typename T, typename U>
bool operator!=(const MemberAllocator<T>&, const MemberAllocator<U>&) {
  return false;
}

}  // namespace detail
}  // namespace Json

#endif  // GROVE_DETAIL_MEMBER_MAP_H
