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
  LineCounter counter;
  for (std::size_t i = 0; i < offset; ++i) counter.pass(text[i]);
  return counter.next(lineFeedsOnly);
}

void reportAt(const std::string& name, const Json::TextPosition& position,
              const std::string& message) {
  std::cerr << name;
  if (position.line > 0) std::cerr << ':' << position.line << ':' << position.column;
  std::cerr << ": " << oneLine(message) << '\n';
}

namespace {

// The reader's error for a string that reaches the end of the text is the one for any token it
// cannot read; the byte it stands at tells the two apart.
std::optional<char> openQuoteAt(const Json::ReaderError& error, const ErrorContext& context) {
  if (error.code != Json::ReaderErrorCode::valueExpected || !context.byteAt) return std::nullopt;
  const std::optional<char> byte = context.byteAt(error.start.offset);
  if (byte == '"' || (byte == '\'' && context.singleQuotes)) return byte;
  return std::nullopt;
}

// After a root whose first token could not be read, the reader takes what follows that token
// for text after the value: there is no value, so the error says nothing true.
bool afterUnreadRoot(const std::vector<Json::ReaderError>& errors, std::size_t index,
                     const ErrorContext& context) {
  return errors[index].code == Json::ReaderErrorCode::extraText && index > 0 &&
         !context.rootOpened && errors[index - 1].code == Json::ReaderErrorCode::valueExpected;
}

}  // namespace

void reportReaderErrors(const std::string& name, const std::vector<Json::ReaderError>& errors,
                        const ErrorContext& context) {
  for (std::size_t i = 0; i < errors.size(); ++i) {
    const Json::ReaderError& error = errors[i];
    if (afterUnreadRoot(errors, i, context)) continue;
    const Json::TextPosition& where = error.hasDetail ? error.detail : error.start;
    if (const std::optional<char> quote = openQuoteAt(error, context)) {
      reportAt(name, where,
               std::string("missing '") + *quote + "' at the end of the string that starts here");
    } else {
      reportAt(name, where, error.message);
    }
  }
  const bool nextDocument = context.oneDocument && errors.size() == 1 &&
                            errors.front().code == Json::ReaderErrorCode::extraText &&
                            errors.front().start.line > 1 && errors.front().start.column == 1;
  if (nextDocument) {
    reportError(name +
                ": the text goes on after the document: --lines reads one document per line, "
                "--concatenated documents one after another");
  }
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
