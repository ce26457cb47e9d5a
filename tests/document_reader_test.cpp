// Document sequences: JSON Lines and concatenated documents from a byte range or a stream, each
// with its value, errors and position in the whole input.
#include <grove/reader.h>

#include "error_text.h"
#include "reader_support.h"
#include "test_support.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Format = Json::DocumentReader::Format;
using grove_test::describe;
using grove_test::errorText;
using grove_test::kArraySeparatorExpected;
using grove_test::kExtraText;
using grove_test::kRootNotContainer;
using grove_test::kValueExpected;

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
      {"{\"b\":null}", errorText(3, 7, kValueExpected.text), {16, 3, 1}, 16, 24},
      {"\"four\"", "", {25, 4, 1}, 25, 31},
      // A document cannot go on to the next line: each line is one document.
      {"[i:5,null]", errorText(6, 4, kValueExpected.text), {35, 6, 1}, 35, 38},
      // Text after a line's document is an error whatever "failIfExtra" says.
      {"i:6", errorText(7, 2, kExtraText.text), {39, 7, 1}, 39, 40},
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
      {"i:2", errorText(2, 3, kExtraText.text), {11, 2, 1}, 11, 12},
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
  const std::vector<Read> want = {
      {"[i:1]", "", {0, 1, 1}, 0, 3},
      {"{\"a\":i:2}", "", {3, 1, 4}, 3, 10},
      // Recovery skips to the closing bracket; the next document starts after it.
      {"[i:3]", errorText(2, 6, kArraySeparatorExpected.text), {13, 2, 3}, 13, 18},
      {"[i:5]", "", {19, 2, 9}, 19, 22},
      {"{}", "", {24, 3, 2}, 24, 26},
      {"i:6", errorText(3, 5, kRootNotContainer.text), {27, 3, 5}, 27, 28},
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

// A document nested exactly to the limit reads from a stream whichever refill its innermost
// bracket ends, as from the range: a slot that holds no value yet does not pass the limit.
TEST(DocumentReader, ADocumentWithinTheLimitReadsFromEveryRefill) {
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = 3;
  for (const std::string deepest : {"[[[]]]", "{\"a\":{\"b\":[]}}", "[{\"c\":[ ]}]"}) {
    for (std::size_t pad = 0; pad < 70; ++pad) {
      const std::string text = "[1]" + std::string(pad, ' ') + deepest + " [2]";
      const std::vector<Read> whole = readRange(text, Format::concatenated, builder);
      ASSERT_EQ(whole.size(), 3u) << text;
      EXPECT_EQ(whole[1].errors, "") << text;
      for (const std::size_t size : {64, 65}) {
        const std::string what = text + ", buffer of " + std::to_string(size);
        expectSame(readStream(text, Format::concatenated, size, builder), whole, what.c_str());
      }
    }
  }
}

// Yields `before`, then `count` copies of `pattern`, then `after`, each made as it is read, and
// tells the most bytes a single read asked for: what the reader's buffer had room for.
class RepeatingSource : public std::streambuf {
 public:
  RepeatingSource(std::string before, std::string pattern, std::size_t count, std::string after)
      : before_(std::move(before)),
        pattern_(std::move(pattern)),
        after_(std::move(after)),
        size_(before_.size() + pattern_.size() * count + after_.size()) {}
  std::streamsize largestRead() const { return largestRead_; }

 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    largestRead_ = std::max(largestRead_, n);
    std::streamsize given = 0;
    for (; given < n && at_ < size_; ++given, ++at_) s[given] = byteAt(at_);
    return given;
  }
  int_type underflow() override {
    return at_ == size_ ? traits_type::eof() : traits_type::to_int_type(byteAt(at_));
  }

 private:
  char byteAt(std::size_t at) const {
    if (at < before_.size()) return before_[at];
    at -= before_.size();
    const std::size_t repeated = size_ - before_.size() - after_.size();
    return at < repeated ? pattern_[at % pattern_.size()] : after_[at - repeated];
  }

  std::string before_;
  std::string pattern_;
  std::string after_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::streamsize largestRead_ = 0;
};

