// The text of a value written into a document by the text editor, laid out like the document,
// and a copy of the value whose offsets say where each part of that text is.
#ifndef GROVE_SRC_EDIT_VALUE_TEXT_H
#define GROVE_SRC_EDIT_VALUE_TEXT_H

#include <grove/value.h>
#include <grove/writer.h>

#include <cstddef>
#include <string>

namespace Json {
namespace detail {

/// How a document spells what the editor writes into it.
struct TextStyle {
  std::string unit;          ///< one level of indentation; empty for a document on one line
  std::string eol = "\n";    ///< the document's line break
  std::string colon = ": ";  ///< between a member name and its value
  std::string comma = ", ";  ///< between the items of a container on one line
  bool specialFloats = false;
};

/// Renders values and member names in a style.
class ValueText {
 public:
  explicit ValueText(const TextStyle& style);

  /// Appends the text of `value` to `out`, whose line so far holds `column` bytes, at the
  /// indentation `indent`: a container on one line when `oneLine` allows it and the line stays
  /// within 80 bytes, else one item per line. Returns a copy of `value` without comments whose
  /// offsets are positions in `out` plus `base`. Throws `LogicError` for a NaN or infinity when
  /// the style has no special floats.
  Value write(const Value& value, const std::string& indent, std::size_t column, bool oneLine,
              std::ptrdiff_t base, std::string& out) const;
  /// The quoted member name.
  std::string name(const std::string& key) const;
  /// Whether `value` fits on one line of `room` bytes; its one-line length goes to `length`.
  bool fits(const Value& value, std::size_t room, std::size_t& length) const;

  const TextStyle& style() const { return style_; }

 private:
  std::string scalar(const Value& value) const;
  Value writeAt(const Value& value, const std::string& indent, std::size_t column, bool oneLine,
                std::ptrdiff_t base, std::string& out) const;

  TextStyle style_;
  StreamWriterBuilder scalars_;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_EDIT_VALUE_TEXT_H
