// The writer factory: settings, key validation, writer creation errors and the conveniences.
#include <grove/writer.h>

#include "test_support.h"
#include "writer_support.h"

#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using grove_test::arrayAndString;

// The defaults live in a plain Json::Value object, so this test reads them back as members. The
// size check makes the list exhaustive: a ninth default would fail here even if the eight named
// ones kept their values.
TEST(StreamWriterBuilderTest, DefaultSettings) {
  Json::StreamWriterBuilder builder;
  const Json::Value& settings = builder.settings;
  EXPECT_EQ(settings.size(), 8u);
  EXPECT_EQ(settings["commentStyle"], Json::Value("All"));
  EXPECT_EQ(settings["indentation"], Json::Value("\t"));
  EXPECT_EQ(settings["enableYAMLCompatibility"], Json::Value(false));
  EXPECT_EQ(settings["dropNullPlaceholders"], Json::Value(false));
  EXPECT_EQ(settings["useSpecialFloats"], Json::Value(false));
  EXPECT_EQ(settings["emitUTF8"], Json::Value(false));
  // The type is pinned apart from the number, since asInt speaks only for the converted value.
  EXPECT_EQ(settings["precision"].type(), Json::intValue);
  EXPECT_EQ(settings["precision"].asInt(), 17);
  EXPECT_EQ(settings["precisionType"], Json::Value("significant"));
}

// The object starts with one key that has a default and one that has none. The eight defaults plus
// "extra" make nine, so "indentation" is replaced in place while the foreign key keeps its value.
TEST(StreamWriterBuilderTest, SetDefaultsOverwritesOnlyTheEightKeys) {
  Json::Value settings;
  settings["indentation"] = "  ";
  settings["extra"] = 5;
  Json::StreamWriterBuilder::setDefaults(&settings);
  EXPECT_EQ(settings.size(), 9u);
  EXPECT_EQ(settings["indentation"], Json::Value("\t"));
  EXPECT_EQ(settings["extra"], Json::Value(5));
}

TEST(StreamWriterBuilderTest, SubscriptReachesSettings) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  EXPECT_EQ(builder.settings["indentation"], Json::Value(""));
  // Reading an absent key through the subscript inserts it as a null member, which the next check
  // relies on. A lookup is therefore not free of side effects on the settings.
  EXPECT_TRUE(builder["absent"].isNull());
  EXPECT_TRUE(builder.settings.isMember("absent"));
}

// The output pointer may be null when just the verdict is wanted. With no unknown key the output
// stays null and is not turned into an empty object.
TEST(StreamWriterBuilderTest, ValidateKnownKeys) {
  Json::StreamWriterBuilder builder;
  EXPECT_TRUE(builder.validate(nullptr));
  Json::Value invalid;
  EXPECT_TRUE(builder.validate(&invalid));
  EXPECT_TRUE(invalid.isNull());
  builder["precisionType"] = "shortest";
  EXPECT_TRUE(builder.validate(nullptr));
}

TEST(StreamWriterBuilderTest, ValidateUnknownKeys) {
  Json::StreamWriterBuilder builder;
  builder["indentSize"] = 3;
  builder["Indentation"] = "x";
  EXPECT_FALSE(builder.validate(nullptr));
  Json::Value invalid;
  EXPECT_FALSE(builder.validate(&invalid));
  Json::Value expected;
  expected["indentSize"] = 3;
  expected["Indentation"] = "x";
  // Comparing whole objects shows that both unknown keys arrive with their values and that none of
  // the eight known keys is copied along.
  EXPECT_EQ(invalid, expected);
}

// The verdict depends on whether the output value ends up empty, not on the builder alone. A
// leftover member gives false although every setting here is known, so callers should pass a fresh
// value.
TEST(StreamWriterBuilderTest, ValidateIntoAValueThatHeldMembers) {
  Json::StreamWriterBuilder builder;
  Json::Value invalid;
  invalid["old"] = 1;
  EXPECT_FALSE(builder.validate(&invalid));
  Json::Value scalar(7);
  EXPECT_FALSE(builder.validate(&scalar)) << "a scalar is never empty";
  // With an unknown key to report, validate has to store a member, and a number cannot take one.
  // The earlier call with the same scalar had nothing to store, so it returned false without
  // throwing.
  builder["indentSize"] = 3;
  EXPECT_THROW_MSG(builder.validate(&scalar), Json::LogicError,
                   "in Json::Value::resolveReference(key, end): requires objectValue");
}

// One builder is carried through all three steps, so each keeps the earlier settings. Empty
// indentation puts everything on one line; the YAML setting then turns ":" into ": ". Once
// indentation is back, it gives ": " where the default form has " : ".
TEST(StreamWriterBuilderTest, EmptyIndentationForms) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  EXPECT_EQ(Json::writeString(builder, arrayAndString()), "{\"a\":[1,2],\"b\":\"x\"}");
  builder["enableYAMLCompatibility"] = true;
  EXPECT_EQ(Json::writeString(builder, arrayAndString()), "{\"a\": [1,2],\"b\": \"x\"}");
  builder["indentation"] = "\t";
  EXPECT_EQ(Json::writeString(builder, arrayAndString()),
            "{\n\t\"a\": \n\t[\n\t\t1,\n\t\t2\n\t],\n\t\"b\": \"x\"\n}");
}

