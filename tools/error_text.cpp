// Parsing of the reader's formatted error list back into positioned diagnostics.
#include "error_text.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace grove_cli {
namespace {

bool consume(const std::string& text, std::size_t& pos, const char* expected) {
  const std::string_view want(expected);
  if (text.compare(pos, want.size(), want) != 0) return false;
  pos += want.size();
  return true;
}

bool readNumber(const std::string& text, std::size_t& pos, int& number) {
  constexpr int kLimit = 100000000;  // far beyond any real line or column, safe from overflow
  const std::size_t start = pos;
  number = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && number < kLimit) {
    number = number * 10 + (text[pos] - '0');
    ++pos;
  }
  return pos > start;
}

// "Line L, Column C"
bool readPosition(const std::string& text, std::size_t& pos, int& line, int& column) {
  return consume(text, pos, "Line ") && readNumber(text, pos, line) &&
         consume(text, pos, ", Column ") && readNumber(text, pos, column);
}

// "* Line L, Column C\n  " — the start of a block, up to its message.
bool readHeader(const std::string& text, std::size_t& pos, Diagnostic& diagnostic) {
  std::size_t p = pos;
  if (!consume(text, p, "* ") || !readPosition(text, p, diagnostic.line, diagnostic.column) ||
      !consume(text, p, "\n  ")) {
    return false;
  }
  pos = p;
  return true;
}

// "See Line L, Column C for detail.\n"
bool readDetailLine(const std::string& text, std::size_t& pos) {
  std::size_t p = pos;
  int line = 0;
  int column = 0;
  if (!consume(text, p, "See ") || !readPosition(text, p, line, column) ||
      !consume(text, p, " for detail.\n")) {
    return false;
  }
  pos = p;
  return true;
}

// A message may itself hold line feeds (a member name in a duplicate-key message can), so it
// ends only at a line feed followed by the end, the next block or the detail line.
bool endsMessage(const std::string& text, std::size_t next) {
  Diagnostic ignored;
  std::size_t p = next;
  return next == text.size() || readHeader(text, p, ignored) || readDetailLine(text, p);
}

std::vector<Diagnostic> unparsed(const std::string& text) {
  std::string message = text;
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return {Diagnostic{0, 0, message}};
}

}  // namespace

std::vector<Diagnostic> parseErrorText(const std::string& text) {
  std::vector<Diagnostic> diagnostics;
  std::size_t pos = 0;
  while (pos < text.size()) {
    Diagnostic diagnostic;
    if (!readHeader(text, pos, diagnostic)) return unparsed(text);
    std::size_t end = text.find('\n', pos);
    while (end != std::string::npos && !endsMessage(text, end + 1)) end = text.find('\n', end + 1);
    if (end == std::string::npos) return unparsed(text);
    diagnostic.message = text.substr(pos, end - pos);
    pos = end + 1;
    readDetailLine(text, pos);
    diagnostics.push_back(std::move(diagnostic));
  }
  return diagnostics;
}

std::string oneLine(const std::string& message) {
  std::string line;
  line.reserve(message.size());
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\t') {
      line += "\\t";
    } else if (c == '\r') {
      line += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      line += escape;
    } else {
      line += c;
    }
  }
  return line;
}

}  // namespace grove_cli
