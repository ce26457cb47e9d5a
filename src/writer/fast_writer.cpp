// Writer and FastWriter: one line of compact JSON text, comments left out.
#include <grove/writer.h>

#include "writer/scalar_text.h"
#include "writer/text_sink.h"
#include "writer/value_walk.h"

#include <cstring>

namespace Json {
namespace {

class CompactText {
 public:
  CompactText(detail::TextSink& out, const detail::ScalarStyle& scalars, const char* colon)
      : out_(out), scalars_(scalars), colon_(colon), colonLength_(std::strlen(colon)) {}

  void writeValue(const Value& value) { detail::writeByKind(*this, value); }

  // The steps of `writeByKind`.
  void writeScalar(const Value& value, ValueType kind) {
    detail::writeScalar(out_, value, kind, scalars_);
  }

  void writeArray(const Value& array) {
    out_.put('[');
    for (detail::ElementCursor elements(array); elements.more();) {
      writeValue(elements.next());
      if (elements.more()) out_.put(',');
    }
    out_.put(']');
  }

  void writeObject(const Value& object) {
    out_.put('{');
    const Value::const_iterator begin = object.begin();
    const Value::const_iterator end = object.end();
    for (Value::const_iterator it = begin; it != end; ++it) {
      if (it != begin) out_.put(',');
      const char* keyEnd = nullptr;
      const char* key = it.memberName(&keyEnd);
      detail::writeQuotedKey(out_, key, static_cast<std::size_t>(keyEnd - key), false, false);
      out_.put(colon_, colonLength_);
      writeValue(*it);
    }
    out_.put('}');
  }

 private:
  detail::TextSink& out_;
  const detail::ScalarStyle& scalars_;
  const char* colon_;
  std::size_t colonLength_;
};

}  // namespace

Writer::~Writer() = default;

FastWriter::FastWriter()
    : yamlCompatible_(false), nullsDropped_(false), endingLineFeedOmitted_(false) {}
FastWriter::~FastWriter() = default;

void FastWriter::enableYAMLCompatibility() { yamlCompatible_ = true; }
void FastWriter::dropNullPlaceholders() { nullsDropped_ = true; }
void FastWriter::omitEndingLineFeed() { endingLineFeedOmitted_ = true; }

String FastWriter::write(const Value& root) {
  detail::ScalarStyle scalars;
  if (nullsDropped_) scalars.nullText.clear();
  String document;
  {
    detail::TextSink sink(document, nullptr);
    CompactText(sink, scalars, yamlCompatible_ ? ": " : ":").writeValue(root);
    if (!endingLineFeedOmitted_) sink.put('\n');
  }
  return document;
}

}  // namespace Json
