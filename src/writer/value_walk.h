// What the writers share to walk a tree: dispatch by kind, and array elements in index order.
#ifndef GROVE_WRITER_VALUE_WALK_H
#define GROVE_WRITER_VALUE_WALK_H

#include <grove/value.h>

namespace Json {
namespace detail {

/// Hands `value` to `writer.writeArray`, `writer.writeObject` or, for every other kind,
/// `writer.writeScalar` with the kind.
template <class TreeWriter>
void writeByKind(TreeWriter& writer, const Value& value) {
  const ValueType kind = value.type();
  switch (kind) {
    case arrayValue:
      writer.writeArray(value);
      break;
    case objectValue:
      writer.writeObject(value);
      break;
    default:
      writer.writeScalar(value, kind);
      break;
  }
}

/// Yields the elements of an array in index order: the stored members, and the shared null
/// value for each index the sparse array does not hold. The size of an array is its largest
/// index plus one, so missing indexes lie only before stored ones, and the walk ends with the
/// last stored member.
class ElementCursor {
 public:
  explicit ElementCursor(const Value& array) : current_(array.begin()), end_(array.end()) {}

  /// Whether an element remains.
  bool more() const { return current_ != end_; }

  /// The next element; call only while `more()`.
  const Value& next() {
    if (current_.index() != index_++) return Value::nullSingleton();
    const Value& element = *current_;
    ++current_;
    return element;
  }

 private:
  Value::const_iterator current_;
  Value::const_iterator end_;
  ArrayIndex index_ = 0;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_VALUE_WALK_H
