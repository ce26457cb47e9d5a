// Reader error text turned back into positioned diagnostics, for FILE:LINE:COLUMN reports.
#ifndef GROVE_TOOLS_ERROR_TEXT_H
#define GROVE_TOOLS_ERROR_TEXT_H

#include <string>
#include <vector>

namespace grove_cli {

/// One reader error: 1-based line and column (in bytes) of its position, and its message.
struct Diagnostic {
  int line = 0;
  int column = 0;
  std::string message;
};

/// Splits the reader's formatted error list (blocks of "* Line L, Column C", a line of two
/// spaces and the message, and an optional "See Line L, Column C for detail." line) into one
/// diagnostic per block, in order. Text that does not follow that form becomes a single
/// diagnostic with line and column 0 holding the whole text.
std::vector<Diagnostic> parseErrorText(const std::string& text);

/// `message` on one line: control bytes become escapes (\n, \t, \r, \xHH).
std::string oneLine(const std::string& message);

}  // namespace grove_cli

#endif  // GROVE_TOOLS_ERROR_TEXT_H
