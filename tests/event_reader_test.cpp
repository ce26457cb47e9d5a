// The event reader against the tree reader: the events of each text, built into a tree here,
// give the tree parse's values, comments and offsets, and the same verdict and errors; so does
// checking without a tree, over byte ranges and streams read in small pieces.
#include <grove/reader.h>

#include "event_support.h"
#include "reader_support.h"
#include "test_support.h"

#include <grove/value.h>

#include <dirent.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using grove_test::TreeFromEvents;

void expectSameErrors(const std::vector<Json::ReaderError>& expected,
                      const std::vector<Json::ReaderError>& actual, const std::string& where) {
  ASSERT_EQ(expected.size(), actual.size()) << where;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Json::ReaderError& e = expected[i];
    const Json::ReaderError& a = actual[i];
    EXPECT_EQ(e.code, a.code) << where;
    EXPECT_EQ(e.message, a.message) << where;
    EXPECT_EQ(e.start.offset, a.start.offset) << where << " " << e.message;
    EXPECT_EQ(e.start.line, a.start.line) << where << " " << e.message;
    EXPECT_EQ(e.start.column, a.start.column) << where << " " << e.message;
    EXPECT_EQ(e.offsetLimit, a.offsetLimit) << where << " " << e.message;
    EXPECT_EQ(e.hasDetail, a.hasDetail) << where;
    EXPECT_EQ(e.detail.offset, a.detail.offset) << where;
    EXPECT_EQ(e.detail.line, a.detail.line) << where;
    EXPECT_EQ(e.detail.column, a.detail.column) << where;
  }
}

// What one way of reading gave: the verdict, the errors, a limit's message and position.
struct Outcome {
  bool ok = false;
  std::vector<Json::ReaderError> errors;
  std::string limit;
  Json::TextPosition limitAt{-1, 0, 0};
};

template <typename Read>
Outcome outcomeOf(Read read) {
  Outcome outcome;
  try {
    outcome.ok = read(outcome.errors);
  } catch (const Json::ParseLimitError& e) {
    outcome.limit = e.what();
    outcome.limitAt = e.position();
    outcome.errors.clear();
  }
  return outcome;
}

void expectSameOutcome(const Outcome& expected, const Outcome& actual, const std::string& where) {
  EXPECT_EQ(expected.ok, actual.ok) << where;
  EXPECT_EQ(expected.limit, actual.limit) << where;
  EXPECT_EQ(expected.limitAt.offset, actual.limitAt.offset) << where;
  EXPECT_EQ(expected.limitAt.line, actual.limitAt.line) << where;
  expectSameErrors(expected.errors, actual.errors, where);
}

struct Settings {
  const char* name;
  void (*apply)(Json::Value* settings);
};

void relaxEverything(Json::Value* settings) {
  for (const char* key : {"allowSingleQuotes", "allowDroppedNullPlaceholders", "allowNumericKeys",
                          "allowSpecialFloats", "rejectDupKeys"}) {
    (*settings)[key] = true;
  }
}

const Settings kSettings[] = {
    {"default", [](Json::Value*) {}},
    {"strict", &Json::CharReaderBuilder::strictMode},
    {"rfc8259", &Json::CharReaderBuilder::rfc8259Mode},
    {"relaxed", &relaxEverything},
};

// The sources an event reader reads a text from: the bytes, a stream read 64 bytes at a time,
// and a stream that gives three bytes per read, as a pipe may.
enum class Source { bytes, stream, trickle };

// One way of reading: events built into `built`, or a check when `built` is null.
bool readWith(Json::EventReader& events, const std::string& text, Source source,
              TreeFromEvents* built) {
  if (source == Source::bytes) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    return built != nullptr ? events.parse(begin, end, *built) : events.check(begin, end);
  }
  std::istringstream whole(text);
  grove_test::TrickleBuffer trickle(text);
  std::istream trickled(&trickle);
  std::istream& in = source == Source::stream ? static_cast<std::istream&>(whole) : trickled;
  return built != nullptr ? events.parse(in, *built, 64) : events.check(in, 64);
}

// Reads `text` every way under each settings row and compares each with the tree parse;
// streams come three bytes per read too with `trickle`.
void expectAgreement(const std::string& text, const std::string& label, bool trickle = true) {
  const struct {
    Source source;
    const char* name;
  } sources[] = {
      {Source::bytes, "bytes"}, {Source::stream, "stream"}, {Source::trickle, "trickle"}};
  for (const Settings& settings : kSettings) {
    Json::CharReaderBuilder builder;
    settings.apply(&builder.settings_);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::EventReader events(builder);
    Json::Value tree;
    const Outcome expected = outcomeOf([&](std::vector<Json::ReaderError>& errors) {
      return reader->parseStructured(text.data(), text.data() + text.size(), &tree, &errors);
    });
    for (const auto& from : sources) {
      if (from.source == Source::trickle && !trickle) continue;
      const std::string where = label + " (" + settings.name + ", " + from.name + ")";
      TreeFromEvents built;
      const Outcome fromEvents = outcomeOf([&](std::vector<Json::ReaderError>& errors) {
        const bool ok = readWith(events, text, from.source, &built);
        errors = events.errors();
        return ok;
      });
      expectSameOutcome(expected, fromEvents, where + " events");
      if (expected.ok && fromEvents.ok) {
        EXPECT_EQ(grove_test::treeDifference(tree, built.root), "") << where;
      }
      expectSameOutcome(expected, outcomeOf([&](std::vector<Json::ReaderError>& errors) {
                          const bool ok = readWith(events, text, from.source, nullptr);
                          errors = events.errors();
                          return ok;
                        }),
                        where + " check");
    }
  }
}

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

