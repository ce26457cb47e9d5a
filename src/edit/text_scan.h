// Positions in a document's text found by lexing between known offsets: whitespace, comments,
// member names, separators and line ends, without building any value.
#ifndef GROVE_SRC_EDIT_TEXT_SCAN_H
#define GROVE_SRC_EDIT_TEXT_SCAN_H

#include <cstddef>
#include <string_view>

namespace Json {
namespace detail {

constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

/// Reads the bytes of one document as the reader's scanner does, from any position the caller
/// knows to be between tokens.
class TextScan {
 public:
  explicit TextScan(std::string_view text) : text_(text) {}

  std::string_view text() const { return text_; }
  char at(std::size_t p) const { return p < text_.size() ? text_[p] : '\0'; }
  bool isLineBreak(std::size_t p) const { return at(p) == '\n' || at(p) == '\r'; }

  /// Past spaces and tabs only.
  std::size_t skipBlanks(std::size_t p) const;
  /// Past spaces, tabs, CR and LF.
  std::size_t skipSpaces(std::size_t p) const;
  /// Past whitespace and comments.
  std::size_t skipSpacesAndComments(std::size_t p) const;
  /// The end of the comment starting at `p` (a line comment's includes its line break), or
  /// kNoPosition when none starts there.
  std::size_t commentEnd(std::size_t p) const;
  /// Whether the comment at `p` can be a value's same-line comment: a line comment, or a block
  /// comment without LF.
  bool mayStaySameLine(std::size_t p) const;
  /// The end of the line comment at `p` without its line break.
  std::size_t lineCommentBody(std::size_t p) const;
  /// The end of the member name token at `p` (a quoted string or a number), or kNoPosition.
  std::size_t nameEnd(std::size_t p) const;
  /// Whether [begin, end) holds a CR or LF.
  bool hasLineBreak(std::size_t begin, std::size_t end) const;
  /// The first byte of the line of `p`, and the position of its line break (or the end).
  std::size_t lineStart(std::size_t p) const;
  std::size_t lineEnd(std::size_t p) const;
  /// Past the line break at `p` (CR LF, LF or CR).
  std::size_t pastLineBreak(std::size_t p) const;
  /// The spaces and tabs that begin the line of `p`.
  std::string_view indentationOf(std::size_t p) const;
  /// Whether only spaces and tabs stand between the line start and `p`.
  bool startsLine(std::size_t p) const { return skipBlanks(lineStart(p)) == p; }

 private:
  std::string_view text_;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_EDIT_TEXT_SCAN_H
