// The errors of the typed conversions: what was expected, what was found, and where.
#include <grove/convert.h>
#include <grove/writer.h>

#include <cmath>
#include <utility>

namespace Json {

namespace {

// Longer strings are shown by their first bytes only, so that a message stays one short line.
constexpr std::size_t kShownStringBytes = 40;

String counted(ArrayIndex count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

String describeNumber(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  return valueToString(x, 17, shortestDigits);
}

// The first bytes of `text`, cut before a UTF-8 continuation byte so no character is split.
String leadingBytes(const char* begin, std::size_t length) {
  std::size_t cut = length;
  if (length > kShownStringBytes) {
    // `begin[cut]` is the first byte left out. If it continues a character, the cut moves back to
    // that character's lead byte: with a three-byte character at bytes 39 to 41, `cut` goes from
    // 40 to 39.
    cut = kShownStringBytes;
    while (cut > 0 && (static_cast<unsigned char>(begin[cut]) & 0xC0) == 0x80) --cut;
  }
  return String(begin, cut);
}

String describeString(const Value& found) {
  const char* begin = nullptr;
  const char* end = nullptr;
  if (!found.getString(&begin, &end)) return "the empty string";
  const std::size_t length = std::size_t(end - begin);
  // The limit applies before quoting, so escapes can make the shown text longer than 40 bytes.
  const String quoted = valueToQuotedString(leadingBytes(begin, length).c_str());
  if (length <= kShownStringBytes) return "the string " + quoted;
  return "a string of " + std::to_string(length) + " bytes beginning " + quoted;
}

// Escapes one JSON Pointer step in a single pass over the input, so the `~` of an escape is not
// escaped again: `a/b~c` becomes `a~1b~0c`.
void appendEscapedStep(String& out, const char* name, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (name[i] == '~') {
      out += "~0";
    } else if (name[i] == '/') {
      out += "~1";
    } else {
      out += name[i];
    }
  }
}

}  // namespace

// The base gets an empty text because the message needs members that are initialised after it;
// `compose` then fills it in, with the path still at the root.
ConversionError::ConversionError(String expected, String found)
    : LogicError(String()), expected_(std::move(expected)), found_(std::move(found)) {
  compose();
}

ConversionError::~ConversionError() noexcept = default;

// Rebuilds the whole message from its parts, so it must run after each change to `pointer_`.
void ConversionError::compose() {
  msg_ = "in Json::fromValue: " + (pointer_.empty() ? String("(root)") : pointer_) + ": expected " +
         expected_ + ", found " + found_;
}

// The path grows at its front, so the innermost step must be added first: `prependIndex(2)` and
// then `prependMember` with `items` gives `/items/2`.
void ConversionError::prependMember(const char* name, std::size_t length) {
  String step = "/";
  appendEscapedStep(step, name, length);
  pointer_.insert(0, step);
  compose();
}

void ConversionError::prependIndex(ArrayIndex index) {
  pointer_.insert(0, "/" + std::to_string(index));
  compose();
}

String ConversionError::describe(const Value& found) {
  switch (found.type()) {
    case nullValue:
      return "null";
    case boolValue:
      return found.asBool() ? "the boolean true" : "the boolean false";
    case intValue:
      return "the integer " + valueToString(found.asLargestInt());
    case uintValue:
      return "the integer " + valueToString(found.asLargestUInt());
    case doubleValue:
      return "the number " + describeNumber(found.asDouble());
    case stringValue:
      return describeString(found);
    case arrayValue:
      return found.empty() ? "an empty array"
                           : "an array of " + counted(found.size(), "element", "elements");
    case objectValue:
      break;
  }
  return found.empty() ? "an empty object"
                       : "an object of " + counted(found.size(), "member", "members");
}

// The value is turned into text before the throw, so the error keeps no reference to `found`.
void ConversionError::fail(const char* expected, const Value& found) {
  throw ConversionError(expected, describe(found));
}

// `min` counts only for signed targets; for unsigned ones the lower bound shown is 0.
void ConversionError::failInteger(bool isSigned, LargestInt min, LargestUInt max,
                                  const Value& found) {
  const String low = isSigned ? valueToString(min) : String("0");
  throw ConversionError("an integer from " + low + " to " + valueToString(max), describe(found));
}

void ConversionError::failSize(std::size_t size, const Value& found) {
  throw ConversionError("an array of " + counted(ArrayIndex(size), "element", "elements"),
                        describe(found));
}

// With no value to describe, the found part is fixed, and the absent member's name becomes the
// path: a missing `id` reads `/id: expected a member, found none`.
void ConversionError::failMissing(const char* name, std::size_t length) {
  ConversionError error("a member", "none");
  error.prependMember(name, length);
  throw error;
}

// Reports the first member, in the object's own order, whose name is not among `names`. The object
// must hold at least one such member, which a nonzero result of `findMembers` for the same names
// shows.
void ConversionError::failExtra(const Value& object, const char* const* names, std::size_t count) {
  String known;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) known += ", ";
    known += names[i];
  }
  const Value::const_iterator end = object.end();
  for (Value::const_iterator it = object.begin(); it != end; ++it) {
    const String name = it.name();
    bool declared = false;
    for (std::size_t i = 0; i < count && !declared; ++i) declared = name == names[i];
    if (declared) continue;
    ConversionError error("no such member (known members: " + known + ")", describe(*it));
    error.prependMember(name.data(), name.size());
    throw error;
  }
  // Reached only if every member was declared, which breaks the precondition.
  throwLogicError("assert json failed");
}

}  // namespace Json
