// The settings of the configurable writer as one table: each key with its kind, its default,
// what it accepts and the field it sets. A new setting is a row here plus the behaviour that
// reads its field.
#ifndef GROVE_SRC_WRITER_WRITER_SETTINGS_H
#define GROVE_SRC_WRITER_WRITER_SETTINGS_H

#include <grove/writer.h>

#include <cstddef>
#include <set>

namespace Json {
namespace detail {

/// A builder's settings as its writers use them.
struct WriterSettings {
  String indentation;
  int commentStyle;   ///< a `CommentStyle::Enum`
  int precisionType;  ///< a `PrecisionType`
  bool yamlCompatible;
  bool nullsDropped;
  bool useSpecialFloats;
  bool emitUTF8;
  unsigned int precision;
};

/// How a setting is read and what it accepts.
enum class WriterSettingKind {
  text,    ///< any text (`asString`)
  choice,  ///< one of the texts of `choices` (`asString`), else `RuntimeError` `error`
  flag,    ///< `asBool`
  count    ///< `asUInt`, values above `largest` counting as `largest`
};

/// One accepted text of a choice and the value it stands for.
struct SettingChoice {
  const char* text;
  int value;
};

/// One setting: its key, its kind and the field of its kind, and its default, which
/// `setDefaults` writes as a string (`defaultText`), a boolean or an `intValue` (`defaultNumber`).
struct WriterSetting {
  const char* key;
  WriterSettingKind kind;
  const char* defaultText;
  int defaultNumber;
  String WriterSettings::*text;
  int WriterSettings::*choice;
  bool WriterSettings::*flag;
  unsigned int WriterSettings::*count;
  const SettingChoice* choices;
  std::size_t choiceCount;
  const char* error;
  unsigned int largest;
};

// The rows by kind: a row starts with its key and kind, every other field zero.
constexpr WriterSetting writerRow(const char* key, WriterSettingKind kind) {
  WriterSetting setting{};
  setting.key = key;
  setting.kind = kind;
  return setting;
}

constexpr WriterSetting writerText(const char* key, String WriterSettings::*field,
                                   const char* byDefault) {
  WriterSetting setting = writerRow(key, WriterSettingKind::text);
  setting.defaultText = byDefault;
  setting.text = field;
  return setting;
}

template <std::size_t count>
constexpr WriterSetting writerChoice(const char* key, int WriterSettings::*field,
                                     const char* byDefault, const SettingChoice (&choices)[count],
                                     const char* error) {
  WriterSetting setting = writerRow(key, WriterSettingKind::choice);
  setting.defaultText = byDefault;
  setting.choice = field;
  setting.choices = choices;
  setting.choiceCount = count;
  setting.error = error;
  return setting;
}

constexpr WriterSetting writerFlag(const char* key, bool WriterSettings::*field, bool byDefault) {
  WriterSetting setting = writerRow(key, WriterSettingKind::flag);
  setting.defaultNumber = byDefault;
  setting.flag = field;
  return setting;
}

constexpr WriterSetting writerCount(const char* key, unsigned int WriterSettings::*field,
                                    int byDefault, unsigned int largest) {
  WriterSetting setting = writerRow(key, WriterSettingKind::count);
  setting.defaultNumber = byDefault;
  setting.count = field;
  setting.largest = largest;
  return setting;
}

inline constexpr SettingChoice kCommentStyles[] = {{"All", CommentStyle::All},
                                                   {"None", CommentStyle::None}};
// "shortest" came later; the message keeps its original words, which callers may match.
inline constexpr SettingChoice kPrecisionTypes[] = {
    {"significant", significantDigits}, {"decimal", decimalPlaces}, {"shortest", shortestDigits}};

/// The settings in the order `newStreamWriter` reads them: every value is converted in this
/// order (which decides which bad value is reported), and only then are the choices checked,
/// again in this order. The README lists them in the same order.
inline constexpr WriterSetting kWriterSettings[] = {
    writerText("indentation", &WriterSettings::indentation, "\t"),
    writerChoice("commentStyle", &WriterSettings::commentStyle, "All", kCommentStyles,
                 "commentStyle must be 'All' or 'None'"),
    writerChoice("precisionType", &WriterSettings::precisionType, "significant", kPrecisionTypes,
                 "precisionType must be 'significant' or 'decimal'"),
    writerFlag("enableYAMLCompatibility", &WriterSettings::yamlCompatible, false),
    writerFlag("dropNullPlaceholders", &WriterSettings::nullsDropped, false),
    writerFlag("useSpecialFloats", &WriterSettings::useSpecialFloats, false),
    writerFlag("emitUTF8", &WriterSettings::emitUTF8, false),
    writerCount("precision", &WriterSettings::precision, 17, 17),
};

/// The default of `setting` as `setDefaults` writes it: a string, a boolean or an `intValue`.
Value writerDefault(const WriterSetting& setting);

/// Assigns every row's default to its key of `settings` (a null value becomes an object),
/// leaving other members alone.
void writeWriterDefaults(Value& settings);

/// The table's keys, for `validate`; built on the first call.
const std::set<String>& writerSettingKeys();

/// Reads every row's key from `settings` (a missing key reads as null: the empty text, false
/// or 0). Keys outside the table are ignored. Throws the conversions' `LogicError` for the first
/// value in the table's order that its conversion rejects, else the `RuntimeError` of the first
/// choice whose text is not one of its own.
WriterSettings decodeWriterSettings(const Value& settings);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_WRITER_WRITER_SETTINGS_H
