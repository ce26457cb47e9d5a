// Document sequences: JSON Lines and concatenated documents from a byte range or a stream, each
// with its value, errors and position in the whole input.
#include <grove/reader.h>

#include "reader_support.h"
#include "test_support.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Format = Json::DocumentReader::Format;
using grove_test::describe;

// One document as the reader gave it.
struct Read {
  std::string value;
  std::string errors;  // formatted
  Json::TextPosition position;
  std::ptrdiff_t offsetStart;
  std::ptrdiff_t offsetLimit;
};

std::vector<Read> readAll(Json::DocumentReader& reader) {
  std::vector<Read> documents;
  Json::Value root;
  while (reader.next(root)) {
    EXPECT_EQ(reader.good(), reader.errors().empty());
    documents.push_back(Read{describe(root), reader.formattedErrors(), reader.position(),
                             root.getOffsetStart(), root.getOffsetLimit()});
  }
  EXPECT_FALSE(reader.next(root)) << "more after the end";
  return documents;
}

// A reader of `text`, which must outlive it.
Json::DocumentReader rangeReader(const std::string& text, Format format,
                                 const Json::CharReaderBuilder& builder = {}) {
  return Json::DocumentReader(builder, format, text.data(), text.data() + text.size());
}

std::vector<Read> readRange(const std::string& text, Format format,
                            const Json::CharReaderBuilder& builder = {}) {
  Json::DocumentReader reader = rangeReader(text, format, builder);
  return readAll(reader);
}

std::vector<Read> readStream(const std::string& text, Format format, std::size_t bufferSize,
                             const Json::CharReaderBuilder& builder = {}) {
  grove_test::TrickleBuffer buffer(text);
  std::istream in(&buffer);
  Json::DocumentReader reader(builder, format, in, bufferSize);
  return readAll(reader);
}

void expectSame(const std::vector<Read>& got, const std::vector<Read>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].value, want[i].value) << what << " #" << i;
    EXPECT_EQ(got[i].errors, want[i].errors) << what << " #" << i;
    EXPECT_EQ(got[i].position.offset, want[i].position.offset) << what << " #" << i;
    EXPECT_EQ(got[i].position.line, want[i].position.line) << what << " #" << i;
    EXPECT_EQ(got[i].position.column, want[i].position.column) << what << " #" << i;
    EXPECT_EQ(got[i].offsetStart, want[i].offsetStart) << what << " #" << i;
    EXPECT_EQ(got[i].offsetLimit, want[i].offsetLimit) << what << " #" << i;
  }
}

const std::string kSyntaxError = "  Syntax error: value, object or array expected.\n";

TEST(DocumentReader, JsonLinesGoOnAfterABrokenLine) {
  const std::string text =
      "{\"a\":1}\n"
      "[2, 3]\r\n"
      "{\"b\": x}\n"
      "\"four\"\n"
      "  \n"
      "[5,\n"
      "6]";
  const std::vector<Read> got = readRange(text, Format::jsonLines);
  const std::vector<Read> want = {
      {"{\"a\":i:1}", "", {0, 1, 1}, 0, 7},
      {"[i:2,i:3]", "", {8, 2, 1}, 8, 14},
      {"{\"b\":null}", "* Line 3, Column 7\n" + kSyntaxError, {16, 3, 1}, 16, 24},
      {"\"four\"", "", {25, 4, 1}, 25, 31},
      // A document cannot go on to the next line: each line is one document.
      {"[i:5,null]", "* Line 6, Column 4\n" + kSyntaxError, {35, 6, 1}, 35, 38},
      {"i:6", "", {39, 7, 1}, 39, 40},
  };
  expectSame(got, want, "range");

  Json::DocumentReader reader = rangeReader(text, Format::jsonLines);
  Json::Value root;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(reader.next(root));
  ASSERT_EQ(reader.errors().size(), 1u);
  const Json::ReaderError& error = reader.errors()[0];
  EXPECT_EQ(error.code, Json::ReaderErrorCode::valueExpected);
  EXPECT_EQ(error.start.offset, 22);
  EXPECT_EQ(error.offsetLimit, 23);
  EXPECT_EQ(error.start.line, 3);
  EXPECT_EQ(error.start.column, 7);
}

TEST(DocumentReader, JsonLinesReadEachLineAsADocumentOfItsOwn) {
  Json::CharReaderBuilder builder;
  builder["failIfExtra"] = true;
  builder["collectComments"] = true;
  const std::string text = "\xEF\xBB\xBF[1] // one\n2 3\n\n";
  const std::vector<Read> got = readRange(text, Format::jsonLines, builder);
  const std::vector<Read> want = {
      {"[i:1]", "", {0, 1, 1}, 0, 3},
      {"i:2", "* Line 2, Column 3\n  Extra non-whitespace after JSON value.\n", {11, 2, 1}, 11, 12},
  };
  expectSame(got, want, "range");

  Json::DocumentReader reader = rangeReader(text, Format::jsonLines, builder);
  Json::Value root;
  ASSERT_TRUE(reader.next(root));
  EXPECT_EQ(root.getComment(Json::commentAfterOnSameLine), "// one");
}

