// Access to a value's representation for the library's own readers and writers, which touch
// every node and so cannot afford a call, a check or a temporary per accessor.
#ifndef GROVE_SRC_VALUE_VALUE_ACCESS_H
#define GROVE_SRC_VALUE_VALUE_ACCESS_H

#include <grove/value.h>

#include "value/key_compare.h"
#include "value/node_pool.h"
#include "value/value_internal.h"

namespace Json {
namespace detail {

struct ValueAccess {
  /// The longest member name a value holds, which the readers check before they make one.
  static constexpr std::size_t kMaxKeyLength = detail::kMaxKeyLength;

  /// The members of an array or object (never null for those kinds).
  static const Value::ObjectValues& members(const Value& container) {
    return *container.value_.map_;
  }
  static Value::ObjectValues& members(Value& container) { return *container.value_.map_; }

  /// False when `value` certainly has no comment; true when it may have one.
  static bool mayHaveComments(const Value& value) { return value.comments_.ptr_ != nullptr; }

  // The payload of a value of the matching kind.
  static LargestInt intPayload(const Value& value) { return value.value_.int_; }
  static LargestUInt uintPayload(const Value& value) { return value.value_.uint_; }
  static double realPayload(const Value& value) { return value.value_.real_; }
  static bool boolPayload(const Value& value) { return value.value_.bool_; }
  /// The bytes of a string value, as `Value::getString`.
  static bool stringPayload(const Value& value, const char** begin, const char** end) {
    if (value.value_.string_ == nullptr) return false;
    unsigned length = 0;
    decodeStringPayload(value.isAllocated(), value.value_.string_, &length, begin);
    *end = *begin + length;
    return true;
  }

  /// Gives `value` the kind and payload of a fresh number or boolean, as swapping one in and
  /// releasing the old payload does, without the temporary; comments and offsets stay.
  static void setInt(Value& value, LargestInt payload) {
    clear(value, intValue);
    value.value_.int_ = payload;
  }
  static void setUInt(Value& value, LargestUInt payload) {
    clear(value, uintValue);
    value.value_.uint_ = payload;
  }
  static void setReal(Value& value, double payload) {
    clear(value, doubleValue);
    value.value_.real_ = payload;
  }
  static void setBool(Value& value, bool payload) {
    clear(value, boolValue);
    value.value_.bool_ = payload;
  }

  /// Gives `value` a new empty array or object (`kind`), as swapping one in and releasing the
  /// old payload does; comments and offsets stay. Throws std::bad_alloc, `value` unchanged.
  static void setContainer(Value& value, ValueType kind);

  /// The new null element of `array` at `index`, which is past every index it holds (as when
  /// a reader fills it in order); the largest index raises what `operator[]` raises.
  static Value& appendElement(Value& array, ArrayIndex index);

  /// The index of an index key.
  static ArrayIndex index(const Value::CZString& key) { return key.word(); }
  /// The bytes of a text key, [result, *end); null and null for an index key.
  static const char* keyText(const Value::CZString& key, const char** end) {
    *end = key.cstr_ != nullptr ? key.cstr_ + key.textLength() : nullptr;
    return key.cstr_;
  }

  /// The order of two text keys, negative, zero or positive: their first four bytes, which
  /// settle most comparisons without loading a text, then memcmp's over their common length,
  /// then the shorter first.
  static int compareTextKeys(const Value::CZString& left, const Value::CZString& right) {
    if (left.prefix_ != right.prefix_) return left.prefix_ < right.prefix_ ? -1 : 1;
    return compareKeyTexts(left.cstr_, left.textLength(), right.cstr_, right.textLength());
  }

  /// The member map of an array or object, to release it.
  static Value::ObjectValues* membersOf(Value& container) { return container.value_.map_; }
  /// Frees the comments of `value`, whose storage is then given back without its destructor.
  static void releaseComments(Value& value) noexcept {
    if (value.comments_.ptr_ != nullptr) value.comments_.~Comments();
  }
  /// Frees the text a key owns, as its destructor does.
  static void releaseKey(Value::CZString& key) noexcept {
    if (key.cstr_ != nullptr && key.storage_.policy_ == Value::CZString::ownText) {
      deallocateStringBlock(const_cast<char*>(key.cstr_), std::size_t(key.storage_.length_) + 1);
    }
  }

 private:
  static void clear(Value& value, ValueType kind) {
    if (value.type() != nullValue) value.releasePayload();
    value.setType(kind);
    value.setIsAllocated(false);
  }
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_VALUE_VALUE_ACCESS_H
