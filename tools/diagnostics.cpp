// Messages of the grove tool, each one line on standard error.
#include "diagnostics.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>

namespace grove_cli {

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

std::string limitMessage(const Json::ParseLimitError& error,
                         const Json::CharReaderBuilder& reader) {
  if (error.code() == Json::ReaderErrorCode::keyTooLong) {
    return "a member name of 2^30 bytes or more";
  }
  return "nesting deeper than " + std::to_string(reader.settings_["stackLimit"].asLargestUInt()) +
         " (the stackLimit setting)";
}

Json::TextPosition positionIn(std::string_view text, std::size_t offset, bool lineFeedsOnly) {
  Json::TextPosition position{static_cast<std::ptrdiff_t>(offset), 1, 1};
  for (std::size_t i = 0; i < offset; ++i) {
    const char c = text[i];
    if (c == '\r' && lineFeedsOnly) {
      ++position.column;
    } else if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++position.line;
      position.column = 1;
    } else if (c != '\r') {
      ++position.column;
    }
  }
  return position;
}

void reportAt(const std::string& name, const Json::TextPosition& position,
              const std::string& message) {
  std::cerr << name;
  if (position.line > 0) std::cerr << ':' << position.line << ':' << position.column;
  std::cerr << ": " << oneLine(message) << '\n';
}

void reportError(const std::string& message) { std::cerr << "grove: " << message << '\n'; }

void reportOutOfMemory(const std::string* name) {
  char line[512];
  const int length =
      name == nullptr
          ? std::snprintf(line, sizeof line, "grove: out of memory\n")
          : std::snprintf(line, sizeof line, "grove: %.400s: out of memory\n", name->c_str());
  if (length > 0 && ::write(STDERR_FILENO, line, static_cast<std::size_t>(length)) < 0) {
    return;  // nothing is left to tell it with
  }
}

}  // namespace grove_cli
