// Messages of the grove tool: input errors as FILE:LINE:COLUMN, everything else as "grove: ".
#ifndef GROVE_TOOLS_DIAGNOSTICS_H
#define GROVE_TOOLS_DIAGNOSTICS_H

#include <grove/reader.h>

#include <string>
#include <string_view>

namespace grove_cli {

/// `message` on one line: control bytes become escapes (\n, \t, \r, \xHH).
std::string oneLine(const std::string& message);

/// The tool's sentence for a reader limit, naming the setting that sets it, instead of the
/// library's text, which names the reader's internals.
std::string limitMessage(const Json::ParseLimitError& error, const Json::CharReaderBuilder& reader);

/// Where byte `offset` of `text` lies, counted as the reader counts: CR LF, CR and LF each end
/// a line, or only LF for JSON Lines (`lineFeedsOnly`); lines and columns (in bytes) from 1.
Json::TextPosition positionIn(std::string_view text, std::size_t offset,
                              bool lineFeedsOnly = false);

/// Prints "NAME:LINE:COLUMN: MESSAGE", or "NAME: MESSAGE" when the position is unknown.
void reportAt(const std::string& name, const Json::TextPosition& position,
              const std::string& message);
/// Prints "grove: MESSAGE".
void reportError(const std::string& message);
/// Prints "grove: NAME: out of memory" (or without a name) without needing memory for it.
void reportOutOfMemory(const std::string* name);

}  // namespace grove_cli

#endif  // GROVE_TOOLS_DIAGNOSTICS_H
