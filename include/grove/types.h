// Shared types of grove: version, export macro, integer types, kinds and the exception classes.
#ifndef GROVE_TYPES_H
#define GROVE_TYPES_H

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

/// \file
/// The version macros and the export macro; the shared types of the namespace Json.

///@{
/// The version of these headers: major, minor and patch numbers, and the three as text.
#define GROVE_VERSION_MAJOR 0
#define GROVE_VERSION_MINOR 2
#define GROVE_VERSION_PATCH 0
#define GROVE_VERSION_STRING "0.2.0"
///@}

/// Marks a declaration as part of the exported interface of libgrove.so; everything else is hidden.
#define GROVE_API __attribute__((visibility("default")))

/// Everything grove declares: values, readers, writers and their errors.
namespace Json {

using Int = int;                  ///< signed 32-bit integer
using UInt = unsigned int;        ///< unsigned 32-bit integer
using Int64 = std::int64_t;       ///< signed 64-bit integer
using UInt64 = std::uint64_t;     ///< unsigned 64-bit integer
using LargestInt = Int64;         ///< the widest signed integer a value holds
using LargestUInt = UInt64;       ///< the widest unsigned integer a value holds
using ArrayIndex = unsigned int;  ///< index of an array element
using String = std::string;       ///< byte string; may hold NUL bytes

/// The kinds of value, in the order used when values of different kinds are compared.
enum ValueType {
  nullValue = 0,
  intValue,
  uintValue,
  doubleValue,
  stringValue,
  boolValue,
  arrayValue,
  objectValue
};

/// Where a comment stands relative to its value.
enum CommentPlacement {
  commentBefore = 0,       ///< comment lines that precede the value
  commentAfterOnSameLine,  ///< a comment on the value's own line, after it
  commentAfter,            ///< comment lines that follow the value
  commentPlacementCount
};

/// How the precision of a double's text counts digits.
enum PrecisionType {
  significantDigits = 0,  ///< significant digits ("%.*g")
  decimalPlaces,          ///< digits after the decimal point ("%.*f")
  shortestDigits          ///< the fewest digits that read back as the same double; no precision
};

/// The kinds of error a reader reports, so that programs can branch without comparing message
/// texts. The numbers are stable; new kinds get new numbers.
enum class ReaderErrorCode : int {
  /// "Syntax error: value, object or array expected."
  valueExpected = 1,
  /// "Missing ',' or ']' in array declaration"
  arraySeparatorExpected = 2,
  /// "Missing '}' or object member name"
  memberNameExpected = 3,
  /// "Missing ':' after object member name"
  colonExpected = 4,
  /// "Missing ',' or '}' in object declaration"
  objectSeparatorExpected = 5,
  /// "Duplicate key: '" + name + "'" ("rejectDupKeys")
  duplicateKey = 6,
  /// "Extra non-whitespace after JSON value." ("failIfExtra")
  extraText = 7,
  /// "A valid JSON document must be either an array or an object value." ("strictRoot")
  rootNotContainer = 8,
  /// "'" + number text + "' is not a number."
  invalidNumber = 9,
  /// "Empty escape sequence in string"
  emptyEscape = 10,
  /// "Bad escape sequence in string"
  badEscape = 11,
  /// "Bad unicode escape sequence in string: four digits expected."
  unicodeEscapeTooShort = 12,
  /// "Bad unicode escape sequence in string: hexadecimal digit expected."
  unicodeEscapeNotHex = 13,
  /// "additional six characters expected to parse unicode surrogate pair."
  surrogatePairTooShort = 14,
  /// "expecting another \u token to begin the second half of a unicode surrogate pair": a
  /// high surrogate escape (D800 to DBFF) not followed by a low surrogate escape (DC00 to
  /// DFFF); the detail is the byte after the first escape, or the second escape's digits
  surrogateSecondHalfMissing = 15,
  /// "Exceeded stackLimit in readValue()." (thrown as `ParseLimitError`, never recorded)
  stackLimitExceeded = 16,
  /// "keylength >= 2^30" (thrown as `ParseLimitError`, never recorded)
  keyTooLong = 17,
  /// An error a caller added with `Reader::pushError`; the message is the caller's text.
  custom = 18,
  /// A failure of a `CharReader` that reports errors only as text; the message is that text.
  unstructured = 19,
  /// "Leading plus sign in number" ("strictRfc8259", as the next six)
  leadingPlusSign = 20,
  /// "Missing integer digits in number"
  missingIntegerDigits = 21,
  /// "Leading zero in number"
  leadingZero = 22,
  /// "Missing fraction digits in number"
  missingFractionDigits = 23,
  /// "Missing exponent digits in number"
  missingExponentDigits = 24,
  /// "Control character in string"
  controlCharacter = 25,
  /// "Invalid UTF-8 in string"
  invalidUtf8 = 26
};

/// A place in parsed text, as the reader's error reports give it.
struct TextPosition {
  /// Bytes from the start of the text (after a skipped byte-order mark); -1 when unknown.
  std::ptrdiff_t offset;
  /// 1-based line; CR LF, CR and LF each end a line (LF alone in JSON Lines read by
  /// `DocumentReader`). 0 when unknown.
  Int64 line;
  /// 1-based column, counted in bytes. 0 when unknown (and for the LF of a CR LF pair).
  Int64 column;
};

/// Base of every exception the library throws; `what()` is the exact message.
class GROVE_API Exception : public std::exception {
 public:
  /// An exception whose message is `msg`.
  explicit Exception(String msg);
  ~Exception() noexcept override;
  /// The message, exactly as given.
  const char* what() const noexcept override;

 protected:
  /// The message.
  String msg_;
};

/// A failure the caller cannot rule out by checking arguments: out of memory for a
/// string copy, reader limits, invalid writer settings, a failed stream input.
class GROVE_API RuntimeError : public Exception {
 public:
  /// A runtime error whose message is `msg`.
  explicit RuntimeError(const String& msg);
};

/// A reader limit passed: the nesting limit ("Exceeded stackLimit in readValue().") or the
/// member name length ("keylength >= 2^30"). A `RuntimeError` with exactly those `what()`
/// texts, so existing handlers keep working, which also tells where in the document it
/// happened: the start of the value that would nest too deep, or of the member name.
class GROVE_API ParseLimitError : public RuntimeError {
 public:
  /// The error `msg` of kind `code`, passed at `position`.
  ParseLimitError(const String& msg, ReaderErrorCode code, const TextPosition& position);
  ~ParseLimitError() noexcept override;
  /// `ReaderErrorCode::stackLimitExceeded` or `ReaderErrorCode::keyTooLong`.
  ReaderErrorCode code() const noexcept { return code_; }
  /// Where the limit was passed, counted as the reader's error records are.
  const TextPosition& position() const noexcept { return position_; }

 private:
  ReaderErrorCode code_;
  TextPosition position_;
};

/// A broken precondition of a value operation, or a failed internal consistency check.
class GROVE_API LogicError : public Exception {
 public:
  /// A logic error whose message is `msg`.
  explicit LogicError(const String& msg);
};

/// Throws a `RuntimeError` holding a copy of `msg`.
[[noreturn]] GROVE_API void throwRuntimeError(const String& msg);
/// Throws a `LogicError` holding a copy of `msg`.
[[noreturn]] GROVE_API void throwLogicError(const String& msg);

}  // namespace Json

#endif  // GROVE_TYPES_H
