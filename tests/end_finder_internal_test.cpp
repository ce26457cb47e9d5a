// Where a document that arrives in pieces may have ended: the places a sequence reads it again.
#include "reader/end_finder.h"

#include "test_support.h"

#include <string>
#include <vector>

namespace {

using Json::detail::EndFinder;

// Every place (the offset after the byte) where a value that starts the text may end, the text
// fed in pieces of `piece` bytes.
std::vector<std::size_t> endsOf(const std::string& text, std::size_t piece, bool singleQuotes,
                                bool comments) {
  EndFinder finder(singleQuotes, comments);
  std::vector<std::size_t> ends;
  const char* const begin = text.data();
  const char* scanned = begin;
  for (std::size_t held = 0; held < text.size();) {
    held = std::min(text.size(), held + piece);
    while (const char* found = finder.scan(scanned, begin + held)) {
      ends.push_back(static_cast<std::size_t>(found - begin));
      scanned = found;
    }
    scanned = begin + held;
  }
  return ends;
}

TEST(EndFinder, TellsWhereAValueMayEnd) {
  struct Case {
    const char* text;
    bool singleQuotes;
    bool comments;
    std::vector<std::size_t> ends;
  };
  const Case cases[] = {
      {"[1, [2], {\"a\": [3]}]", false, false, {20}},
      {"{\"k\": \"]}\\\"]\"} ", false, false, {14, 15}},
      {"\"a ] b\" ", false, false, {7, 8}},
      {"123 ", false, false, {4}},
      {"  [1]", false, false, {5}},
      {"[1 /* ] */, 2 // ]\n]", false, true, {20}},
      {"[1 /* ] */]", false, false, {7, 8, 11}},
      {"['] x', 2]", true, false, {10}},
      {"['] x', 2]", false, false, {3, 4, 8, 10}},
      {"[\"\\\\\"]", false, false, {6}},
      {"[/*/]*/1]", false, true, {9}},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
      EXPECT_EQ(endsOf(c.text, piece, c.singleQuotes, c.comments), c.ends)
          << c.text << " in pieces of " << piece;
    }
  }
}

TEST(EndFinder, ResetForgetsTheLastDocument) {
  EndFinder finder(false, false);
  const std::string open = "[[\"";
  EXPECT_EQ(finder.scan(open.data(), open.data() + open.size()), nullptr);
  finder.reset();
  const std::string next = "[]";
  EXPECT_EQ(finder.scan(next.data(), next.data() + next.size()), next.data() + 2);
}

}  // namespace
