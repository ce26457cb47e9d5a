// Key validation shared by the reader and writer builders, whose settings live in a Value.
#ifndef GROVE_SRC_VALUE_SETTINGS_KEYS_H
#define GROVE_SRC_VALUE_SETTINGS_KEYS_H

#include <grove/value.h>

#include <set>

namespace Json {
namespace detail {

/// Walks the members of `settings` in order. A name outside `known` makes the answer false at
/// once when `invalid` is null; otherwise the member is copied into `*invalid` under its name.
/// Returns true when `invalid` is null, else whether `*invalid` is empty at the end.
bool validateSettingKeys(const Value& settings, const std::set<String>& known, Value* invalid);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_VALUE_SETTINGS_KEYS_H
