// The settings tables of the reader and writer builders: the README lists exactly their rows,
// and the presets, decoding and errors follow each row.
#include "reader/reader_settings.h"
#include "writer/writer_settings.h"

#include <grove/reader.h>
#include <grove/writer.h>

#include "test_support.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

// Strips spaces only. For "  a b " the first kept index is 2 and the last is 4, so the length is 3
// and the result "a b". The early return covers empty and blank cells, where there is no first
// index to work from.
std::string trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// The first `columns` cells of each body row of the first table after the heading `heading`
// of the README; a key loses its backticks.
std::vector<Row> readmeTable(const std::string& heading, std::size_t columns) {
  std::ifstream readme(GROVE_SOURCE_DIR "/README.md");
  EXPECT_TRUE(readme.is_open()) << GROVE_SOURCE_DIR "/README.md";
  std::string line;
  // The heading must match the whole line. If it or the table is missing, the loops run to the end
  // of the file and the result is empty, so the comparison with the rows of the code fails.
  while (std::getline(readme, line) && line != heading) {
  }
  // rfind with position 0 only looks at the start of the line, so this is a prefix test.
  while (std::getline(readme, line) && line.rfind("| key |", 0) != 0) {
  }
  std::getline(readme, line);  // the separator row
  std::vector<Row> rows;
  while (std::getline(readme, line) && line.rfind("|", 0) == 0) {
    // The leading bar is dropped first; otherwise the first cell would be empty and all columns
    // would shift by one. Cells past the requested columns are not read, so the README may have
    // more of them.
    std::istringstream cells(line.substr(1));
    Row row;
    std::string cell;
    while (row.size() < columns && std::getline(cells, cell, '|')) row.push_back(trimmed(cell));
    // Removes the first and last character of the key cell. The size check keeps the subtraction
    // from going below zero on a short cell.
    if (row.size() == columns && row[0].size() > 2) row[0] = row[0].substr(1, row[0].size() - 2);
    rows.push_back(row);
  }
  return rows;
}

std::string readerCell(const Json::detail::ReaderSetting& setting, int value) {
  // This test comes first because the marker is itself an int and would otherwise be printed as a
  // number or as true or false.
  if (value == Json::detail::kNotWritten) return "—";
  // A row with a limit member holds a number; the others are flags.
  if (setting.limit != nullptr) return std::to_string(value);
  return value != 0 ? "true" : "false";
}