TEST(DocumentReader, ConcatenatedDocuments) {
  Json::CharReaderBuilder builder;
  builder["strictRoot"] = true;
  const std::string text = "[1]{\"a\":2}\n  [3 4] [5]\n\t{} 6 /* c */ [\"x\"] // end\n";
  const std::vector<Read> got = readRange(text, Format::concatenated, builder);
  const std::string strictRoot =
      "  A valid JSON document must be either an array or an object value.\n";
  const std::vector<Read> want = {
      {"[i:1]", "", {0, 1, 1}, 0, 3},
      {"{\"a\":i:2}", "", {3, 1, 4}, 3, 10},
      // Recovery skips to the closing bracket; the next document starts after it.
      {"[i:3]",
       "* Line 2, Column 6\n  Missing ',' or ']' in array declaration\n",
       {13, 2, 3},
       13,
       18},
      {"[i:5]", "", {19, 2, 9}, 19, 22},
      {"{}", "", {24, 3, 2}, 24, 26},
      {"i:6", "* Line 3, Column 5\n" + strictRoot, {27, 3, 5}, 27, 28},
      {"[\"x\"]", "", {37, 3, 15}, 37, 42},
  };
  expectSame(got, want, "range");

  Json::DocumentReader reader = rangeReader(text, Format::concatenated);
  Json::Value root;
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(reader.next(root));
  ASSERT_TRUE(reader.next(root));
  EXPECT_EQ(root.getComment(Json::commentBefore), "/* c */");
}

TEST(DocumentReader, ADroppedNullPlaceholderAtTheRootTakesItsSeparator) {
  Json::CharReaderBuilder builder;
  builder["allowDroppedNullPlaceholders"] = true;
  const std::vector<Read> got = readRange("1,]2", Format::concatenated, builder);
  const std::vector<Read> want = {
      {"i:1", "", {0, 1, 1}, 0, 1},
      // The placeholder's value stands on the byte before its separator, the document on it.
      {"null", "", {1, 1, 2}, 0, 1},
      {"null", "", {2, 1, 3}, 1, 2},
      {"i:2", "", {3, 1, 4}, 3, 4},
  };
  expectSame(got, want, "range");
}

TEST(DocumentReader, NothingButWhitespaceIsNoDocument) {
  for (const std::string text : {"", " \n\t\r\n", "// c\n/* d */"}) {
    EXPECT_TRUE(readRange(text, Format::concatenated).empty()) << text;
    EXPECT_TRUE(readStream(text, Format::concatenated, 64).empty()) << text;
  }
  for (const std::string text : {"", "\n\n", " \r\n\t\n"}) {
    EXPECT_TRUE(readRange(text, Format::jsonLines).empty()) << text;
  }
  Json::Value root = 7;
  const std::string text = " ";
  Json::DocumentReader reader = rangeReader(text, Format::concatenated);
  EXPECT_FALSE(reader.next(root));
  EXPECT_EQ(root, 7);
}

// Documents longer than the buffer, numbers and literals cut by its end, a byte-order mark:
// read from a stream in small pieces, everything comes out as read from the whole range.
TEST(DocumentReader, AStreamReadsAsTheWholeRange) {
  std::string concatenated = "\xEF\xBB\xBF";
  std::string lines;
  for (int i = 0; i < 12; ++i) {
    std::string array = "[";
    for (int j = 0; j < i * 7; ++j) array += std::to_string(j * 12345) + ", ";
    array += "true]";
    std::string broken = array;
    std::replace(broken.begin(), broken.end(), ' ', '\n');
    concatenated += broken + " 123456789 -Infinity false \"s\\u00e9\"\r\n";
    lines += (i == 5 ? "[1, x]" : "{\"k\":" + std::to_string(i) + ", \"v\": " + array + "}") + "\n";
  }
  concatenated += "[1 2 3";  // an error at the very end
  Json::CharReaderBuilder builder;
  builder["allowSpecialFloats"] = true;
  const std::vector<Read> wholeConcatenated =
      readRange(concatenated, Format::concatenated, builder);
  const std::vector<Read> wholeLines = readRange(lines, Format::jsonLines, builder);
  ASSERT_EQ(wholeConcatenated.size(), 12u * 5 + 1);
  ASSERT_EQ(wholeLines.size(), 12u);
  for (std::size_t size = 64; size <= 160; size += 7) {
    const std::string what = "buffer of " + std::to_string(size);
    expectSame(readStream(concatenated, Format::concatenated, size, builder), wholeConcatenated,
               what.c_str());
    expectSame(readStream(lines, Format::jsonLines, size, builder), wholeLines, what.c_str());
  }
}