// Text settings are matched exactly, case included. A null setting reads as the empty string,
// which is not an accepted value either.
TEST(StreamWriterBuilderTest, InvalidSettingTexts) {
  struct Case {
    const char* name;
    const char* key;
    Json::Value value;
    const char* message;
  };
  const Case cases[] = {
      {"lower-case comment style", "commentStyle", "all", "commentStyle must be 'All' or 'None'"},
      {"Some is not a setting", "commentStyle", "Some", "commentStyle must be 'All' or 'None'"},
      {"missing comment style reads as empty", "commentStyle", Json::Value(),
       "commentStyle must be 'All' or 'None'"},
      {"capitalised precision type", "precisionType", "Decimal",
       "precisionType must be 'significant' or 'decimal'"},
      {"empty precision type", "precisionType", "",
       "precisionType must be 'significant' or 'decimal'"},
      {"capitalised shortest", "precisionType", "Shortest",
       "precisionType must be 'significant' or 'decimal'"},
  };
  for (const Case& c : cases) {
    Json::StreamWriterBuilder builder;
    builder[c.key] = c.value;
    SCOPED_TRACE(c.name);
    // The delete matters only if creation unexpectedly succeeds: the writer is then released and
    // the missing exception is reported.
    EXPECT_THROW_MSG(delete builder.newStreamWriter(), Json::RuntimeError, c.message);
    EXPECT_THROW_MSG(Json::writeString(builder, 1), Json::RuntimeError, c.message);
  }
}

// Both texts are invalid, so the message reveals which one is checked first.
TEST(StreamWriterBuilderTest, CommentStyleIsTestedFirst) {
  Json::StreamWriterBuilder builder;
  builder["commentStyle"] = "x";
  builder["precisionType"] = "y";
  EXPECT_THROW_MSG(delete builder.newStreamWriter(), Json::RuntimeError,
                   "commentStyle must be 'All' or 'None'");
}

// Each row holds two bad settings, and the expected message tells which is met first. Failed
// conversions raise LogicError, bad texts RuntimeError. In the first row "x" is a bad comment
// style, yet the failed bool conversion of "yes" wins. "First" and "second" give the order of
// storing, not of reporting.
TEST(StreamWriterBuilderTest, ValuesAreConvertedBeforeTheTextsAreChecked) {
  struct Case {
    const char* firstKey;
    Json::Value firstValue;
    const char* secondKey;
    Json::Value secondValue;
    const char* message;
  };
  const Case cases[] = {
      {"commentStyle", "x", "emitUTF8", "yes", "Value is not convertible to bool."},
      {"precision", -1, "commentStyle", "x", "LargestInt out of UInt range"},
      {"precisionType", Json::Value(Json::arrayValue), "precision", -1,
       "Type is not convertible to string"},
      {"useSpecialFloats", "yes", "precision", -1, "Value is not convertible to bool."},
  };
  for (const Case& c : cases) {
    Json::StreamWriterBuilder builder;
    builder[c.firstKey] = c.firstValue;
    builder[c.secondKey] = c.secondValue;
    SCOPED_TRACE(c.message);
    EXPECT_THROW_MSG(delete builder.newStreamWriter(), Json::LogicError, c.message);
  }
}

// A number given as text is not parsed, so "17" fails for the precision, while -1 is a number but
// lies below the unsigned range.
TEST(StreamWriterBuilderTest, ConversionErrorsOfSettings) {
  struct Case {
    const char* key;
    Json::Value value;
    const char* message;
  };
  const Case cases[] = {
      {"indentation", Json::Value(Json::arrayValue), "Type is not convertible to string"},
      {"emitUTF8", "yes", "Value is not convertible to bool."},
      {"precision", -1, "LargestInt out of UInt range"},
      {"precision", "17", "Value is not convertible to UInt."},
  };
  for (const Case& c : cases) {
    Json::StreamWriterBuilder builder;
    builder[c.key] = c.value;
    SCOPED_TRACE(c.key);
    EXPECT_THROW_MSG(delete builder.newStreamWriter(), Json::LogicError, c.message);
  }
}

TEST(StreamWriterBuilderTest, ConvertedSettingsAreUsed) {
  Json::StreamWriterBuilder builder;
  // The number becomes the text "3", which is written once per level as it stands; it is not a
  // count of spaces.
  builder["indentation"] = 3;
  Json::Value root;
  root["a"] = 1;
  EXPECT_EQ(Json::writeString(builder, root), "{\n3\"a\" : 1\n}");
  builder["unknownKey"] = Json::Value(Json::arrayValue);
  EXPECT_EQ(Json::writeString(builder, root), "{\n3\"a\" : 1\n}") << "unknown keys are ignored";
}

