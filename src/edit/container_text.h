// Where the parts of one container stand in the text: its brackets, and for each item its
// member name, value and comma, in the order of the text, checked against the tree's offsets.
#ifndef GROVE_SRC_EDIT_CONTAINER_TEXT_H
#define GROVE_SRC_EDIT_CONTAINER_TEXT_H

#include <grove/value.h>

#include <cstddef>
#include <string>
#include <vector>

#include "edit/text_scan.h"

namespace Json {
namespace detail {

/// One element or member as it stands in the text (positions in the whole text).
struct ItemText {
  const Value* value;
  std::size_t start;  ///< the member name's first byte; the value's for an element
  std::size_t valueStart;
  std::size_t valueEnd;
  std::size_t comma;  ///< the comma after the value, or kNoPosition
};

struct ContainerText {
  std::size_t open;   ///< the opening bracket
  std::size_t close;  ///< the closing bracket
  std::vector<ItemText> items;
  bool multiLine;  ///< a line break between the brackets
};

/// The text of `container`, whose offsets count from `base` in `scan`'s text. Throws
/// `RuntimeError` "in Json::TextEditor: the text of "WHERE" is not where its offsets say" when
/// the text does not match the tree.
ContainerText containerText(const TextScan& scan, const Value& container, std::size_t base,
                            const std::string& where);

/// The same error, for a value whose text does not match.
[[noreturn]] void misplacedText(const std::string& where);

/// The first comment after the end of the value completed at `end` when the reader gives it to
/// that value as its same-line comment; else kNoPosition. kNoPosition for `end` too gives none.
std::size_t sameLineComment(const TextScan& scan, std::size_t end);
/// Where that comment's text ends on its line (a line comment's before its line break).
std::size_t commentLineEnd(const TextScan& scan, std::size_t comment);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_EDIT_CONTAINER_TEXT_H
