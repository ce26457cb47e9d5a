// The text of one scalar value, shared by the compact and the styled writers.
#include "writer/scalar_text.h"

#include "writer/number_text.h"
#include "writer/quoting.h"

#include <cstring>

namespace Json {
namespace detail {

void appendScalar(String& out, const Value& value, const ScalarStyle& style) {
  switch (value.type()) {
    case nullValue:
      out += style.nullText;
      break;
    case intValue:
      appendInt(out, value.asLargestInt());
      break;
    case uintValue:
      appendUInt(out, value.asLargestUInt());
      break;
    case doubleValue:
      appendDouble(out, value.asDouble(), style.useSpecialFloats, style.precision,
                   style.precisionType);
      break;
    case stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      if (value.getString(&begin, &end)) {
        appendQuotedRange(out, begin, static_cast<std::size_t>(end - begin), style.emitUTF8);
      }
      break;
    }
    case boolValue:
      out += value.asBool() ? "true" : "false";
      break;
    case arrayValue:
    case objectValue:
      break;
  }
}

void appendQuotedKey(String& out, const char* data, std::size_t length, bool endAtNul,
                     bool emitUTF8) {
  if (endAtNul) {
    const void* nul = std::memchr(data, '\0', length);
    if (nul != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(nul) - data);
  }
  appendQuotedRange(out, data, length, emitUTF8);
}

}  // namespace detail
}  // namespace Json