// A CR LF that a refill splits, the CR ending a bad token before it, still ends one line.
TEST(DocumentReader, ALineBreakSplitByARefillCountsOnce) {
  const std::string text = std::string(53, ' ') + "/\r\n" + std::string(20, ' ') + "1";
  for (std::size_t size = 64; size <= 80; ++size) {
    const std::string what = "buffer of " + std::to_string(size);
    expectSame(readStream(text, Format::concatenated, size), readRange(text, Format::concatenated),
               what.c_str());
  }
}

// A stream buffer that gives `first` and then throws.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string first) : first_(std::move(first)) {}

 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    if (given_) throw std::runtime_error("read failed");
    given_ = true;
    const std::streamsize count = std::min<std::streamsize>(n, std::streamsize(first_.size()));
    first_.copy(s, static_cast<std::size_t>(count));
    return count;
  }
  int_type underflow() override { return traits_type::eof(); }

 private:
  std::string first_;
  bool given_ = false;
};

// The exception passes through, and the sequence then ends instead of reading bytes the window
// has moved or freed.
TEST(DocumentReader, AStreamExceptionEndsTheSequence) {
  const std::string longDocument = "[" + std::string(100, ' ') + "1]";
  for (const Format format : {Format::concatenated, Format::jsonLines}) {
    FailingBuffer buffer(longDocument);
    std::istream in(&buffer);
    Json::DocumentReader reader(Json::CharReaderBuilder(), format, in, 64);
    Json::Value root;
    EXPECT_THROW(reader.next(root), std::runtime_error);
    EXPECT_FALSE(reader.next(root));
  }
}

TEST(DocumentReader, LimitsStopConcatenatedDocumentsButNotLines) {
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = 2;
  const std::string text = "[1]\n[[[2]]]\n[3]\n";
  Json::Value root;
  Json::DocumentReader lines = rangeReader(text, Format::jsonLines, builder);
  ASSERT_TRUE(lines.next(root));
  try {
    lines.next(root);
    ADD_FAILURE() << "no ParseLimitError";
  } catch (const Json::ParseLimitError& e) {
    EXPECT_STREQ(e.what(), "Exceeded stackLimit in readValue().");
    EXPECT_EQ(e.position().offset, 6);
    EXPECT_EQ(e.position().line, 2);
    EXPECT_EQ(e.position().column, 3);
  }
  ASSERT_TRUE(lines.next(root));
  EXPECT_EQ(describe(root), "[i:3]");

  Json::DocumentReader concatenated = rangeReader(text, Format::concatenated, builder);
  ASSERT_TRUE(concatenated.next(root));
  EXPECT_THROW_MSG(concatenated.next(root), Json::ParseLimitError,
                   "Exceeded stackLimit in readValue().");
  EXPECT_FALSE(concatenated.next(root));
}

TEST(DocumentReader, InvalidSettingsAreRefusedAtConstruction) {
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = -1;
  std::istringstream in("1");
  EXPECT_THROW_MSG(Json::DocumentReader reader(builder, Format::jsonLines, in), Json::LogicError,
                   "LargestInt out of UInt range");
}

TEST(DocumentReader, AReaderCanBeMoved) {
  const std::string text = "1 2";
  Json::DocumentReader first = rangeReader(text, Format::concatenated);
  Json::Value root;
  ASSERT_TRUE(first.next(root));
  Json::DocumentReader second = std::move(first);
  ASSERT_TRUE(second.next(root));
  EXPECT_EQ(root, 2);
  EXPECT_EQ(second.position().column, 3);
}

// A source that has the first line ready and would then wait (here: throws): the first line's
// document comes without asking for more, since a refill takes what one read gives.
class FirstLineThenWait : public std::streambuf {
 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    if (given_) throw std::runtime_error("the reader waited for more");
    given_ = true;
    const std::string line = "{\"a\":1}\n";
    const std::streamsize count = std::min<std::streamsize>(n, std::streamsize(line.size()));
    line.copy(s, static_cast<std::size_t>(count));
    return count;
  }

 private:
  bool given_ = false;
};

TEST(DocumentReader, ALineReadyIsReadWithoutWaitingForMore) {
  FirstLineThenWait buffer;
  std::istream in(&buffer);
  Json::CharReaderBuilder builder;
  Json::DocumentReader reader(builder, Format::jsonLines, in);
  Json::Value root;
  ASSERT_TRUE(reader.next(root));
  EXPECT_EQ(root["a"], 1);
  EXPECT_THROW_MSG(reader.next(root), std::runtime_error, "the reader waited for more");
}

}  // namespace
