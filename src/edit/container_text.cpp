// The text of one container, walked with the lexer from bracket to bracket and jumping over each
// item's value by its offsets.
#include "edit/container_text.h"

#include <algorithm>

namespace Json {
namespace detail {

// Maps one parsed container back onto its source text, refusing any text that disagrees with the
// tree. The tree's offsets, shifted by the base, give the brackets and value ranges; a walk from
// bracket to bracket then finds names and commas, jumping over each value unread. Every mismatch
// ends in the one error thrown here. Separate helpers find the comment that belongs to a finished
// value and where its text ends on the line.
void misplacedText(const std::string& where) {
  throwRuntimeError("in Json::TextEditor: the text of \"" + where +
                    "\" is not where its offsets say");
}

ContainerText containerText(const TextScan& scan, const Value& container, std::size_t base,
                            const std::string& where) {
  ContainerText result;
  result.open = base + static_cast<std::size_t>(container.getOffsetStart());
  const std::size_t limit = base + static_cast<std::size_t>(container.getOffsetLimit());
  const bool object = container.isObject();
  // The order matters: an empty or reversed range is refused before limit - 1 is read. A one-byte
  // range fails too, as one byte cannot be both brackets, so close ends up past open.
  if (limit <= result.open || scan.at(result.open) != (object ? '{' : '[') ||
      scan.at(limit - 1) != (object ? '}' : ']'))
    misplacedText(where);
  result.close = limit - 1;
  result.items.reserve(container.size());
  for (auto it = container.begin(); it != container.end(); ++it) {
    const Value& value = *it;
    result.items.push_back(
        ItemText{&value, 0, base + static_cast<std::size_t>(value.getOffsetStart()),
                 base + static_cast<std::size_t>(value.getOffsetLimit()), kNoPosition});
  }
  // Members come in name order; the text has its own.
  if (object) {
    std::sort(result.items.begin(), result.items.end(),
              [](const ItemText& a, const ItemText& b) { return a.valueStart < b.valueStart; });
  }
  std::size_t p = result.open + 1;
  // The vector no longer grows or moves from here on, so this pointer into it stays valid.
  ItemText* previous = nullptr;
  for (ItemText& item : result.items) {
    p = scan.skipSpacesAndComments(p);
    if (previous != nullptr) {
      if (scan.at(p) != ',') misplacedText(where);
      previous->comma = p;
      p = scan.skipSpacesAndComments(p + 1);
    }
    item.start = p;
    if (object) {
      const std::size_t nameEnd = scan.nameEnd(p);
      if (nameEnd == kNoPosition) misplacedText(where);
      p = scan.skipSpaces(nameEnd);
      if (scan.at(p) != ':') misplacedText(where);
      p = scan.skipSpacesAndComments(p + 1);
    }
    // The walk must arrive exactly at the recorded start, and the value must be non-empty and end
    // by the closing bracket, so the jump below moves forward and stays inside.
    if (p != item.valueStart || item.valueEnd <= item.valueStart || item.valueEnd > result.close)
      misplacedText(where);
    p = item.valueEnd;
    previous = &item;
  }
  p = scan.skipSpacesAndComments(p);
  // A trailing comma is accepted and recorded on the last item; in an empty container it fails the
  // check below.
  if (previous != nullptr && scan.at(p) == ',') {
    previous->comma = p;
    p = scan.skipSpacesAndComments(p + 1);
  }
  if (p != result.close) misplacedText(where);
  result.multiLine = scan.hasLineBreak(result.open, result.close);
  return result;
}

std::size_t sameLineComment(const TextScan& scan, std::size_t end) {
  if (end == kNoPosition) return kNoPosition;
  std::size_t p = end;
  // Steps over punctuation and quoted names that may precede the comment: after the 1 in `1, "b":
  // [ // c` it passes the comma, name, colon and bracket. Anything else, such as a closing bracket
  // or a digit, means no comment.
  for (;;) {
    p = scan.skipSpaces(p);
    const char c = scan.at(p);
    if (c == '/') break;
    if (c == ',' || c == ':' || c == '{' || c == '[') {
      ++p;
    } else if (c == '"' || c == '\'') {
      p = scan.nameEnd(p);
      if (p == kNoPosition) return kNoPosition;
    } else {
      return kNoPosition;
    }
  }
  if (scan.commentEnd(p) == kNoPosition || scan.hasLineBreak(end, p) || !scan.mayStaySameLine(p))
    return kNoPosition;
  return p;
}

std::size_t commentLineEnd(const TextScan& scan, std::size_t comment) {
  return scan.at(comment + 1) == '/' ? scan.lineCommentBody(comment) : scan.commentEnd(comment);
}

}  // namespace detail
}  // namespace Json
