// The member map's nodes walked and linked directly where the standard library is libstdc++: a
// map's destructor runs two out-of-line destructors per node, which the release of a whole tree
// mostly does not need, and a lookup then a hinted insertion compares a new key with several
// members twice over, where one descent finds both. Elsewhere the map's own operations serve.
#ifndef GROVE_SRC_VALUE_MAP_NODES_H
#define GROVE_SRC_VALUE_MAP_NODES_H

#include <grove/value.h>

#include "value/value_access.h"

#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Json {
namespace detail {

#if defined(__GLIBCXX__)
using MapNodeBase = std::_Rb_tree_node_base;
using MapNode = std::_Rb_tree_node<Value::ObjectValues::value_type>;

// A map's header node is the first member of its `_Rb_tree_header`, its node count next.
static_assert(std::is_standard_layout<std::_Rb_tree_header>::value &&
                  offsetof(std::_Rb_tree_header, _M_node_count) == sizeof(MapNodeBase),
              "the node count follows the header node");

/// A node for `members` holding a null value under a copy of `key`, made as the map makes one:
/// its allocator's block, then the key copied by its copy constructor. Throws what those
/// throw, with the block given back.
inline MapNode* makeMapNode(const Value::CZString& key) {
  MemberAllocator<MapNode> allocator;
  MapNode* const node = allocator.allocate(1);
  ::new (static_cast<void*>(node)) MapNode;
  try {
    ::new (static_cast<void*>(node->_M_valptr())) Value::ObjectValues::value_type(
        std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(nullValue));
  } catch (...) {
    node->~MapNode();
    allocator.deallocate(node, 1);
    throw;
  }
  return node;
}

/// Links `node` into `members` as the child of `parent` on the side `left` says, where its key
/// belongs, and counts it, as the map's own insertion does; never throws.
inline Value& linkMapNode(Value::ObjectValues& members, MapNode* node, MapNodeBase* parent,
                          bool left) noexcept {
  MapNodeBase* const header = members.end()._M_node;
  std::_Rb_tree_insert_and_rebalance(left, node, parent, *header);
  ++reinterpret_cast<std::_Rb_tree_header*>(header)->_M_node_count;
  return node->_M_valptr()->second;
}

/// The member of `members` (whose keys are all texts) under the text key `key`, or a new null
/// one under a copy of `key` at the place one descent of the tree found. Throws what
/// `makeMapNode` throws, `members` unchanged.
inline Value& findOrCreateNamedMember(Value::ObjectValues& members, const Value::CZString& key) {
  MapNodeBase* parent = members.end()._M_node;
  MapNodeBase* node = parent->_M_parent;
  int order = -1;  // an empty map takes the node as the header's left child
  while (node != nullptr) {
    Value::ObjectValues::value_type& member = *static_cast<MapNode*>(node)->_M_valptr();
    order = ValueAccess::compareTextKeys(key, member.first);
    if (order == 0) return member.second;
    parent = node;
    node = order < 0 ? node->_M_left : node->_M_right;
  }
  return linkMapNode(members, makeMapNode(key), parent, order < 0);
}

/// A new null member of `members` under a copy of `key`, which sorts after every key there:
/// the right child of the last node. Throws what `makeMapNode` throws, `members` unchanged.
inline Value& appendMember(Value::ObjectValues& members, const Value::CZString& key) {
  MapNodeBase* const header = members.end()._M_node;
  const bool empty = header->_M_parent == nullptr;
  return linkMapNode(members, makeMapNode(key), empty ? header : header->_M_right, empty);
}

/// Hands each node of `members` to `release(member, node)`, children before their parent, so
/// that `release` may give back the node's storage at once: the walk reads nothing of a node
/// once it is released. The map is left unusable, its nodes gone: only its own storage
/// remains, to be given back without its destructor.
template <class Release>
void releaseMapNodes(Value::ObjectValues& members, Release&& release) {
  using Base = std::_Rb_tree_node_base;
  using Node = std::_Rb_tree_node<Value::ObjectValues::value_type>;
  Base* const header = members.end()._M_node;
  Base* node = header->_M_parent;
  if (node == nullptr) return;
  const auto deepest = [](Base* from) {
    for (;;) {
      if (from->_M_left != nullptr) {
        from = from->_M_left;
      } else if (from->_M_right != nullptr) {
        from = from->_M_right;
      } else {
        return from;
      }
    }
  };
  node = deepest(node);
  while (node != header) {
    // Nodes are carved in the order a reader creates them, close to the order of this walk:
    // asking early for memory a few kilobytes on keeps the walk's dependent loads from waiting.
    __builtin_prefetch(reinterpret_cast<const char*>(node) + 4096);
    Base* const parent = node->_M_parent;
    Base* const next = parent != header && node == parent->_M_left && parent->_M_right != nullptr
                           ? deepest(parent->_M_right)
                           : parent;
    release(*static_cast<Node*>(node)->_M_valptr(), static_cast<void*>(node));
    node = next;
  }
}

/// The bytes of one map node, as the map's allocator asks for them.
constexpr std::size_t kMapNodeBytes = sizeof(std::_Rb_tree_node<Value::ObjectValues::value_type>);
#endif

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_VALUE_MAP_NODES_H
