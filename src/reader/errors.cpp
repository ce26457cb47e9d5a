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

void locate(const char* docBegin, const char* docEnd, const char* location, int& line,
            int& column) {
  const char* lineStart = docBegin;
  int lineCount = 0;
  for (const char* current = docBegin; current < location && current < docEnd;) {
    const char c = *current++;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && current < docEnd && *current == '\n') ++current;
      ++lineCount;
      lineStart = current;
    }
  }
  column = static_cast<int>(location - lineStart) + 1;
  line = lineCount + 1;
}

String locationText(const char* docBegin, const char* docEnd, const char* location) {
  int line = 0;
  int column = 0;
  locate(docBegin, docEnd, location, line, column);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Line %d, Column %d", line, column);
  return buffer;
}

String ErrorList::format(const char* docBegin, const char* docEnd) const {
  String text;
  for (const ErrorInfo& error : errors_) {
    text += "* ";
    text += locationText(docBegin, docEnd, error.token.start);
    text += "\n  ";
    text += error.message;
    text += '\n';
    if (error.extra != nullptr) {
      text += "See ";
      text += locationText(docBegin, docEnd, error.extra);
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
