// Recording reader errors and rendering them as text with line and column, or as records.
#include "reader/errors.h"

#include <cstdio>
#include <utility>

namespace Json {
namespace detail {

bool ErrorList::add(String message, const Token& token, const char* extra) {
  errors_.push_back(ErrorInfo{token, std::move(message), extra});
  return false;
}

LineColumn locate(const char* begin, const char* end, const char* location, LineColumn origin) {
  const char* lineStart = begin;
  Int64 breaks = 0;
  for (const char* current = begin; current < location && current < end;) {
    const char c = *current++;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && current < end && *current == '\n') ++current;
      ++breaks;
      lineStart = current;
    }
  }
  const Int64 bytes = location - lineStart;
  return breaks == 0 ? LineColumn{origin.line, origin.column + bytes}
                     : LineColumn{origin.line + breaks, bytes + 1};
}

String locationText(LineColumn position) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Line %lld, Column %lld",
                static_cast<long long>(position.line), static_cast<long long>(position.column));
  return buffer;
}

String ErrorList::format(const char* docBegin, const char* docEnd) const {
  String text;
  for (const ErrorInfo& error : errors_) {
    text += "* ";
    text += locationText(locate(docBegin, docEnd, error.token.start));
    text += "\n  ";
    text += error.message;
    text += '\n';
    if (error.extra != nullptr) {
      text += "See ";
      text += locationText(locate(docBegin, docEnd, error.extra));
      text += " for detail.\n";
    }
  }
  return text;
}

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