// One line of JSON, members in key order.
std::string compact(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

// A default as the README writes it: texts quoted in backticks with a tab as \t.
std::string writerCell(const Json::detail::WriterSetting& setting) {
  // Values that are not text are written as asString gives them, such as 17 or false. A text
  // default of one tab becomes a backtick, a quote, a backslash, a t, a quote and a backtick,
  // matching the raw README source.
  const Json::Value value = Json::detail::writerDefault(setting);
  if (!value.isString()) return value.asString();
  std::string cell = "`\"";
  for (const char c : value.asString()) cell += c == '\t' ? std::string("\\t") : std::string(1, c);
  return cell + "\"`";
}

// The whole tables are compared in order, so a missing, additional or reordered README row fails
// as well as a wrong value.
TEST(SettingsTable, ReadmeListsTheReaderRows) {
  std::vector<Row> expected;
  for (const Json::detail::ReaderSetting& setting : Json::detail::kReaderSettings) {
    expected.push_back({setting.key, readerCell(setting, setting.defaultValue),
                        readerCell(setting, setting.strictValue),
                        readerCell(setting, setting.rfc8259Value)});
  }
  EXPECT_EQ(readmeTable("### Reader settings", 4), expected);
}

TEST(SettingsTable, ReadmeListsTheWriterRows) {
  std::vector<Row> expected;
  for (const Json::detail::WriterSetting& setting : Json::detail::kWriterSettings) {
    expected.push_back({setting.key, writerCell(setting)});
  }
  EXPECT_EQ(readmeTable("### Writer settings", 2), expected);
}

// What each preset writes, written out: a wrong value in the table fails here.
TEST(SettingsTable, ReaderPresetsWriteTheirValues) {
  // A key a preset leaves out must be absent from its text: collectComments appears only under
  // setDefaults, and strictRfc8259 only under rfc8259Mode.
  const struct {
    const char* name;
    void (*apply)(Json::Value*);
    const char* written;
  } presets[] = {
      {"setDefaults", Json::CharReaderBuilder::setDefaults,
       "{\"allowComments\":true,\"allowDroppedNullPlaceholders\":false,\"allowNumericKeys\":false,"
       "\"allowSingleQuotes\":false,\"allowSpecialFloats\":false,\"allowTrailingCommas\":true,"
       "\"collectComments\":true,\"failIfExtra\":false,\"rejectDupKeys\":false,\"skipBom\":true,"
       "\"stackLimit\":1000,\"strictRoot\":false}"},
      {"strictMode", Json::CharReaderBuilder::strictMode,
       "{\"allowComments\":false,\"allowDroppedNullPlaceholders\":false,\"allowNumericKeys\":false,"
       "\"allowSingleQuotes\":false,\"allowSpecialFloats\":false,\"allowTrailingCommas\":false,"
       "\"failIfExtra\":true,\"rejectDupKeys\":true,\"skipBom\":true,\"stackLimit\":1000,"
       "\"strictRoot\":true}"},
      {"rfc8259Mode", Json::CharReaderBuilder::rfc8259Mode,
       "{\"allowComments\":false,\"allowDroppedNullPlaceholders\":false,\"allowNumericKeys\":false,"
       "\"allowSingleQuotes\":false,\"allowSpecialFloats\":false,\"allowTrailingCommas\":false,"
       "\"failIfExtra\":true,\"rejectDupKeys\":true,\"skipBom\":true,\"stackLimit\":1000,"
       "\"strictRfc8259\":true,\"strictRoot\":false}"},
  };
  for (const auto& preset : presets) {
    // Each preset starts from a fresh null value, so keys written by the one before cannot show up
    // in its text.
    Json::Value settings;
    preset.apply(&settings);
    EXPECT_EQ(compact(settings), preset.written) << preset.name;
  }
}

TEST(SettingsTable, EachReaderRowSetsItsOwnField) {
  using Json::detail::kReaderSettings;
  using Json::detail::ReaderSetting;
  // Every key is present and zero, so a field that turns out nonzero can only have been set by the
  // chosen row.
  Json::Value off(Json::objectValue);
  for (const ReaderSetting& setting : kReaderSettings) off[setting.key] = 0;
  for (const ReaderSetting& chosen : kReaderSettings) {
    SCOPED_TRACE(chosen.key);
    Json::Value settings = off;
    // 7 serves both kinds of row: a limit must decode to 7 and a flag to true. Checking all fields
    // each time catches a row whose member pointer names another row's field.
    settings[chosen.key] = 7;
    const Json::detail::ReaderSettings decoded = Json::detail::decodeReaderSettings(settings);
    for (const ReaderSetting& setting : kReaderSettings) {
      // Rows are identified by address, so both loops must iterate by reference; copies would
      // never compare equal.
      const bool isChosen = &setting == &chosen;
      if (setting.limit != nullptr) {
        EXPECT_EQ(decoded.*setting.limit, isChosen ? 7u : 0u) << setting.key;
      } else {
        EXPECT_EQ(decoded.*setting.flag, isChosen) << setting.key;
      }
    }

    Json::CharReaderBuilder builder;
    // Each kind gets a value it cannot convert: -1 for an unsigned limit, "yes" for a flag. The
    // delete frees the reader if no exception comes, so a failing test does not leak it.
    builder[chosen.key] = chosen.limit != nullptr ? Json::Value(-1) : Json::Value("yes");
    EXPECT_THROW_MSG(delete builder.newCharReader(), Json::LogicError,
                     chosen.limit != nullptr ? "LargestInt out of UInt range"
                                             : "Value is not convertible to bool.");
  }
  EXPECT_TRUE(Json::CharReaderBuilder().validate(nullptr));
  Json::CharReaderBuilder builder;
  // Validation must accept settings that hold every key of the table, so a row whose key validate
  // does not know fails here.
  builder.settings_ = off;
  EXPECT_TRUE(builder.validate(nullptr));
}

TEST(SettingsTable, WriterDefaultsAreTheirValues) {
  Json::Value settings;
  Json::StreamWriterBuilder::setDefaults(&settings);
  EXPECT_EQ(compact(settings),
            "{\"commentStyle\":\"All\",\"dropNullPlaceholders\":false,\"emitUTF8\":false,"
            "\"enableYAMLCompatibility\":false,\"indentation\":\"\\t\",\"precision\":17,"
            "\"precisionType\":\"significant\",\"useSpecialFloats\":false}");
}

TEST(SettingsTable, EachWriterRowIsDecodedByItsKind) {
  using Json::detail::WriterSetting;
  using Json::detail::WriterSettingKind;
  for (const WriterSetting& setting : Json::detail::kWriterSettings) {
    SCOPED_TRACE(setting.key);
    Json::StreamWriterBuilder builder;
    // A fresh builder must work before any value is changed, so the exceptions expected below come
    // from the one setting under test.
    EXPECT_NO_THROW(delete builder.newStreamWriter());
    switch (setting.kind) {
      case WriterSettingKind::text:
        // A number is converted rather than refused: 42 decodes to the text "42". An array has no
        // text form and throws.
        builder[setting.key] = 42;
        EXPECT_EQ(Json::detail::decodeWriterSettings(builder.settings).*setting.text, "42");
        builder[setting.key] = Json::Value(Json::arrayValue);
        EXPECT_THROW_MSG(delete builder.newStreamWriter(), Json::LogicError,
                         "Type is not convertible to string");
        break;
      case WriterSettingKind::choice:
        // Each listed text must decode to its own value. Any other text throws a RuntimeError with
        // the message of that row, unlike the failed conversions of the other kinds, which throw a
        // LogicError.
        for (std::size_t i = 0; i < setting.choiceCount; ++i) {
          builder[setting.key] = setting.choices[i].text;
          EXPECT_EQ(Json::detail::decodeWriterSettings(builder.settings).*setting.choice,
                    setting.choices[i].value);
        }
        builder[setting.key] = "other";
        EXPECT_THROW_MSG(delete builder.newStreamWriter(), Json::RuntimeError, setting.error);
        break;
      case WriterSettingKind::flag:
        builder[setting.key] = 2;
        EXPECT_TRUE(Json::detail::decodeWriterSettings(builder.settings).*setting.flag);
        builder[setting.key] = "yes";
        EXPECT_THROW_MSG(delete builder.newStreamWriter(), Json::LogicError,
                         "Value is not convertible to bool.");
        break;
      case WriterSettingKind::count:
        // A count above the largest is lowered to it without an error, while a negative one is not
        // raised to zero but throws.
        builder[setting.key] = setting.largest + 1;
        EXPECT_EQ(Json::detail::decodeWriterSettings(builder.settings).*setting.count,
                  setting.largest);
        builder[setting.key] = -1;
        EXPECT_THROW_MSG(delete builder.newStreamWriter(), Json::LogicError,
                         "LargestInt out of UInt range");
        break;
    }
  }
}

}  // namespace
