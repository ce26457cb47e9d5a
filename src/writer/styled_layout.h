// The one layout of the styled writers: indentation, the one-line array rule and comments.
#ifndef GROVE_WRITER_STYLED_LAYOUT_H
#define GROVE_WRITER_STYLED_LAYOUT_H

#include <grove/value.h>

#include "writer/scalar_text.h"
#include "writer/text_sink.h"

namespace Json {
namespace detail {

/// How the layout decides that the next token has to start a new line.
enum class LineRule {
  /// A flag kept by the layout, set where a token may follow on the current line (after a
  /// colon, or after the line break of an array element).
  flag,
  /// The last byte written: a space left by the layout lets the token follow; anything else
  /// gets a line feed (unless it is one) and the indentation.
  lastByte
};

/// Everything in which the styled writers differ; the layout itself exists once.
struct LayoutStyle {
  String indentation;        ///< one level of indentation
  String colonText = " : ";  ///< between a member key and its value
  String endingText;         ///< written once after the document
  ScalarStyle scalars;
  LineRule lineRule = LineRule::flag;
  /// Under the flag rule: whether a line break is written at all (it writes a line feed and
  /// the indentation, or nothing). Without them, a comment before or after a value that would
  /// follow other text on its line still starts a new line, so that it reads back where it was.
  bool breakLines = true;
  /// One-line arrays as "[ 1, 2 ]" rather than "[1,2]".
  bool spacedArrays = true;
  /// Every non-empty array one element per line, without measuring it.
  bool arraysAlwaysMultiline = false;
  bool commentsWritten = true;
  /// Before- and after-comments get line feeds of their own, and after-comments no indentation.
  bool commentsOnOwnLines = false;
  /// Member keys are written up to their first NUL byte.
  bool keysEndAtNul = false;
};

/// Writes the document for `root` to `sink` in `style`, then flushes the sink. A line comment
/// is always followed by a line break before any further text. Exceptions of the value
/// operations propagate.
void writeStyled(const Value& root, const LayoutStyle& style, TextSink& sink);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_STYLED_LAYOUT_H
