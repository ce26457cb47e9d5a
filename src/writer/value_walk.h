// What the writers share to walk a tree: the children of a container in order, and a walk
// that keeps its open containers on the heap, so that depth costs no native stack.
#ifndef GROVE_WRITER_VALUE_WALK_H
#define GROVE_WRITER_VALUE_WALK_H

#include <grove/value.h>

#include "value/value_access.h"

#include <cstdint>
#include <vector>

namespace Json {
namespace detail {

/// Yields the children of an array or object in order. Arrays give their elements in index
/// order: the stored members, and the shared null value for each index the sparse array does
/// not hold. The size of an array is its largest index plus one, so missing indexes lie only
/// before stored ones, and the walk ends with the last stored member.
class ChildCursor {
  // Map nodes are carved from the pool in the order a reader creates them, which is the order
  // of this walk, so memory a few kilobytes past the current node is what the walk reads next.
  // Asking for it early lets the memory work ahead of the walk's chain of dependent loads
  // (a cold walk over canada.json: 4.4 ms down to 3.0 ms).
  static constexpr std::uintptr_t kPrefetchDistance = 4096;
  static void prefetchAhead(const Value* node) {
#if defined(__GNUC__)
    __builtin_prefetch(
        reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(node) + kPrefetchDistance));
#else
    static_cast<void>(node);
#endif
  }

 public:
  /// `object` tells whether `container` is an object rather than an array.
  ChildCursor(const Value& container, bool object)
      : current_(ValueAccess::members(container).begin()),
        end_(ValueAccess::members(container).end()),
        object_(object) {}

  bool isObject() const { return object_; }

  /// Whether a child remains.
  bool more() const { return current_ != end_; }

  /// The key of the next member, [result, *keyEnd); objects only, while `more()`.
  const char* nextKey(const char** keyEnd) const {
    return ValueAccess::keyText(current_->first, keyEnd);
  }

  /// Moves to the next child and returns it; call only while `more()`.
  const Value& next() {
    if (!object_ && ValueAccess::index(current_->first) != index_++) {
      child_ = &Value::nullSingleton();
    } else {
      child_ = &current_->second;
      prefetchAhead(child_);
      ++current_;
    }
    return *child_;
  }

  /// The child last returned by `next`.
  const Value& child() const { return *child_; }

 private:
  Value::ObjectValues::const_iterator current_;
  Value::ObjectValues::const_iterator end_;
  const Value* child_ = nullptr;
  ArrayIndex index_ = 0;
  bool object_;
};

/// Writes the tree under `root` through `visitor`, holding the containers still open in
/// `frames` (emptied first; kept by the caller so that its storage is reused):
/// - `void writeScalar(const Value& value, ValueType kind)` writes a value of any other kind;
/// - `bool open(const Value& container, const ChildCursor& children)` writes a container
///   whole and returns false, or writes its opening and returns true to have its children
///   walked (only when it has some);
/// - `const Value* enterChild(ChildCursor& parent)` takes `parent.next()` and writes what leads
///   to it; it returns the child for the walk to write, or null when it has written it itself;
/// - `void leaveChild(const ChildCursor& parent)` follows `parent.child()`, once it is written;
/// - `void close(const ChildCursor& container)` follows the last child of an opened container.
/// Exceptions of the visitor propagate.
template <class Visitor>
void walkTree(Visitor& visitor, const Value& root, std::vector<ChildCursor>& frames) {
  frames.clear();
  const Value* value = &root;
  for (;;) {
    bool opened = false;
    if (value != nullptr) {
      const ValueType kind = value->type();
      if (kind == arrayValue || kind == objectValue) {
        ChildCursor children(*value, kind == objectValue);
        opened = visitor.open(*value, children);
        if (opened) frames.push_back(children);
      } else {
        visitor.writeScalar(*value, kind);
      }
    }
    // A value is written: leave it, closing every container whose last child it completes.
    while (!opened) {
      if (frames.empty()) return;
      ChildCursor& parent = frames.back();
      visitor.leaveChild(parent);
      if (parent.more()) break;
      visitor.close(parent);
      frames.pop_back();
    }
    value = visitor.enterChild(frames.back());
  }
}

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_VALUE_WALK_H
