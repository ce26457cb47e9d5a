// The text of one scalar value, shared by the compact and the styled writers.
#include "writer/scalar_text.h"

#include "value/number_text.h"
#include "value/value_access.h"
#include "writer/quoting.h"

#include <cstring>

namespace Json {
namespace detail {
namespace {

void writeDouble(TextSink& out, double value, const ScalarStyle& style) {
  char* at = out.room(kNumberRoom);
  if (char* end = writeShortDouble(at, value, style.useSpecialFloats, style.precision,
                                   style.precisionType)) {
    out.commit(end);
    return;
  }
  String text;
  appendDouble(text, value, style.useSpecialFloats, style.precision, style.precisionType);
  out.put(text);
}

}  // namespace

void writeScalar(TextSink& out, const Value& value, ValueType kind, const ScalarStyle& style) {
  switch (kind) {
    case nullValue:
      out.put(style.nullText);
      break;
    case intValue:
      out.commit(writeInt(out.room(kNumberRoom), ValueAccess::intPayload(value)));
      break;
    case uintValue:
      out.commit(writeUInt(out.room(kNumberRoom), ValueAccess::uintPayload(value)));
      break;
    case doubleValue:
      writeDouble(out, ValueAccess::realPayload(value), style);
      break;
    case stringValue: {
      // A string made from a null StaticString has no text: it is written as the empty string,
      // as asString reads it.
      const char* begin = "";
      const char* end = begin;
      ValueAccess::stringPayload(value, &begin, &end);
      writeQuoted(out, begin, static_cast<std::size_t>(end - begin), style.emitUTF8);
      break;
    }
    case boolValue:
      if (ValueAccess::boolPayload(value)) {
        out.put("true", 4);
      } else {
        out.put("false", 5);
      }
      break;
    case arrayValue:
    case objectValue:
      break;
  }
}

void writeQuotedKey(TextSink& out, const char* data, std::size_t length, bool endAtNul,
                    bool emitUTF8) {
  if (endAtNul) {
    const void* nul = std::memchr(data, '\0', length);
    if (nul != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(nul) - data);
  }
  writeQuoted(out, data, length, emitUTF8);
}

}  // namespace detail
}  // namespace Json
