// The configurable reader's settings: presets, known keys and decoding, all from the one table.
#include "reader/reader_settings.h"

#include "detail/settings_keys.h"

namespace Json {
namespace detail {

// Presets and decoding walk the same table through member pointers: a column pointer picks the
// preset to write, and each row's `limit` or `flag` pointer picks the field to fill.
void writeReaderSettings(Value& settings, int ReaderSetting::*column) {
  for (const ReaderSetting& setting : kReaderSettings) {
    const int value = setting.*column;
    if (value == kNotWritten) continue;
    // The row's kind decides the type: `stackLimit` stores the number 1000, `failIfExtra` turns 1
    // into true.
    settings[setting.key] = setting.limit != nullptr ? Value(value) : Value(value != 0);
  }
}

const std::set<String>& readerSettingKeys() {
  static const std::set<String> keys = settingKeys(kReaderSettings);
  return keys;
}

ReaderSettings decodeReaderSettings(const Value& settings) {
  ReaderSettings decoded{OurFeatures::none(), false};
  for (const ReaderSetting& setting : kReaderSettings) {
    const Value& value = settings[setting.key];
    // A null `limit` marks a flag row, so `flag` is safe to dereference.
    if (setting.limit != nullptr) {
      decoded.*setting.limit = value.asUInt();
    } else {
      decoded.*setting.flag = value.asBool();
    }
  }
  return decoded;
}

}  // namespace detail
}  // namespace Json
