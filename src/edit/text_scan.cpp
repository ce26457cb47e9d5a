// Lexing between known offsets, by the reader's rules for whitespace, comments and names.
#include "edit/text_scan.h"

namespace Json {
namespace detail {
namespace {

// Membership in the set is tested, not the grammar of numbers, so nameEnd takes a run such as
// -1.5e+3 whole.
bool isNumberByte(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

}  // namespace

std::size_t TextScan::skipBlanks(std::size_t p) const {
  while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t')) ++p;
  return p;
}

std::size_t TextScan::skipSpaces(std::size_t p) const {
  while (p < text_.size() &&
         (text_[p] == ' ' || text_[p] == '\t' || text_[p] == '\n' || text_[p] == '\r'))
    ++p;
  return p;
}

std::size_t TextScan::skipSpacesAndComments(std::size_t p) const {
  // Each round passes whitespace and then one comment. A comment is at least two bytes long, so
  // the loop advances until commentEnd finds none, which includes a block comment that is not
  // closed.
  for (;;) {
    p = skipSpaces(p);
    const std::size_t end = commentEnd(p);
    if (end == kNoPosition) return p;
    p = end;
  }
}

std::size_t TextScan::commentEnd(std::size_t p) const {
  if (at(p) != '/') return kNoPosition;
  if (at(p + 1) == '/') {
    const std::size_t body = lineCommentBody(p);
    return body < text_.size() ? pastLineBreak(body) : body;
  }
  if (at(p + 1) != '*') return kNoPosition;
  const std::size_t close = text_.find("*/", p + 2);
  return close == std::string_view::npos ? kNoPosition : close + 2;
}

bool TextScan::mayStaySameLine(std::size_t p) const {
  // Decided before the LF test, because commentEnd counts a line comment's break as part of it and
  // the test would then reject it.
  if (at(p + 1) == '/') return true;
  const std::size_t end = commentEnd(p);
  return end != kNoPosition && text_.substr(p, end - p).find('\n') == std::string_view::npos;
}

std::size_t TextScan::lineCommentBody(std::size_t p) const { return lineEnd(p); }

std::size_t TextScan::nameEnd(std::size_t p) const {
  const char quote = at(p);
  if (quote == '"' || quote == '\'') {
    for (std::size_t q = p + 1; q < text_.size(); ++q) {
      if (text_[q] == '\\') {
        // Steps over the escaped byte so that an escaped quote does not end the name: for "a\"b"
        // at offset 0 the result is 6.
        ++q;
      } else if (text_[q] == quote) {
        return q + 1;
      }
    }
    return kNoPosition;
  }
  std::size_t q = p;
  while (q < text_.size() && isNumberByte(text_[q])) ++q;
  return q == p ? kNoPosition : q;
}

bool TextScan::hasLineBreak(std::size_t begin, std::size_t end) const {
  for (std::size_t p = begin; p < end; ++p) {
    if (text_[p] == '\n' || text_[p] == '\r') return true;
  }
  return false;
}

std::size_t TextScan::lineStart(std::size_t p) const {
  while (p > 0 && text_[p - 1] != '\n' && text_[p - 1] != '\r') --p;
  return p;
}

std::size_t TextScan::lineEnd(std::size_t p) const {
  while (p < text_.size() && text_[p] != '\n' && text_[p] != '\r') ++p;
  return p;
}

std::size_t TextScan::pastLineBreak(std::size_t p) const {
  // CR LF counts as one break, so from 5 the result is 7; a position that is not on a break comes
  // back unchanged.
  if (at(p) == '\r') return at(p + 1) == '\n' ? p + 2 : p + 1;
  return at(p) == '\n' ? p + 1 : p;
}

std::string_view TextScan::indentationOf(std::size_t p) const {
  const std::size_t start = lineStart(p);
  // The result is a view into the scanned text, valid as long as those bytes are, and it covers
  // the line's whole indentation even when `p` lies inside it.
  return text_.substr(start, skipBlanks(start) - start);
}

}  // namespace detail
}  // namespace Json
