// The error list of the reader engine and its two renderings: text with positions, and records.
#ifndef GROVE_SRC_READER_ERRORS_H
#define GROVE_SRC_READER_ERRORS_H

#include <grove/reader.h>

#include <vector>

#include "reader/scanner.h"

namespace Json {
namespace detail {

/// One recorded syntax error: the token it is about, its message and an optional exact byte.
struct ErrorInfo {
  Token token;
  String message;
  const char* extra;
};

/// The errors of one parse, in the order they were found. Positions point into the document.
class ErrorList {
 public:
  /// Appends an error; always false, so a failing step can return what adding it returned.
  bool add(String message, const Token& token, const char* extra = nullptr);
  void clear() { errors_.clear(); }
  bool empty() const { return errors_.empty(); }

  /// One block per error: "* Line l, Column c", the indented message, and for an error with an
  /// exact byte a "See Line l, Column c for detail." line.
  String format(const char* docBegin, const char* docEnd) const;
  /// The errors as byte offsets from `docBegin`.
  std::vector<Reader::StructuredError> structured(const char* docBegin) const;

 private:
  std::vector<ErrorInfo> errors_;
};

/// A place in a text as the error reports show it: 1-based line, 1-based column in bytes.
/// Counted in 64 bits, so no text a machine can hold makes either number wrap.
struct LineColumn {
  Int64 line;
  Int64 column;
};

/// Where `location` lies in the text [begin, end), whose first byte is at `origin` (the start
/// of a whole text, or where an earlier piece of a longer text left off). CR LF, CR and LF each
/// end a line; a CR's LF is taken with it, even at `location`, which is then column 0. Reads no
/// byte outside [begin, end).
LineColumn locate(const char* begin, const char* end, const char* location,
                  LineColumn origin = LineColumn{1, 1});
/// `position` as "Line l, Column c".
String locationText(LineColumn position);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_ERRORS_H
