// The configurable writer's settings: defaults, known keys and decoding, all from the one table.
#include "writer/writer_settings.h"

#include <algorithm>

#include "detail/settings_keys.h"

namespace Json {
namespace detail {
namespace {

// Whether `text` is one of the choices of `setting`; if so, sets `value` to what it stands for.
bool choose(const WriterSetting& setting, const String& text, int& value) {
  const SettingChoice* const end = setting.choices + setting.choiceCount;
  // The comparison is exact and case-sensitive, so "all" does not select "All".
  const SettingChoice* const found = std::find_if(
      setting.choices, end, [&text](const SettingChoice& choice) { return text == choice.text; });
  if (found == end) return false;
  value = found->value;
  return true;
}

}  // namespace

Value writerDefault(const WriterSetting& setting) {
  switch (setting.kind) {
    case WriterSettingKind::text:
    case WriterSettingKind::choice:
      return Value(setting.defaultText);
    case WriterSettingKind::flag:
      // The comparison yields a bool, so the default is stored as a boolean and not as the number
      // 0 or 1.
      return Value(setting.defaultNumber != 0);
    case WriterSettingKind::count:
      break;
  }
  return Value(setting.defaultNumber);
}

void writeWriterDefaults(Value& settings) {
  for (const WriterSetting& setting : kWriterSettings) {
    settings[setting.key] = writerDefault(setting);
  }
}

const std::set<String>& writerSettingKeys() {
  // Built once, even when threads make the first call together; later calls return the same set.
  static const std::set<String> keys = settingKeys(kWriterSettings);
  return keys;
}

WriterSettings decodeWriterSettings(const Value& settings) {
  WriterSettings decoded{};
  const WriterSetting* badChoice = nullptr;
  for (const WriterSetting& setting : kWriterSettings) {
    const Value& value = settings[setting.key];
    switch (setting.kind) {
      case WriterSettingKind::text:
        decoded.*setting.text = value.asString();
        break;
      case WriterSettingKind::choice:
        // `choose` stands first in the condition so that later choices are still decoded after a
        // bad one. With both commentStyle and precisionType wrong, `badChoice` stays at
        // commentStyle, the earlier row.
        if (!choose(setting, value.asString(), decoded.*setting.choice) && badChoice == nullptr) {
          badChoice = &setting;
        }
        break;
      case WriterSettingKind::flag:
        decoded.*setting.flag = value.asBool();
        break;
      case WriterSettingKind::count:
        // With `largest` 17, a precision of 40 becomes 17 and 5 stays 5.
        decoded.*setting.count = std::min(value.asUInt(), setting.largest);
        break;
    }
  }
  // Thrown only after the loop, so a precision that fails its conversion is reported ahead of a
  // bad commentStyle, although its row comes last.
  if (badChoice != nullptr) throwRuntimeError(badChoice->error);
  return decoded;
}

}  // namespace detail
}  // namespace Json
