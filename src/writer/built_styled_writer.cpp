// The configurable styled stream writer: its settings as a layout style.
#include "writer/built_styled_writer.h"

#include "writer/staging_text.h"
#include "writer/text_sink.h"

#include <utility>

namespace Json {
namespace detail {

BuiltStyledStreamWriter::BuiltStyledStreamWriter(String indentation,
                                                 CommentStyle::Enum commentStyle, String colonText,
                                                 String nullText, String endingText,
                                                 bool useSpecialFloats, bool emitUTF8,
                                                 unsigned int precision,
                                                 PrecisionType precisionType) {
  style_.breakLines = !indentation.empty();
  style_.spacedArrays = !indentation.empty();
  style_.indentation = std::move(indentation);
  style_.colonText = std::move(colonText);
  style_.endingText = std::move(endingText);
  style_.scalars.nullText = std::move(nullText);
  style_.scalars.useSpecialFloats = useSpecialFloats;
  style_.scalars.emitUTF8 = emitUTF8;
  style_.scalars.precision = precision;
  style_.scalars.precisionType = precisionType;
  style_.lineRule = LineRule::flag;
  style_.arraysAlwaysMultiline = commentStyle == CommentStyle::All;
  style_.commentsWritten = commentStyle != CommentStyle::None;
}

int BuiltStyledStreamWriter::write(const Value& root, std::ostream* stream) {
  outStream = stream;
  StagingText staging;
  TextSink sink(staging.text(), stream);
  writeStyled(root, style_, sink);
  outStream = nullptr;
  return 0;
}

void BuiltStyledStreamWriter::writeTo(String& out, const Value& root) const {
  TextSink sink(out, nullptr);
  writeStyled(root, style_, sink);
}

}  // namespace detail
}  // namespace Json
