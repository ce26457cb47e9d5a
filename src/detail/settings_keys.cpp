// Key validation shared by the reader and writer builders.
#include "detail/settings_keys.h"

namespace Json {
namespace detail {

bool validateSettingKeys(const Value& settings, const std::set<String>& known, Value* invalid) {
  for (auto it = settings.begin(); it != settings.end(); ++it) {
    const String name = it.name();
    if (known.count(name) != 0) continue;
    if (invalid == nullptr) return false;
    (*invalid)[name] = *it;
  }
  return invalid == nullptr || invalid->empty();
}

}  // namespace detail
}  // namespace Json
