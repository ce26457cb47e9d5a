// StyledWriter: the styled layout built in a string, lines broken by the last byte written.
#include <grove/writer.h>

#include "writer/staging_text.h"
#include "writer/styled_layout.h"

namespace Json {
namespace {

detail::LayoutStyle styledWriterStyle() {
  detail::LayoutStyle style;
  style.indentation = "   ";
  style.endingText = "\n";
  style.lineRule = detail::LineRule::lastByte;
  style.commentsOnOwnLines = true;
  style.keysEndAtNul = true;
  return style;
}

}  // namespace

StyledWriter::StyledWriter() = default;
StyledWriter::~StyledWriter() = default;

String StyledWriter::write(const Value& root) {
  detail::StagingText staging;
  {
    detail::TextSink sink(staging.text(), nullptr, staging.pieces());
    detail::writeStyled(root, styledWriterStyle(), sink);
  }
  return staging.take();
}

}  // namespace Json
