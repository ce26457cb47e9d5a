// Equality by JSON's rules, as the "test" operation of a patch compares values.
#ifndef GROVE_SRC_EDIT_JSON_EQUALITY_H
#define GROVE_SRC_EDIT_JSON_EQUALITY_H

#include <grove/value.h>

namespace Json {
namespace detail {

// Whether `left` and `right` are the same JSON: as `Value::operator==`, except that numbers of
// different kinds are equal when they are the same number (1, 1u and 1.0). Any depth is walked
// in bounded native stack.
bool jsonEquals(const Value& left, const Value& right);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_EDIT_JSON_EQUALITY_H
