// Key validation shared by the reader and writer builders, whose settings live in a Value.
#ifndef GROVE_SRC_DETAIL_SETTINGS_KEYS_H
#define GROVE_SRC_DETAIL_SETTINGS_KEYS_H

#include <grove/value.h>

#include <cstddef>
#include <set>

namespace Json {
namespace detail {

/// Walks the members of `settings` in order. A name outside `known` makes the answer false at
/// once when `invalid` is null; otherwise the member is copied into `*invalid` under its name.
/// Returns true when `invalid` is null, else whether `*invalid` is empty at the end.
bool validateSettingKeys(const Value& settings, const std::set<String>& known, Value* invalid);

/// The `key`s of a settings table, as `validateSettingKeys` takes them.
template <typename Setting, std::size_t count>
std::set<String> settingKeys(const Setting (&table)[count]) {
  std::set<String> keys;
  for (const Setting& setting : table) keys.insert(setting.key);
  return keys;
}

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_DETAIL_SETTINGS_KEYS_H
