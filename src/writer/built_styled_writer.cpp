// The configurable styled stream writer: its settings as a layout style.
#include "writer/built_styled_writer.h"

#include "writer/staging_text.h"
#include "writer/text_sink.h"

#include <utility>

namespace Json {
namespace detail {

BuiltStyledStreamWriter::BuiltStyledStreamWriter(WriterSettings settings) {
  // The one place that says what an indentation means. Empty, it asks for one line: no line
  // breaks, arrays as "[1,2]" and a colon without spaces, unless YAML wants its space after it.
  const bool oneLine = settings.indentation.empty();
  style_.breakLines = !oneLine;
  style_.spacedArrays = !oneLine;
  if (settings.yamlCompatible) {
    style_.colonText = ": ";
  } else if (oneLine) {
    style_.colonText = ":";
  }
  style_.indentation = std::move(settings.indentation);
  if (settings.nullsDropped) style_.scalars.nullText.clear();
  style_.scalars.useSpecialFloats = settings.useSpecialFloats;
  style_.scalars.emitUTF8 = settings.emitUTF8;
  style_.scalars.precision = settings.precision;
  style_.scalars.precisionType = static_cast<PrecisionType>(settings.precisionType);
  style_.lineRule = LineRule::flag;
  style_.arraysAlwaysMultiline = settings.commentStyle == CommentStyle::All;
  style_.commentsWritten = settings.commentStyle != CommentStyle::None;
}

int BuiltStyledStreamWriter::write(const Value& root, std::ostream* stream) {
  outStream = stream;
  StagingText staging;
  TextSink sink(staging.text(), stream);
  writeStyled(root, style_, sink);
  outStream = nullptr;
  return 0;
}

void BuiltStyledStreamWriter::writeTo(String& out, const Value& root, TextPieces* pieces) const {
  TextSink sink(out, nullptr, pieces);
  writeStyled(root, style_, sink);
}

}  // namespace detail
}  // namespace Json
