// What the writers share to walk a tree: dispatch by kind, and array elements in index order.
#ifndef GROVE_WRITER_VALUE_WALK_H
#define GROVE_WRITER_VALUE_WALK_H

#include <grove/value.h>

namespace Json {
namespace detail {

/// Hands `value` to `writer.writeArray`, `writer.writeObject` or, for every other kind,
/// `writer.writeScalar`.
template <class TreeWriter>
void writeByKind(TreeWriter& writer, const Value& value) {
  switch (value.type()) {
    case arrayValue:
      writer.writeArray(value);
      break;
    case objectValue:
      writer.writeObject(value);
      break;
    default:
      writer.writeScalar(value);
      break;
  }
}

/// Yields element 0, 1, ... of an array: the stored member, or the shared null value for an
/// index the sparse array does not hold.
class ElementCursor {
 public:
  explicit ElementCursor(const Value& array) : current_(array.begin()), end_(array.end()) {}

  /// The element at `index`; indexes must be asked for in increasing order.
  const Value& at(ArrayIndex index) {
    if (current_ != end_ && current_.index() == index) {
      const Value& element = *current_;
      ++current_;
      return element;
    }
    return Value::nullSingleton();
  }

 private:
  Value::const_iterator current_;
  Value::const_iterator end_;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_VALUE_WALK_H
