// Messages of the grove tool: input errors as FILE:LINE:COLUMN, everything else as "grove: ".
#ifndef GROVE_TOOLS_DIAGNOSTICS_H
#define GROVE_TOOLS_DIAGNOSTICS_H

#include <grove/reader.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grove_cli {

/// `message` on one line: control bytes become escapes (\n, \t, \r, \xHH).
std::string oneLine(const std::string& message);

/// The tool's sentence for a reader limit, naming the setting that sets it, instead of the
/// library's text, which names the reader's internals.
std::string limitMessage(const Json::ParseLimitError& error, const Json::CharReaderBuilder& reader);

/// Lines and columns as the reader counts them, the bytes of the input passed one at a time:
/// CR LF, CR and LF each end a line, or only LF for JSON Lines; lines and columns (in bytes)
/// from 1. The reader's own count is not part of its interface, so the tool keeps this one.
class LineCounter {
 public:
  /// Passes the next byte of the input.
  void pass(char c) {
    if (static_cast<unsigned char>(c) > '\r') {
      afterCr_ = false;
    } else if (c == '\n') {
      lastLineFeed_ = offset_;
      ++lineFeeds_;
      if (!afterCr_) ++breaks_;
      lineStart_ = offset_ + 1;
      afterCr_ = false;
    } else {
      if (c == '\r') {
        ++breaks_;
        lineStart_ = offset_ + 1;
      }
      afterCr_ = c == '\r';
    }
    ++offset_;
  }
  /// Where the next byte lies, with every kind of line break or with LF alone (`lineFeedsOnly`).
  Json::TextPosition next(bool lineFeedsOnly) const {
    return lineFeedsOnly ? Json::TextPosition{offset_, lineFeeds_ + 1, offset_ - lastLineFeed_}
                         : Json::TextPosition{offset_, breaks_ + 1, offset_ - lineStart_ + 1};
  }
  /// The offset of the next byte.
  std::ptrdiff_t offset() const { return offset_; }
  /// The offset of the last LF passed, -1 for none.
  std::ptrdiff_t lastLineFeed() const { return lastLineFeed_; }

 private:
  std::ptrdiff_t offset_ = 0;     // of the next byte
  Json::Int64 breaks_ = 0;        // line breaks passed
  std::ptrdiff_t lineStart_ = 0;  // the offset after the last line break
  std::ptrdiff_t lastLineFeed_ = -1;
  Json::Int64 lineFeeds_ = 0;
  bool afterCr_ = false;  // the last byte passed was a CR
};

/// Where byte `offset` of `text` lies, as `LineCounter` counts.
Json::TextPosition positionIn(std::string_view text, std::size_t offset,
                              bool lineFeedsOnly = false);

/// What the tool knows of a document whose errors it reports.
struct ErrorContext {
  /// The input byte at an offset, when the tool can still see it; may be empty.
  std::function<std::optional<char>(std::ptrdiff_t offset)> byteAt;
  /// A single quote opens a string too ("allowSingleQuotes").
  bool singleQuotes = false;
  /// The root began an object or an array, so text after its closing bracket is text after it.
  bool rootOpened = false;
  /// The input was read as one document (no --lines or --concatenated), so text after the root
  /// may be the next document of a sequence.
  bool oneDocument = false;
};

/// Prints the errors of one document, each at its exact byte when the reader names one, else at
/// the start of its token, in the tool's words where the reader's would mislead: a string
/// without its closing quote says so, and text "after" a root that was never read (the rest of
/// `tru`, or what follows a refused comment) is not reported again. Text at the start of a later
/// line after a whole document adds one line suggesting --lines or --concatenated.
void reportReaderErrors(const std::string& name, const std::vector<Json::ReaderError>& errors,
                        const ErrorContext& context);

/// Prints "NAME:LINE:COLUMN: MESSAGE", or "NAME: MESSAGE" when the position is unknown.
void reportAt(const std::string& name, const Json::TextPosition& position,
              const std::string& message);
/// Prints "grove: MESSAGE".
void reportError(const std::string& message);
/// Prints "grove: NAME: out of memory" (or without a name) without needing memory for it.
void reportOutOfMemory(const std::string* name);

}  // namespace grove_cli

#endif  // GROVE_TOOLS_DIAGNOSTICS_H
