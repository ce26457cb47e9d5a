// The error list of the reader engine and what is derived from it: records with codes and
// positions, the formatted text, and the legacy records; plus the one line and column count.
#ifndef GROVE_SRC_READER_ERRORS_H
#define GROVE_SRC_READER_ERRORS_H

#include <grove/reader.h>

#include <string_view>
#include <vector>

#include "reader/token.h"

namespace Json {
namespace detail {

/// A place in a text as the error reports show it: 1-based line, 1-based column in bytes.
/// Counted in 64 bits, so no text a machine can hold makes either number wrap.
struct LineColumn {
  Int64 line;
  Int64 column;
};

/// What ends a line: CR LF, CR and LF each (a document, as the readers count), or LF alone (JSON
/// Lines, whose records are lines: a CR is then a byte like any other).
enum class LineBreaks : unsigned char { any, lineFeedOnly };

/// Finds the line and column of places in the text [begin, end), whose first byte is at
/// `origin` (the start of a whole text, or where an earlier piece of a longer text left off).
/// With `LineBreaks::any` a CR's LF is taken with it, even at the place asked for, which is then
/// column 0. Places asked for in ascending order cost one walk over the text in all; an earlier
/// place starts the walk again. Reads no byte outside [begin, end).
class Locator {
 public:
  Locator(const char* begin, const char* end, LineColumn origin = LineColumn{1, 1},
          LineBreaks breaks = LineBreaks::any);
  LineColumn at(const char* location);

 private:
  const char* begin_;
  const char* end_;
  LineColumn origin_;
  LineBreaks breaks_;
  const char* asked_;      // the last place asked for
  const char* current_;    // every byte before it has been counted
  const char* lineStart_;  // the first byte after the last line break counted
  Int64 lines_;            // line breaks counted
};

/// Where a text lies in a longer input (one document of a sequence): the input offset, the line
/// and column of its first byte, and what ends a line in that input.
struct TextOrigin {
  ptrdiff_t offset;
  LineColumn lineColumn;
  LineBreaks breaks = LineBreaks::any;
};
inline constexpr TextOrigin kInputStart{0, LineColumn{1, 1}};

/// The line and column of one place, as `Locator`.
LineColumn locate(const char* begin, const char* end, const char* location,
                  LineColumn origin = LineColumn{1, 1});
/// `position` as "Line l, Column c".
String locationText(LineColumn position);

/// The message of `code`. `argument` is the number text of `invalidNumber`, the member name of
/// `duplicateKey`, and the whole message of `custom` and `unstructured`; other codes ignore it.
String errorMessage(ReaderErrorCode code, std::string_view argument = {});

/// Throws `ParseLimitError` with the message of `code`, located at `location` of the text
/// [docBegin, docEnd), which lies at `origin` of its input.
[[noreturn]] void throwParseLimitError(ReaderErrorCode code, const char* docBegin,
                                       const char* docEnd, const char* location,
                                       const TextOrigin& origin);

/// The formatted error list of `records`: one block per error, "* Line l, Column c", the
/// message indented by two spaces, and for an error with an exact byte a "See Line l, Column c
/// for detail." line.
String formatRecords(const std::vector<ReaderError>& records);

/// One recorded error: its kind and message, the token it is about, an optional exact byte.
struct ErrorInfo {
  Token token;
  ReaderErrorCode code;
  String message;
  const char* extra;
};

/// The errors of one parse, in the order they were found. Positions point into the document.
class ErrorList {
 public:
  /// Appends an error of kind `code` (its message made with `argument`, see `errorMessage`);
  /// always false, so a failing step can return what adding it returned.
  bool add(ReaderErrorCode code, const Token& token, const char* extra = nullptr,
           std::string_view argument = {});
  void clear() {
    errors_.clear();
    frozen_.clear();
    count_ = 0;
  }
  bool empty() const { return count_ == 0; }
  /// Makes records of the errors so far while their bytes [docBegin, docEnd), at `origin` of
  /// the input, are still in memory: a reader of a stream calls it before they go.
  void freeze(const char* docBegin, const char* docEnd, const TextOrigin& origin);
  /// Appends an error whose position is known already.
  void addRecord(ReaderErrorCode code, const TextPosition& start, std::ptrdiff_t offsetLimit);

  /// The errors with their positions in the text [docBegin, docEnd), which lies at `origin` of
  /// its input (after those made into records before).
  std::vector<ReaderError> records(const char* docBegin, const char* docEnd,
                                   const TextOrigin& origin) const;
  /// The errors as `formatRecords` shows them.
  String format(const char* docBegin, const char* docEnd, const TextOrigin& origin) const {
    return formatRecords(records(docBegin, docEnd, origin));
  }
  /// The errors as the legacy records: byte offsets from `docBegin` and the message.
  std::vector<Reader::StructuredError> structured(const char* docBegin) const;

 private:
  std::vector<ErrorInfo> errors_;
  std::vector<ReaderError> frozen_;  // the earlier errors, whose bytes may be gone
  std::size_t count_ = 0;            // of both
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_ERRORS_H
