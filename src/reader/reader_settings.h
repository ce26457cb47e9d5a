// The settings of the configurable reader as one table: each key with its kind, the values that
// setDefaults, strictMode and rfc8259Mode write, and the field it sets. A new setting is a row
// here plus the behaviour that reads its field.
#ifndef GROVE_SRC_READER_READER_SETTINGS_H
#define GROVE_SRC_READER_READER_SETTINGS_H

#include <grove/value.h>

#include <set>

#include "reader/features.h"

namespace Json {
namespace detail {

/// What a configurable reader is made of: its features and whether it collects comments.
struct ReaderSettings : OurFeatures {
  bool collectComments_;
};

/// One setting. Exactly one of `flag` (read with `asBool`) and `limit` (read with `asUInt`) is
/// set. The value columns hold what each preset writes: 0 or 1 for a flag (false or true), the
/// number for a limit (as an `intValue`), or `kNotWritten`.
struct ReaderSetting {
  const char* key;
  bool ReaderSettings::*flag;
  UInt ReaderSettings::*limit;
  int defaultValue;  ///< by `setDefaults`; not written: the key is absent and reads as false
  int strictValue;   ///< by `strictMode`
  int rfc8259Value;  ///< by `rfc8259Mode`
};

/// The preset leaves the key as it is.
inline constexpr int kNotWritten = -1;

constexpr ReaderSetting readerFlag(const char* key, bool ReaderSettings::*field, int byDefault,
                                   int strict, int rfc8259) {
  return ReaderSetting{key, field, nullptr, byDefault, strict, rfc8259};
}

constexpr ReaderSetting readerLimit(const char* key, UInt ReaderSettings::*field, int byDefault,
                                    int strict, int rfc8259) {
  return ReaderSetting{key, nullptr, field, byDefault, strict, rfc8259};
}

/// The settings in the order `newCharReader` reads them (which decides which of several bad
/// values is reported) and the README lists them.
inline constexpr ReaderSetting kReaderSettings[] = {
    readerFlag("collectComments", &ReaderSettings::collectComments_, true, kNotWritten,
               kNotWritten),
    readerFlag("allowComments", &ReaderSettings::allowComments_, true, false, false),
    readerFlag("allowTrailingCommas", &ReaderSettings::allowTrailingCommas_, true, false, false),
    readerFlag("strictRoot", &ReaderSettings::strictRoot_, false, true, false),
    readerFlag("allowDroppedNullPlaceholders", &ReaderSettings::allowDroppedNullPlaceholders_,
               false, false, false),
    readerFlag("allowNumericKeys", &ReaderSettings::allowNumericKeys_, false, false, false),
    readerFlag("allowSingleQuotes", &ReaderSettings::allowSingleQuotes_, false, false, false),
    readerLimit("stackLimit", &ReaderSettings::stackLimit_, 1000, 1000, 1000),
    readerFlag("failIfExtra", &ReaderSettings::failIfExtra_, false, true, true),
    readerFlag("rejectDupKeys", &ReaderSettings::rejectDupKeys_, false, true, true),
    readerFlag("allowSpecialFloats", &ReaderSettings::allowSpecialFloats_, false, false, false),
    readerFlag("skipBom", &ReaderSettings::skipBom_, true, true, true),
    readerFlag("strictRfc8259", &ReaderSettings::strictRfc8259_, kNotWritten, kNotWritten, true),
};

/// Writes one value column of the table into `settings` (a null value becomes an object),
/// leaving the keys it does not write and every other member alone.
void writeReaderSettings(Value& settings, int ReaderSetting::*column);

/// The table's keys, for `validate`; built on the first call.
const std::set<String>& readerSettingKeys();

/// Reads every row's key from `settings` (a missing key reads as null: false or 0) into a
/// record that starts from `OurFeatures::none()`. Keys outside the table are ignored. Throws the
/// conversions' `LogicError`, for the first bad value in the table's order.
ReaderSettings decodeReaderSettings(const Value& settings);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_READER_SETTINGS_H
