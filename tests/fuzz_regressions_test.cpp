// Replays the inputs kept from fuzzing (tests/fuzz/regressions/<target>/) through the targets.
#include <grove/grove.h>

#include "test_support.h"

#include "fuzz/fuzz_edits.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/fuzz_text_editor.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Target {
  const char* directory;
  void (*run)(const std::uint8_t* data, std::size_t size);
};

const Target kTargets[] = {
    {"char_reader", grove_fuzz::fuzzCharReader},
    {"event_reader", grove_fuzz::fuzzEventReader},
    {"legacy_reader", grove_fuzz::fuzzLegacyReader},
    {"round_trip", grove_fuzz::fuzzRoundTrip},
    {"path", grove_fuzz::fuzzPath},
    {"sequence", grove_fuzz::fuzzSequence},
    {"edits", grove_fuzz::fuzzEdits},
    {"text_editor", grove_fuzz::fuzzTextEditor},
};

const std::filesystem::path kRegressions =
    std::filesystem::path(__FILE__).parent_path() / "fuzz" / "regressions";

TEST(FuzzRegressions, EveryKeptInputPassesItsTarget) {
  ASSERT_TRUE(std::filesystem::is_directory(kRegressions)) << kRegressions;
  int replayed = 0;
  for (const Target& target : kTargets) {
    const std::filesystem::path directory = kRegressions / target.directory;
    if (!std::filesystem::is_directory(directory)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      std::string input;
      ASSERT_TRUE(grove_test::readFile(entry.path().string(), &input)) << entry.path();
      // An exact-size copy, so that reading past the end is caught by the sanitizers.
      const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[input.size()]);
      std::copy(input.begin(), input.end(), bytes.get());
      try {
        target.run(bytes.get(), input.size());
      } catch (const grove_fuzz::Finding& finding) {
        ADD_FAILURE() << entry.path() << ": " << finding.what();
      }
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}

// The round trip's model of re-coded text follows the writers' decoding of bytes that are not
// UTF-8, so that a finding of the round trip is the writer's and not the model's.
TEST(FuzzRegressions, RecodingModelMatchesTheQuoting) {
  const std::string cases[] = {
      "abc",
      "\xC3\xA9",
      "\xE2\x82\xAC",
      "\xF0\x9F\x98\x80",
      "\xF4\x8F\xBF\xBF",
      "\xC3",
      "\xE2\x82",
      "\xF0\x9F\x98",
      "\xC0\x80",
      "\xED\xA0\x80",
      "\xF8",
      "\xE2\x82\x41",
      "\xC3\x41",
      "\x80\x41",
      "\xE2\x41\x42",
      "\xF0\x9F\x98\x41",
      "\xC3\xC3\xA9",
      "\xF0\x9F\x41",
      "\xF7\xBF\xBF\xBF",
      std::string("a\0b", 3),
  };
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  for (const std::string& text : cases) {
    const std::string written = Json::valueToQuotedString(text.c_str());
    const std::string cut = text.substr(0, text.find('\0'));
    Json::Value read;
    ASSERT_TRUE(reader->parse(written.data(), written.data() + written.size(), &read, nullptr))
        << written;
    EXPECT_EQ(read.asString(), grove_fuzz::asWrittenWithEscapes(cut)) << written;
  }
}

}  // namespace
