// The order of member keys: indexes by value, texts bytewise, compared a word at a time.
#include <grove/value.h>

#include "value/key_compare.h"
#include "value/value_access.h"

// Every map operation of the library compares keys. Marked so, the comparison inlines into them
// under link-time optimisation although it lives here, behind the library boundary, rather
// than in the public header; GCC warns that a call from another unit without that
// optimisation stays a call, which is what we want.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#endif

namespace Json {

__attribute__((always_inline)) bool Value::CZString::operator<(const CZString& other) const {
  if (cstr_ == nullptr) return word() < other.word();
  if (other.cstr_ == nullptr) throwLogicError("assert json failed");
  return detail::ValueAccess::compareTextKeys(*this, other) < 0;
}

__attribute__((always_inline)) bool Value::CZString::operator==(const CZString& other) const {
  if (cstr_ == nullptr) return word() == other.word();
  if (textLength() != other.textLength()) return false;
  if (other.cstr_ == nullptr) throwLogicError("assert json failed");
  if (prefix_ != other.prefix_) return false;
  return detail::compareText(cstr_, other.cstr_, textLength()) == 0;
}

}  // namespace Json

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
