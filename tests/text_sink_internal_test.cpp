// The writers' text sink: text after what the string held, growth through pieces of every size,
// the string cut back to the text, and the blocks a stream receives.
#include "writer/text_sink.h"

#include "test_support.h"

#include "writer/quoting.h"

#include <grove/writer.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json::detail::TextSink;

// Records every block the sink hands over.
class BlockBuffer : public std::stringbuf {
 public:
  std::vector<std::size_t> blocks;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    blocks.push_back(static_cast<std::size_t>(count));
    return std::stringbuf::xsputn(text, count);
  }
};

// Pieces of growing lengths and every way of writing them; returns the text they make.
std::string writePieces(TextSink& sink) {
  std::string expected;
  for (std::size_t length = 1; length < 40000; length = length * 3 + 1) {
    const std::string piece(length, static_cast<char>('a' + length % 26));
    sink.put(piece);
    sink.put('|');
    char* at = sink.room(length);
    std::memcpy(at, piece.data(), length);
    sink.commit(at + length / 2);
    expected += piece + '|' + piece.substr(0, length / 2);
  }
  return expected;
}

TEST(TextSink, AppendsToTheTextTheStringHeldAndCutsItBack) {
  std::string buffer = "kept ";
  std::string expected;
  {
    TextSink sink(buffer, nullptr);
    EXPECT_EQ(sink.position(), 5u);
    EXPECT_EQ(sink.lastByte(), ' ');
    expected = "kept " + writePieces(sink);
    EXPECT_EQ(sink.position(), expected.size());
    EXPECT_EQ(sink.lastByte(), expected.back());
  }
  EXPECT_TRUE(buffer == expected);
}

TEST(TextSink, EmptySinkLeavesAnEmptyString) {
  std::string buffer;
  {
    TextSink sink(buffer, nullptr);
    EXPECT_EQ(sink.position(), 0u);
    EXPECT_EQ(sink.lastByte(), '\0');
    sink.put("", 0);
  }
  EXPECT_EQ(buffer, "");
}

TEST(TextSink, StreamReceivesBlocksOfAtLeast64KiB) {
  BlockBuffer stream;
  std::ostream out(&stream);
  std::string buffer;
  std::string expected;
  std::size_t position = 0;
  char last = '\0';
  {
    TextSink sink(buffer, &out);
    for (int round = 0; round < 8; ++round) expected += writePieces(sink);
    sink.flush();
    position = sink.position();
    last = sink.lastByte();
  }
  EXPECT_TRUE(stream.str() == expected);
  EXPECT_EQ(position, expected.size());
  EXPECT_EQ(last, expected.back());
  EXPECT_EQ(buffer, "") << "everything went to the stream";
  ASSERT_GT(stream.blocks.size(), 2u);
  for (std::size_t i = 0; i + 1 < stream.blocks.size(); ++i) {
    EXPECT_GE(stream.blocks[i], TextSink::kBlockSize) << "block " << i;
  }
}

// A long string with escapes spread over it, so that escapes and plain runs meet the points
// where the sink grows.
TEST(TextSink, LongQuotedTextsMatchTheirQuotedForm) {
  std::string text;
  for (int i = 0; i < 50000; ++i) {
    text += "plain text ";
    text += static_cast<char>(1 + i % 31);
    text += i % 7 == 0 ? "\xe2\x82\xac" : "\"";
  }
  const std::string expected = Json::valueToQuotedString(text.c_str());
  std::string buffer;
  {
    TextSink sink(buffer, nullptr);
    Json::detail::writeQuoted(sink, text.data(), text.size(), false);
    Json::detail::writeQuoted(sink, text.data(), text.size(), false);
  }
  // Compared whole, not printed: the texts are megabytes long.
  EXPECT_TRUE(buffer == expected + expected);
}

// The short-piece copy: every length around its move sizes, bytes in order and nothing
// written past the end.
TEST(TextSink, CopyBytesCopiesExactlyTheLengthGiven) {
  std::string source(100, '\0');
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('0' + i % 64);
  for (std::size_t length = 0; length <= source.size(); ++length) {
    std::string target(source.size() + 8, '#');
    Json::detail::copyBytes(&target[0], source.data(), length);
    EXPECT_EQ(target, source.substr(0, length) + std::string(source.size() + 8 - length, '#'))
        << length;
  }
}

}  // namespace