// Whitespace between documents is dropped as it is passed: megabytes of it never grow the
// buffer, and the lines it holds are still counted.
TEST(DocumentReader, WhitespaceBetweenDocumentsIsNotKept) {
  struct Case {
    const char* pattern;
    int lineBreaks;  // in one copy
  };
  const Case cases[] = {{" ", 0}, {"\t\r\n", 1}, {"\r", 1}, {" \r", 1}};
  const std::size_t bytes = 4u << 20;
  for (const Case& c : cases) {
    const std::string pattern = c.pattern;
    const std::size_t count = bytes / pattern.size();
    RepeatingSource source("[1]", pattern, count, "[2]");
    std::istream in(&source);
    Json::DocumentReader reader(Json::CharReaderBuilder(), Format::concatenated, in, 64);
    const std::vector<Read> got = readAll(reader);
    ASSERT_EQ(got.size(), 2u) << grove_test::quoteBytes(pattern);
    EXPECT_EQ(got[1].value, "[i:2]");
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(3 + count * pattern.size());
    EXPECT_EQ(got[1].position.offset, offset);
    EXPECT_EQ(got[1].position.line, 1 + static_cast<Json::Int64>(count) * c.lineBreaks);
    EXPECT_EQ(got[1].position.column, c.lineBreaks == 0 ? offset + 1 : 1);
    EXPECT_LE(source.largestRead(), 64) << grove_test::quoteBytes(pattern) << ": the buffer grew";
  }
}

// Lines and columns: a CR LF counts once also where a document ends between its two bytes; JSON
// Lines count lines by LF alone, so a CR is a byte of its line.
TEST(DocumentReader, EveryLineBreakCountsOnce) {
  struct Case {
    const char* name;
    Format format;
    std::string text;
    std::vector<Read> documents;
  };
  const Case cases[] = {
      {"a document ends on the CR of a CR LF",
       Format::concatenated,
       "/\r\n x",
       {{"null", errorText(1, 1, kValueExpected.text), {0, 1, 1}, 0, 2},
        {"null", errorText(2, 2, kValueExpected.text), {4, 2, 2}, 4, 5}}},
      {"an error at the end of a CR LF line",
       Format::jsonLines,
       "[1,\r\n[2]\n",
       {{"[i:1,null]", errorText(1, 5, kValueExpected.text), {0, 1, 1}, 0, 4},
        {"[i:2]", "", {5, 2, 1}, 5, 8}}},
      {"a raw CR inside a line",
       Format::jsonLines,
       "\"a\rb\"\n[x]\r\n",
       {{"\"a\\x0Db\"", "", {0, 1, 1}, 0, 5},
        {"[null]", errorText(2, 2, kValueExpected.text), {6, 2, 1}, 6, 9}}},
      {"a lone CR between lines",
       Format::jsonLines,
       "1\r2\n 3",
       {{"i:1", errorText(1, 3, kExtraText.text), {0, 1, 1}, 0, 1}, {"i:3", "", {5, 2, 2}, 5, 6}}},
  };
  for (const Case& c : cases) {
    expectSame(readRange(c.text, c.format), c.documents, c.name);
    expectSame(readStream(c.text, c.format, 64), c.documents, c.name);
  }
}

// From a stream the nesting limit is placed where it is from the range: at the value that
// nests too deep, not where the buffer happened to end.
TEST(DocumentReader, ALimitFromAStreamIsPlacedAtItsValue) {
  struct Case {
    const char* name;
    Format format;
    std::string text;
    Json::TextPosition position;
  };
  const Case cases[] = {
      {"after whitespace past the buffer",
       Format::concatenated,
       "[[" + std::string(99, ' ') + "[1]]]",
       {101, 1, 102}},
      {"on a later line",
       Format::concatenated,
       "[\r\n[" + std::string(97, ' ') + "{}]]",
       {101, 2, 99}},
      {"in JSON Lines, after a CR",
       Format::jsonLines,
       "[\r[" + std::string(90, ' ') + "7]]\n",
       {93, 1, 94}},
  };
  for (const Case& c : cases) {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = 2;
    for (const std::size_t size : {0, 64, 65, 97}) {
      grove_test::TrickleBuffer buffer(c.text);
      std::istream in(&buffer);
      Json::DocumentReader fromStream(builder, c.format, in, size);
      Json::DocumentReader fromRange = rangeReader(c.text, c.format, builder);
      for (Json::DocumentReader* reader : {&fromRange, &fromStream}) {
        Json::Value root;
        try {
          reader->next(root);
          ADD_FAILURE() << c.name << ": no ParseLimitError";
        } catch (const Json::ParseLimitError& e) {
          EXPECT_EQ(e.position().offset, c.position.offset) << c.name << ", buffer " << size;
          EXPECT_EQ(e.position().line, c.position.line) << c.name << ", buffer " << size;
          EXPECT_EQ(e.position().column, c.position.column) << c.name << ", buffer " << size;
        }
      }
    }
  }
}