void expectAgreementOverFolder(const std::string& relative, bool trickle) {
  const std::string folder = grove_test::testDataPath(relative);
  const std::vector<std::string> names = filesIn(folder);
  ASSERT_FALSE(names.empty()) << folder;
  for (const std::string& name : names) {
    std::string text;
    ASSERT_TRUE(grove_test::readFile(folder + "/" + name, &text)) << name;
    expectAgreement(text, name, trickle);
  }
}

TEST(EventReader, AgreesWithTheTreeOverTheConformanceSuite) {
  expectAgreementOverFolder("JSONTestSuite/test_parsing", true);
}

// Megabytes each: streamed in 64-byte reads, not three.
TEST(EventReader, AgreesWithTheTreeOverTheCorpora) { expectAgreementOverFolder("corpora", false); }

// Texts made of tokens that meet in every way, most of them wrong: each error path, each
// comment placement, each relaxation, with refills falling anywhere.
TEST(EventReader, AgreesWithTheTreeOverGeneratedTexts) {
  const char* const pieces[] = {"{",
                                "}",
                                "[",
                                "]",
                                ",",
                                ":",
                                " ",
                                "\n",
                                "\r\n",
                                "\r",
                                "\"a\"",
                                "\"a\"",
                                "\"b\\n\\u00e9\"",
                                "\"\\ud83d\\ude00\"",
                                "\"\\x\"",
                                "'s'",
                                "1",
                                "-2.5e3",
                                "1e",
                                "-",
                                "007",
                                "+1",
                                "18446744073709551615",
                                "9223372036854775808",
                                "1e999",
                                "true",
                                "null",
                                "nul",
                                "NaN",
                                "-Infinity",
                                "// c\n",
                                "/* d */",
                                "/* e\n */",
                                "/x",
                                "\xEF\xBB\xBF",
                                "\"\xC3\"",
                                "\0"};
  std::mt19937 random(20261221);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(1, 40);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int i = length(random); i > 0; --i) {
      const char* piece = pieces[pick(random)];
      text.append(piece, *piece == '\0' ? 1 : std::strlen(piece));
    }
    expectAgreement(text, "generated " + std::to_string(round));
  }
}

// Well-formed documents with comments everywhere, long enough for many refills.
TEST(EventReader, AgreesWithTheTreeOverCommentedDocuments) {
  std::string text = "\xEF\xBB\xBF// head\n{";
  for (int i = 0; i < 300; ++i) {
    // Runs of spaces of every length, so that refills fall between a name and its colon too.
    const std::string gap(static_cast<std::size_t>(i % 23), ' ');
    text += "\n  // before " + std::to_string(i) + "\n  \"k" + std::to_string(i % 250) + "\"" +
            gap + ": [1, /* a */ \"x\\ty\", {\"n\"" + gap +
            ": -0.5e-3} // same line\n, true] /* after */,";
  }
  text += "\"last\": null}\r\n/* tail */ // end";
  expectAgreement(text, "commented");
}

// Each of the first events may stop the parse; nothing more arrives and the parse says so.
TEST(EventReader, TheHandlerStopsTheParse) {
  const std::string text = "{\"a\": [1, 2, // c\n 3], \"b\": {\"c\": null}}";
  Json::CharReaderBuilder builder;
  Json::EventReader events(builder);
  for (int after = 0; after < 12; ++after) {
    TreeFromEvents built;
    built.stopAfter = after;
    EXPECT_FALSE(events.parse(text.data(), text.data() + text.size(), built)) << after;
    EXPECT_TRUE(events.stopped()) << after;
    EXPECT_TRUE(events.errors().empty()) << after;
    EXPECT_EQ(built.stopAfter, -1) << after;  // one event past the count, the one refused
  }
  TreeFromEvents all;
  EXPECT_TRUE(events.parse(text.data(), text.data() + text.size(), all));
  EXPECT_FALSE(events.stopped());
}

TEST(EventReader, LimitsThrowAsInATreeParse) {
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = 3;
  Json::EventReader events(builder);
  const std::string deep = "[[[[1]]]]";
  Json::EventHandler nothing;
  EXPECT_THROW_MSG(events.parse(deep.data(), deep.data() + deep.size(), nothing),
                   Json::ParseLimitError, "Exceeded stackLimit in readValue().");
  std::istringstream in(deep);
  EXPECT_THROW_MSG(events.check(in), Json::ParseLimitError, "Exceeded stackLimit in readValue().");
  EXPECT_TRUE(events.errors().empty());
}

// A token longer than the buffer grows the window to it; the errors after it still carry the
// lines and columns of the whole input.
TEST(EventReader, AStreamWindowGrowsToTheLongestToken) {
  const std::string text = "[\"" + std::string(100000, 'x') + "\",\n\n 1 2]";
  Json::CharReaderBuilder builder;
  Json::EventReader events(builder);
  std::istringstream in(text);
  EXPECT_FALSE(events.check(in, 64));
  ASSERT_EQ(events.errors().size(), 1u);
  EXPECT_EQ(events.formattedErrors(),
            "* Line 3, Column 4\n  Missing ',' or ']' in array declaration\n");
}

}  // namespace
