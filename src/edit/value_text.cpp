// Values written into a document in its own style: scalars in one line (numbers in the
// shortest form that reads back the same), containers on one line when they fit.
#include "edit/value_text.h"

#include <grove/reader.h>

#include <cmath>

namespace Json {
namespace detail {
namespace {

constexpr std::size_t kLineWidth = 80;

bool isContainer(const Value& value) { return value.isArray() || value.isObject(); }

std::size_t lineStart(const std::string& text) {
  const std::size_t lineFeed = text.rfind('\n');
  return lineFeed == std::string::npos ? 0 : lineFeed + 1;
}

}  // namespace

ValueText::ValueText(const TextStyle& style) : style_(style) {
  scalars_["indentation"] = "";
  // Comments attached to a value stay out of its text, so they add nothing to the lengths that
  // fits measures.
  scalars_["commentStyle"] = "None";
  scalars_["precisionType"] = "shortest";
  scalars_["emitUTF8"] = true;
  scalars_["useSpecialFloats"] = style.specialFloats;
}

std::string ValueText::scalar(const Value& value) const {
  // When the value sits inside a container, `out` may already hold the container's opening part at
  // the time of the throw.
  if (value.isDouble() && !style_.specialFloats && !std::isfinite(value.asDouble())) {
    throwLogicError(
        "in Json::TextEditor: NaN and the infinities need a text read with allowSpecialFloats");
  }
  return writeString(scalars_, value);
}

std::string ValueText::name(const std::string& key) const { return scalar(Value(key)); }

// Measures with the same scalar text and separators that writeAt emits, so the two must change
// together. On false, `length` may cover just the part measured so far.
bool ValueText::fits(const Value& value, std::size_t room, std::size_t& length) const {
  if (!isContainer(value)) {
    length = scalar(value).size();
    return length <= room;
  }
  // Starts with the two brackets. With the comma ", ", the array [1, 2] adds 1, then 2, then 1,
  // giving 6.
  length = 2;
  bool first = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!first) length += style_.comma.size();
    first = false;
    if (value.isObject()) length += name(it.name()).size() + style_.colon.size();
    // Must precede the call below: `room - length` is unsigned and would wrap to a huge room if
    // length were larger.
    if (length > room) return false;
    std::size_t item = 0;
    if (!fits(*it, room - length, item)) return false;
    length += item;
  }
  return length <= room;
}

Value ValueText::write(const Value& value, const std::string& indent, std::size_t column,
                       bool oneLine, std::ptrdiff_t base, std::string& out) const {
  return writeAt(value, indent, column, oneLine, base, out);
}

// `base` turns a position in `out` into an offset of the document.
Value ValueText::writeAt(const Value& value, const std::string& indent, std::size_t column,
                         bool oneLine, std::ptrdiff_t base, std::string& out) const {
  Value copy;
  const std::ptrdiff_t start = base + static_cast<std::ptrdiff_t>(out.size());
  if (!isContainer(value)) {
    Value payload(value);
    // Swapping the payload alone leaves the comments behind in the temporary.
    copy.swapPayload(payload);
    out += scalar(value);
  } else {
    const bool object = value.isObject();
    copy = Value(object ? objectValue : arrayValue);
    std::size_t length = 0;
    // Empty containers and styles without an indentation unit stay on one line whatever the width.
    // Otherwise the column is compared first, so that the subtraction from kLineWidth cannot wrap.
    const bool inLine =
        value.empty() || style_.unit.empty() ||
        (oneLine && column < kLineWidth && fits(value, kLineWidth - column, length));
    const std::string inner = indent + style_.unit;
    // `out` may hold earlier text, so the column inside a one-line container is counted from here:
    // opened at column 4, with "[1, " written, the next item begins at column 8.
    const std::size_t opened = out.size();
    out += object ? '{' : '[';
    bool first = true;
    ArrayIndex index = 0;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (inLine) {
        if (!first) out += style_.comma;
      } else {
        if (!first) out += ',';
        out += style_.eol;
        out += inner;
      }
      first = false;
      if (object) {
        out += name(it.name());
        out += style_.colon;
      }
      const std::size_t at = inLine ? column + (out.size() - opened) : out.size() - lineStart(out);
      // Items may go on one line even when the outer call forbade it for its own container, so
      // `oneLine` governs the outermost level alone.
      Value item = writeAt(*it, inner, at, true, base, out);
      if (object) {
        copy[it.name()].swap(item);
      } else {
        // Indexing creates the next element, and the swap moves the finished item in without
        // copying its subtree.
        copy[index++].swap(item);
      }
    }
    if (!inLine && !value.empty()) {
      out += style_.eol;
      out += indent;
    }
    out += object ? '}' : ']';
  }
  // The start was taken before anything was appended and the limit is taken after the closing
  // bracket. With base 100 and 5 bytes already in `out`, the text true gets offsets 105 to 109.
  copy.setOffsetStart(start);
  copy.setOffsetLimit(base + static_cast<std::ptrdiff_t>(out.size()));
  return copy;
}

}  // namespace detail
}  // namespace Json
