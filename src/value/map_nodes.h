// The member map's nodes walked directly where the standard library is libstdc++: a map's
// destructor runs two out-of-line destructors per node, which the release of a whole tree
// mostly does not need. Elsewhere the map's destructor serves.
#ifndef GROVE_SRC_VALUE_MAP_NODES_H
#define GROVE_SRC_VALUE_MAP_NODES_H

#include <grove/value.h>

namespace Json {
namespace detail {

#if defined(__GLIBCXX__)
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