// When the stream fails, the documents it gave whole before the failure are still returned;
// then `next` throws the stream's exception, and the sequence ends. A document that more bytes
// could have changed (a number at the very end, a line without its LF) is not returned.
TEST(DocumentReader, DocumentsBeforeAStreamFailureAreReturned) {
  const std::string concatenated = "[1] {\"a\":2}\"s\" 12 true null [3]\n-4.5e1 {} 7";
  const std::string lines = "[1]\n{\"a\":2}\n\"s\"\n12\n\ntrue\n  [3]  \n";
  for (const Format format : {Format::concatenated, Format::jsonLines}) {
    const std::string& text = format == Format::jsonLines ? lines : concatenated;
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      const std::string given = text.substr(0, cut);
      std::vector<Read> whole;
      for (const Read& read : readRange(given, format)) {
        const bool number =
            read.value.compare(0, 2, "i:") == 0 || read.value.compare(0, 2, "d:") == 0;
        const bool ended =
            format == Format::jsonLines
                ? given.find('\n', static_cast<std::size_t>(read.offsetStart)) != std::string::npos
                : read.errors.empty() && (!number || read.offsetLimit < std::ptrdiff_t(cut));
        if (ended) whole.push_back(read);
      }
      for (const std::size_t size : {64, 4096}) {
        const std::string what = grove_test::quoteBytes(given) + ", buffer " + std::to_string(size);
        grove_test::TrickleBuffer buffer(given, {3}, true);
        std::istream in(&buffer);
        Json::DocumentReader reader(Json::CharReaderBuilder(), format, in, size);
        std::vector<Read> got;
        Json::Value root;
        try {
          while (reader.next(root)) {
            got.push_back(Read{describe(root), reader.formattedErrors(), reader.position(),
                               root.getOffsetStart(), root.getOffsetLimit()});
          }
          ADD_FAILURE() << what << ": no exception";
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "read failed") << what;
        }
        EXPECT_FALSE(reader.next(root)) << what;
        expectSame(got, whole, what.c_str());
      }
    }
  }
}

// A line holds one document: what follows it on the line is an error, whatever "failIfExtra"
// says, except comments where they are allowed.
TEST(DocumentReader, JsonLinesRefuseTextAfterTheDocumentOfALine) {
  struct Case {
    const char* text;
    std::vector<grove_test::Setting> settings;
    int column;  // of the extra text on line 1; 0: no error
  };
  const Case cases[] = {
      {"{\"a\":1} {\"b\":2}", {}, 9},
      {"{\"a\":1} {\"b\":2}", {{"failIfExtra", false}}, 9},
      {"[1]]", {}, 4},
      {"[1] // note", {}, 0},
      {"[1] // note", {{"allowComments", false}}, 5},
  };
  for (const Case& c : cases) {
    Json::CharReaderBuilder builder;
    for (const grove_test::Setting& setting : c.settings) builder[setting.first] = setting.second;
    const std::string text = c.text;
    const std::vector<Read> got = readRange(text + "\n[2]\n", Format::jsonLines, builder);
    ASSERT_EQ(got.size(), 2u) << c.text;
    const std::string errors = c.column == 0 ? "" : errorText(1, c.column, kExtraText.text);
    EXPECT_EQ(got[0].errors, errors) << c.text;
    EXPECT_EQ(got[1].value, "[i:2]") << c.text;
  }
}

// A stream that cannot be read at all is an error, not an empty input.
TEST(DocumentReader, AnUnreadableStreamIsAnError) {
  std::ifstream missing("/nonexistent-grove-directory/input.json");
  std::istringstream failed("[1]");
  failed.setstate(std::ios::failbit);
  std::istream unbuffered(nullptr);
  for (std::istream* in :
       {static_cast<std::istream*>(&missing), static_cast<std::istream*>(&failed), &unbuffered}) {
    for (const Format format : {Format::concatenated, Format::jsonLines}) {
      Json::DocumentReader reader(Json::CharReaderBuilder(), format, *in);
      Json::Value root = 7;
      EXPECT_THROW_MSG(reader.next(root), Json::RuntimeError,
                       "in Json::DocumentReader: the input stream is not readable (failbit or "
                       "badbit set, or no stream buffer)");
      EXPECT_FALSE(reader.next(root));
      EXPECT_EQ(root, 7);
    }
  }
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
