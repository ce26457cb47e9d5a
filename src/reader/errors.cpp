// Recording reader errors by kind, locating them by line and column, and rendering them as
// records or as text.
#include "reader/errors.h"

#include <cstdio>
#include <utility>

namespace Json {
namespace detail {
namespace {

// A message is its prefix, the error's argument, then its suffix; only the two messages that
// name something, and the caller's own texts, have an argument.
struct MessageText {
  ReaderErrorCode code;
  const char* prefix;
  const char* suffix;
};

// Row n holds code n + 1, because `errorMessage` indexes the table without searching it. A new
// code needs its row at the matching place. The check below covers only the rows present, so a
// code added at the end of the enum needs its row here too.
constexpr MessageText kMessages[] = {
    {ReaderErrorCode::valueExpected, "Syntax error: value, object or array expected.", ""},
    {ReaderErrorCode::arraySeparatorExpected, "Missing ',' or ']' in array declaration", ""},
    {ReaderErrorCode::memberNameExpected, "Missing '}' or object member name", ""},
    {ReaderErrorCode::colonExpected, "Missing ':' after object member name", ""},
    {ReaderErrorCode::objectSeparatorExpected, "Missing ',' or '}' in object declaration", ""},
    {ReaderErrorCode::duplicateKey, "Duplicate key: '", "'"},
    {ReaderErrorCode::extraText, "Extra non-whitespace after JSON value.", ""},
    {ReaderErrorCode::rootNotContainer,
     "A valid JSON document must be either an array or an object value.", ""},
    {ReaderErrorCode::invalidNumber, "'", "' is not a number."},
    {ReaderErrorCode::emptyEscape, "Empty escape sequence in string", ""},
    {ReaderErrorCode::badEscape, "Bad escape sequence in string", ""},
    {ReaderErrorCode::unicodeEscapeTooShort,
     "Bad unicode escape sequence in string: four digits expected.", ""},
    {ReaderErrorCode::unicodeEscapeNotHex,
     "Bad unicode escape sequence in string: hexadecimal digit expected.", ""},
    {ReaderErrorCode::surrogatePairTooShort,
     "additional six characters expected to parse unicode surrogate pair.", ""},
    {ReaderErrorCode::surrogateSecondHalfMissing,
     "expecting another \\u token to begin the second half of a unicode surrogate pair", ""},
    {ReaderErrorCode::stackLimitExceeded, "Exceeded stackLimit in readValue().", ""},
    {ReaderErrorCode::keyTooLong, "keylength >= 2^30", ""},
    {ReaderErrorCode::custom, "", ""},
    {ReaderErrorCode::unstructured, "", ""},
    {ReaderErrorCode::leadingPlusSign, "Leading plus sign in number", ""},
    {ReaderErrorCode::missingIntegerDigits, "Missing integer digits in number", ""},
    {ReaderErrorCode::leadingZero, "Leading zero in number", ""},
    {ReaderErrorCode::missingFractionDigits, "Missing fraction digits in number", ""},
    {ReaderErrorCode::missingExponentDigits, "Missing exponent digits in number", ""},
    {ReaderErrorCode::controlCharacter, "Control character in string", ""},
    {ReaderErrorCode::invalidUtf8, "Invalid UTF-8 in string", ""},
};

// Which messages take an argument.
bool hasArgument(ReaderErrorCode code) {
  return code == ReaderErrorCode::duplicateKey || code == ReaderErrorCode::invalidNumber ||
         code == ReaderErrorCode::custom || code == ReaderErrorCode::unstructured;
}

// Runs at compile time. Codes must count up from 1 with no gap or repeat, so a row out of place
// stops the build instead of pairing a code with another's text.
constexpr bool messagesInCodeOrder() {
  int expected = 1;
  for (const MessageText& message : kMessages) {
    if (static_cast<int>(message.code) != expected++) return false;
  }
  return true;
}
static_assert(messagesInCodeOrder(), "kMessages is indexed by code - 1");

// The offset comes from pointer distance, the line and column from `locator`, which must have been
// built with the same `docBegin` and `origin`. A location 5 bytes into a text at offset 100 gives
// offset 105. The locator is taken by reference so that its walk carries on from one call to the
// next.
TextPosition positionAt(Locator& locator, const char* docBegin, const TextOrigin& origin,
                        const char* location) {
  const LineColumn lineColumn = locator.at(location);
  return TextPosition{origin.offset + (location - docBegin), lineColumn.line, lineColumn.column};
}

String positionText(const TextPosition& position) {
  return locationText(LineColumn{position.line, position.column});
}

}  // namespace

Locator::Locator(const char* begin, const char* end, LineColumn origin, LineBreaks breaks)
    : begin_(begin),
      end_(end),
      origin_(origin),
      breaks_(breaks),
      asked_(begin),
      current_(begin),
      lineStart_(begin),
      lines_(0) {}

LineColumn Locator::at(const char* location) {
  // Compared with `asked_`, not `current_`: after a CR LF `current_` may stand one byte past the
  // place asked for, and asking for that LF again needs no new walk.
  if (location < asked_) {
    current_ = lineStart_ = begin_;
    lines_ = 0;
  }
  asked_ = location;
  while (current_ < location && current_ < end_) {
    const char c = *current_++;
    if (c == '\n' || (c == '\r' && breaks_ == LineBreaks::any)) {
      // Taking the LF here keeps the pair from counting as two breaks, even when a later call
      // resumes the walk.
      if (c == '\r' && current_ < end_ && *current_ == '\n') ++current_;
      ++lines_;
      lineStart_ = current_;
    }
  }
  // Negative, at -1, when the place is the LF of a CR LF just taken.
  const Int64 bytes = location - lineStart_;
  return lines_ == 0 ? LineColumn{origin_.line, origin_.column + bytes}
                     : LineColumn{origin_.line + lines_, bytes + 1};
}

// Each call walks from `begin`, so several places in one text are cheaper through a single
// `Locator`.
LineColumn locate(const char* begin, const char* end, const char* location, LineColumn origin) {
  return Locator(begin, end, origin).at(location);
}

String locationText(LineColumn position) {
  // Two 64-bit numbers take at most 20 characters each, so with the 14 fixed ones and the
  // terminator 55 bytes are enough.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Line %lld, Column %lld",
                static_cast<long long>(position.line), static_cast<long long>(position.column));
  return buffer;
}

String errorMessage(ReaderErrorCode code, std::string_view argument) {
  // The index is not checked at run time: `code` must have a row in the table.
  const MessageText& text = kMessages[static_cast<int>(code) - 1];
  String message = text.prefix;
  if (hasArgument(code)) message.append(argument);
  message += text.suffix;
  return message;
}

void throwParseLimitError(ReaderErrorCode code, const char* docBegin, const char* docEnd,
                          const char* location, const TextOrigin& origin) {
  Locator locator(docBegin, docEnd, origin.lineColumn, origin.breaks);
  throw ParseLimitError(errorMessage(code), code, positionAt(locator, docBegin, origin, location));
}

String formatRecords(const std::vector<ReaderError>& records) {
  String text;
  for (const ReaderError& error : records) {
    text += "* ";
    text += positionText(error.start);
    text += "\n  ";
    text += error.message;
    text += '\n';
    // Without this flag `detail` holds only the filler -1, 0, 0.
    if (error.hasDetail) {
      text += "See ";
      text += positionText(error.detail);
      text += " for detail.\n";
    }
  }
  return text;
}

bool ErrorList::add(ReaderErrorCode code, const Token& token, const char* extra,
                    std::string_view argument) {
  // Only pointers are kept, and lines are counted when records are made, so the document must stay
  // in memory until then or until `freeze`. The message is built at once, so `argument` need not
  // outlive the call.
  errors_.push_back(ErrorInfo{token, code, errorMessage(code, argument), extra});
  ++count_;
  return false;
}

void ErrorList::freeze(const char* docBegin, const char* docEnd, const TextOrigin& origin) {
  if (errors_.empty()) return;
  // `records` starts with a copy of `frozen_`, so the swap keeps the earlier errors. The new list
  // is complete before anything is changed, and `count_` stays as it is because errors only move
  // between the lists.
  std::vector<ReaderError> made = records(docBegin, docEnd, origin);
  frozen_.swap(made);
  errors_.clear();
}

void ErrorList::addRecord(ReaderErrorCode code, const TextPosition& start,
                          std::ptrdiff_t offsetLimit) {
  // `records` lists `frozen_` first, so this error comes ahead of any still in `errors_`; call
  // `freeze` before it to keep the order found.
  frozen_.push_back(
      ReaderError{code, errorMessage(code), start, offsetLimit, false, TextPosition{-1, 0, 0}});
  ++count_;
}

std::vector<ReaderError> ErrorList::records(const char* docBegin, const char* docEnd,
                                            const TextOrigin& origin) const {
  std::vector<ReaderError> records(frozen_);
  records.reserve(frozen_.size() + errors_.size());
  // One locator serves all the errors, so those in ascending order share a walk. An error that
  // starts before the previous detail restarts it, at a cost in time but with the same result.
  Locator locator(docBegin, docEnd, origin.lineColumn, origin.breaks);
  for (const ErrorInfo& error : errors_) {
    const bool hasDetail = error.extra != nullptr;
    const TextPosition start = positionAt(locator, docBegin, origin, error.token.start);
    const TextPosition detail =
        hasDetail ? positionAt(locator, docBegin, origin, error.extra) : TextPosition{-1, 0, 0};
    // The limit is an input offset too: a token ending 9 bytes into a document at offset 100 gives
    // 109.
    records.push_back(ReaderError{error.code, error.message, start,
                                  origin.offset + (error.token.end - docBegin), hasDetail, detail});
  }
  return records;
}

// Reads `errors_` alone, so it has to be called before `freeze` moves them out. Offsets are
// relative to `docBegin`, with no origin added, and the exact byte in `extra` is not carried over.
std::vector<Reader::StructuredError> ErrorList::structured(const char* docBegin) const {
  std::vector<Reader::StructuredError> records;
  records.reserve(errors_.size());
  for (const ErrorInfo& error : errors_) {
    records.push_back(Reader::StructuredError{error.token.start - docBegin,
                                              error.token.end - docBegin, error.message});
  }
  return records;
}

}  // namespace detail
}  // namespace Json
