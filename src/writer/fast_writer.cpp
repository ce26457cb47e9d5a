// Writer and FastWriter: one line of compact JSON text, comments left out.
#include <grove/writer.h>

#include "writer/scalar_text.h"
#include "writer/value_walk.h"

namespace Json {
namespace {

class CompactText {
 public:
  CompactText(String& out, const detail::ScalarStyle& scalars, const char* colon)
      : out_(out), scalars_(scalars), colon_(colon) {}

  void writeValue(const Value& value) { detail::writeByKind(*this, value); }

  // The steps of `writeByKind`.
  void writeScalar(const Value& value) { detail::appendScalar(out_, value, scalars_); }

  void writeArray(const Value& array) {
    out_ += '[';
    const ArrayIndex size = array.size();
    detail::ElementCursor elements(array);
    for (ArrayIndex i = 0; i < size; ++i) {
      if (i != 0) out_ += ',';
      writeValue(elements.at(i));
    }
    out_ += ']';
  }

  void writeObject(const Value& object) {
    out_ += '{';
    const Value::const_iterator begin = object.begin();
    for (Value::const_iterator it = begin; it != object.end(); ++it) {
      if (it != begin) out_ += ',';
      const char* keyEnd = nullptr;
      const char* key = it.memberName(&keyEnd);
      detail::appendQuotedKey(out_, key, static_cast<std::size_t>(keyEnd - key), false, false);
      out_ += colon_;
      writeValue(*it);
    }
    out_ += '}';
  }

 private:
  String& out_;
  const detail::ScalarStyle& scalars_;
  const char* colon_;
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
  CompactText(document, scalars, yamlCompatible_ ? ": " : ":").writeValue(root);
  if (!endingLineFeedOmitted_) document += '\n';
  return document;
}

}  // namespace Json