TEST(StreamWriterBuilderTest, Precision) {
  struct Case {
    const char* name;
    Json::Value precision;
    const char* precisionType;
    double value;
    const char* expected;
  };
  // Worked rows: 30 is capped, so 0.1 shows 17 digits. A precision of 0 gives one significant
  // digit, so 3.14159 becomes "3" and then "3.0". Three decimals of 1.5 are "1.500" before the
  // zeros are trimmed. "1e+15" gets no ".0" because it already has an exponent.
  const Case cases[] = {
      {"default", 17, "significant", 0.1, "0.10000000000000001"},
      {"capped at 17", 30, "significant", 0.1, "0.10000000000000001"},
      {"three significant", 3, "significant", 3.14159, "3.14"},
      {"two decimals", 2, "decimal", 3.14159, "3.14"},
      {"decimals trimmed", 3, "decimal", 1.5, "1.5"},
      {"missing precision reads as 0", Json::Value(), "significant", 3.14159, "3.0"},
      {"shortest", 17, "shortest", 0.1, "0.1"},
      {"shortest ignores the precision", 2, "shortest", 3.14159, "3.14159"},
      {"shortest without a precision", Json::Value(), "shortest", 0.1, "0.1"},
      {"shortest integral", 17, "shortest", 1e15, "1e+15"},
      {"shortest integral in fixed notation", 30, "shortest", 123456789.0, "123456789.0"},
  };
  for (const Case& c : cases) {
    Json::StreamWriterBuilder builder;
    // A null precision in the table means the key is removed altogether, not stored as null.
    if (c.precision.isNull()) {
      builder.settings.removeMember("precision");
    } else {
      builder["precision"] = c.precision;
    }
    builder["precisionType"] = c.precisionType;
    EXPECT_EQ(Json::writeString(builder, c.value), c.expected) << c.name;
  }
}

TEST(StreamWriterBuilderTest, DroppedNullsAndSpecialFloats) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["dropNullPlaceholders"] = true;
  builder["useSpecialFloats"] = true;
  Json::Value root(Json::arrayValue);
  root.append(Json::Value());
  root.append(std::numeric_limits<double>::infinity());
  // The dropped null leaves its slot empty but keeps the comma, so the element count can still be
  // read from the text.
  EXPECT_EQ(Json::writeString(builder, root), "[,Infinity]");
  root.append(std::numeric_limits<double>::quiet_NaN());
  builder["precisionType"] = "shortest";
  EXPECT_EQ(Json::writeString(builder, root), "[,Infinity,NaN]");
  builder["useSpecialFloats"] = false;
  // Without special floats, infinity becomes a number too large for a double and NaN becomes null.
  // That null stays although null placeholders are dropped, because the element is a number and
  // not a null value.
  EXPECT_EQ(Json::writeString(builder, root), "[,1e+9999,null]");
}

// The writer is made before the indentation is cleared and still writes tabs, so later changes to
// the builder do not reach it.
TEST(StreamWriterBuilderTest, WritersKeepTheSettingsTheyWereMadeWith) {
  Json::StreamWriterBuilder builder;
  const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
  builder["indentation"] = "";
  std::ostringstream out;
  writer->write(arrayAndString(), &out);
  EXPECT_EQ(out.str(), "{\n\t\"a\" : \n\t[\n\t\t1,\n\t\t2\n\t],\n\t\"b\" : \"x\"\n}");
}

// A writer of another kind: writeString returns exactly what it writes.
class FixedWriter : public Json::StreamWriter {
 public:
  // The explicit length of 10 counts the embedded zero byte; without it the string would end after
  // "fixed".
  int write(const Json::Value&, std::ostream* stream) override {
    *stream << std::string("fixed\0text", 10);
    // A nonzero result, which must not keep writeString from returning the text.
    return 7;
  }
};

class FixedFactory : public Json::StreamWriter::Factory {
 public:
  // The caller owns the new writer, as with the builder's own.
  Json::StreamWriter* newStreamWriter() const override { return new FixedWriter; }
};

TEST(StreamWriterBuilderTest, WriteStringThroughAnyFactory) {
  EXPECT_EQ(Json::writeString(FixedFactory(), Json::Value()), std::string("fixed\0text", 10));
}

// The brackets show that the operator adds no newline and returns the stream for chaining. The
// comment on the root shows that comments are written too.
TEST(StreamWriterBuilderTest, OutputOperatorWritesTheDefaultForm) {
  Json::Value root = arrayAndString();
  root.setComment("// top", Json::commentBefore);
  std::ostringstream out;
  out << "<" << root << ">";
  EXPECT_EQ(out.str(), "<" + Json::writeString(Json::StreamWriterBuilder(), root) + ">");
}

// The styled text is the default builder's output plus a final newline. A comment placed before
// the root also brings a line break ahead of it.
TEST(StreamWriterBuilderTest, ToStyledString) {
  EXPECT_EQ(Json::Value(1).toStyledString(), "1\n");
  EXPECT_EQ(Json::Value(Json::objectValue).toStyledString(), "{}\n");
  Json::Value commented(7);
  commented.setComment("// c", Json::commentBefore);
  EXPECT_EQ(commented.toStyledString(), "\n// c\n7\n");
  const Json::Value root = arrayAndString();
  EXPECT_EQ(root.toStyledString(), Json::writeString(Json::StreamWriterBuilder(), root) + "\n");
}

}  // namespace
