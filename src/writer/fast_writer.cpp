// Writer and FastWriter: one line of compact JSON text, comments left out.
#include <grove/writer.h>

#include "writer/scalar_text.h"
#include "writer/staging_text.h"
#include "writer/text_sink.h"
#include "writer/value_walk.h"

#include <vector>

namespace Json {
namespace {

// Supplies the steps `walkTree` calls for one document. It keeps references to the sink and the
// scalar style, so both must outlive it; `write` declares them before its temporary.
class CompactText {
 public:
  CompactText(detail::TextSink& out, const detail::ScalarStyle& scalars, const char* colon)
      : out_(out), scalars_(scalars), colon_(colon) {}

  void writeDocument(const Value& root) { detail::walkTree(*this, root, frames_); }

  // The steps of `walkTree`.
  void writeScalar(const Value& value, ValueType kind) {
    detail::writeScalar(out_, value, kind, scalars_);
  }

  // An empty container is finished here, as "{}" or "[]", and false reports that no child and no
  // closing bracket is left to write.
  bool open(const Value&, const detail::ChildCursor& children) {
    const bool object = children.isObject();
    out_.put(object ? '{' : '[');
    if (children.more()) return true;
    out_.put(object ? '}' : ']');
    return false;
  }

  const Value* enterChild(detail::ChildCursor& parent) {
    if (parent.isObject()) {
      const char* keyEnd = nullptr;
      const char* key = parent.nextKey(&keyEnd);
      detail::writeQuotedKey(out_, key, static_cast<std::size_t>(keyEnd - key), false, false);
      out_.putPadded(colon_.data(), colon_.size());
    }
    return &parent.next();
  }

  // The cursor has already moved past the child just written, so the comma goes only between
  // children: [1,2] gets one after 1 and none after 2.
  void leaveChild(const detail::ChildCursor& parent) {
    if (parent.more()) out_.put(',');
  }

  void close(const detail::ChildCursor& container) { out_.put(container.isObject() ? '}' : ']'); }

 private:
  detail::TextSink& out_;
  const detail::ScalarStyle& scalars_;
  const detail::PaddedText colon_;
  std::vector<detail::ChildCursor> frames_;
};

}  // namespace

Writer::~Writer() = default;

FastWriter::FastWriter()
    : yamlCompatible_(false), nullsDropped_(false), endingLineFeedOmitted_(false) {}
FastWriter::~FastWriter() = default;

// These switches only turn on; nothing here turns one off again, so each holds for all later
// `write` calls.
void FastWriter::enableYAMLCompatibility() { yamlCompatible_ = true; }
void FastWriter::dropNullPlaceholders() { nullsDropped_ = true; }
void FastWriter::omitEndingLineFeed() { endingLineFeedOmitted_ = true; }

String FastWriter::write(const Value& root) {
  detail::ScalarStyle scalars;
  // Commas do not depend on the null text, so [null,1] becomes "[,1]".
  if (nullsDropped_) scalars.nullText.clear();
  detail::StagingText staging;
  {
    // The inner block destroys the sink before `take` hands over the text it was writing into.
    detail::TextSink sink(staging.text(), nullptr, staging.pieces());
    CompactText(sink, scalars, yamlCompatible_ ? ": " : ":").writeDocument(root);
    if (!endingLineFeedOmitted_) sink.put('\n');
  }
  return staging.take();
}

}  // namespace Json
