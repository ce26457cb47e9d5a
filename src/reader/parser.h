// The reader engine behind both readers: one document into a caller's Value tree.
#ifndef GROVE_SRC_READER_PARSER_H
#define GROVE_SRC_READER_PARSER_H

#include <grove/reader.h>

#include <vector>

#include "reader/errors.h"
#include "reader/features.h"
#include "reader/scanner.h"

namespace Json {
namespace detail {

/// Parses documents with the given features and dialect. Containers are read with an explicit
/// stack of open values rather than by native recursion, so no nesting limit can exhaust the
/// call stack. One parse at a time; the error list lasts until the next parse.
class ReaderEngine {
 public:
  ReaderEngine(const OurFeatures& features, const Dialect& dialect);
  ReaderEngine(const ReaderEngine&) = delete;
  ReaderEngine& operator=(const ReaderEngine&) = delete;

  /// Parses [beginDoc, endDoc) into `root`, in place; true when no error was recorded. Throws
  /// `ParseLimitError` for a value nested deeper than the limit, at its first token, and for a
  /// member name of 2^30 bytes or more.
  bool parse(const char* beginDoc, const char* endDoc, Value& root, bool collectComments);
  /// Parses as `parse` does, but skips no byte-order mark, counts offsets and positions from
  /// `origin`, and takes any text after the root for an error, whatever "failIfExtra" says:
  /// one line of a JSON Lines input, which holds one document.
  bool parseAt(const char* beginDoc, const char* endDoc, Value& root, bool collectComments,
               const TextOrigin& origin);
  /// Reads the next document of concatenated ones from [beginDoc, endDoc), which lies at
  /// `origin` of its input: passes over whitespace (and comments, when allowed), then reads
  /// one root value and nothing after it, so the next document starts at `cursor()`; `good()`
  /// tells whether it was read without error. False, with `root` untouched, when nothing else
  /// is left. The root rule applies per document; the rule against extra text does not, as
  /// the next document follows.
  bool parseNext(const char* beginDoc, const char* endDoc, Value& root, bool collectComments,
                 const TextOrigin& origin);

  String formattedErrors() const { return errors_.format(docBegin(), docEnd(), origin_); }
  std::vector<ReaderError> errorRecords() const {
    return errors_.records(docBegin(), docEnd(), origin_);
  }
  std::vector<Reader::StructuredError> structuredErrors() const {
    return errors_.structured(docBegin());
  }
  bool good() const { return errors_.empty(); }
  /// Records a caller's error over [start, end) of the last document, with an optional exact
  /// byte.
  void addCustomError(std::string_view message, const char* start, const char* end,
                      const char* extra);

  /// The range of the last document, after a skipped byte-order mark.
  const char* docBegin() const { return scanner_.docBegin(); }
  const char* docEnd() const { return scanner_.docEnd(); }
  /// Where the last parse stopped reading.
  const char* cursor() const { return scanner_.cursor(); }
  /// Where the root's first token starts, after `parseAt` or `parseNext`.
  const char* rootStart() const { return rootStart_; }

 private:
  // A value being read: the root at the bottom, the innermost open value on top. `count` is
  // the number of elements or members taken so far; `isObject` tells an opened object.
  struct Node {
    Value* value;
    ArrayIndex count;
    bool isObject;
  };
  // What one step of reading left behind on top of the stack.
  enum class Step {
    opened,   // a container was opened and wants its first element or member
    descend,  // a slot for the next element or member was pushed and wants its value
    done,     // the value on top is complete
    failed,   // the value on top is complete, with an error recorded
    proceed   // the container on top goes on with its next element or member
  };

  void start(const char* beginDoc, const char* endDoc, bool collectComments,
             const TextOrigin& origin);
  Token findRoot();
  bool readDocument(Value& root, bool failIfExtra);
  bool readRoot(Value& root);
  bool readValue();
  Step openValue();
  bool startsValue(TokenType type) const;
  Step separateOrClose(Step child, TokenType closing, ReaderErrorCode missing);
  bool mayCloseArray(const Node& array) const;
  Step resumeArray(Step child);
  Step resumeObject(Step child);
  Step readMember(const Token& name);
  Step completeValue(Value& value, bool ok);
  Step closeContainer(bool ok);
  bool decodeNumber(const Token& token, Value& current);
  // A number token's value, held to RFC 8259's grammar first when that is enforced.
  bool convertNumber(const Token& token, Value& decoded);
  bool decodeString(const Token& token, Value& current);
  bool stringContent(const Token& token, const char*& begin, const char*& end);
  void setOffsets(Value& value, const Token& token) const;
  ptrdiff_t offsetOf(const char* location) const {
    return origin_.offset + (location - docBegin());
  }
  [[noreturn]] void throwLimit(ReaderErrorCode code, const char* location) const;
  bool recoverFromError(TokenType resumeAt);
  bool addErrorAndRecover(ReaderErrorCode code, const Token& token, TokenType resumeAt,
                          std::string_view argument = {});

  OurFeatures features_;
  Dialect dialect_;
  Scanner scanner_;
  ErrorList errors_;
  std::vector<Node> nodes_;
  String scratch_;  // decoded text of the last escaped string or numeric member name
  TextOrigin origin_ = kInputStart;  // where the document lies in its input
  const char* rootStart_ = nullptr;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_PARSER_H
