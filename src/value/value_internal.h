// Internals shared by the value sources: member key building and string payload decoding.
#ifndef GROVE_SRC_VALUE_VALUE_INTERNAL_H
#define GROVE_SRC_VALUE_VALUE_INTERNAL_H

#include <grove/value.h>

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Json {
namespace detail {

/// The longest member name: a key's length has 30 bits. The value model refuses longer names
/// with the `LogicError` below, the readers with their "keylength >= 2^30" limit.
constexpr std::size_t kMaxKeyLength = (std::size_t(1) << 30) - 1;

/// Refuses a member name of 2^30 bytes or more, which a key's 30-bit length cannot hold.
/// Throws `LogicError` "in Json::Value: member name too long (2^30 bytes or more)". Reads no
/// byte of the name, so it may run before the range is known to be readable.
void checkKeyLength(std::size_t length);

/// Refuses index 4294967295: an array holding it would have a size that an `ArrayIndex` cannot
/// hold. Throws `LogicError` "in Json::Value::operator[](ArrayIndex): index 4294967295 is out of
/// range", the writable subscript's message, for every operation that would create it.
inline void checkIndex(ArrayIndex index) {
  if (index == Value::maxUInt)
    throwLogicError("in Json::Value::operator[](ArrayIndex): index 4294967295 is out of range");
}

/// A text key over [begin, end) that copies nothing; the length is checked (as above) before
/// anything else, so callers run it before they change anything. An empty range may have
/// null ends.
Value::CZString makeKey(const char* begin, const char* end,
                        Value::CZString::DuplicationPolicy policy);

/// The member stored under `key`, or `members.end()`: the lower bound, then key equality.
Value::ObjectValues::iterator findMember(Value::ObjectValues& members, const Value::CZString& key);

/// Runs `edit` on `value`, or, when `value` is null, on a new empty container of `kind` that
/// takes the null's place once `edit` has returned. An edit that throws (memory running out)
/// so leaves the null as it was, comments and offsets included; a promotion drops them.
template <typename Edit>
decltype(auto) editPromoted(Value& value, ValueType kind, Edit&& edit) {
  if (!value.isNull()) return edit(value);
  Value container(kind);
  if constexpr (std::is_void_v<decltype(edit(container))>) {
    edit(container);
    value = std::move(container);
  } else {
    decltype(auto) result = edit(container);
    value = std::move(container);
    return result;
  }
}

/// The bytes and length of a string payload: an owned payload starts with its 32-bit length,
/// a borrowed one is NUL-terminated text. `payload` is not null.
inline void decodeStringPayload(bool allocated, const char* payload, unsigned* length,
                                const char** text) {
  if (allocated) {
    std::memcpy(length, payload, sizeof(unsigned));
    *text = payload + sizeof(unsigned);
  } else {
    *length = static_cast<unsigned>(std::strlen(payload));
    *text = payload;
  }
}

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_VALUE_VALUE_INTERNAL_H
