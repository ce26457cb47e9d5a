// The member map's nodes walked directly where the standard library is libstdc++: its tree
// step is an out-of-line call per member, and a map's destructor runs two destructors per node
// that a release of a whole tree mostly does not need. Elsewhere the standard operations serve.
#ifndef GROVE_SRC_VALUE_MAP_NODES_H
#define GROVE_SRC_VALUE_MAP_NODES_H

#include <grove/value.h>

#include <iterator>

namespace Json {
namespace detail {

#if defined(__GLIBCXX__)
/// The member after `member`, as `++member` (the same steps as libstdc++'s own, inlined).
inline Value::ObjectValues::const_iterator nextMember(Value::ObjectValues::const_iterator member) {
  using Base = std::_Rb_tree_node_base;
  const Base* node = member._M_node;
  if (node->_M_right != nullptr) {
    node = node->_M_right;
    while (node->_M_left != nullptr) node = node->_M_left;
  } else {
    const Base* parent = node->_M_parent;
    while (node == parent->_M_right) {
      node = parent;
      parent = parent->_M_parent;
    }
    if (node->_M_right != parent) node = parent;
  }
  return Value::ObjectValues::const_iterator(node);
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
#else
inline Value::ObjectValues::const_iterator nextMember(Value::ObjectValues::const_iterator member) {
  return std::next(member);
}
#endif

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_VALUE_MAP_NODES_H
