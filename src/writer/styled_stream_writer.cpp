// StyledStreamWriter: the styled layout with fixed settings, every line break written.
#include <grove/writer.h>

#include "writer/staging_text.h"
#include "writer/styled_layout.h"

#include <utility>

namespace Json {

StyledStreamWriter::StyledStreamWriter(String indentation) : indentation_(std::move(indentation)) {}

void StyledStreamWriter::write(std::ostream& out, const Value& root) {
  detail::LayoutStyle style;
  style.indentation = indentation_;
  style.endingText = "\n";
  style.keysEndAtNul = true;
  detail::StagingText staging;
  detail::TextSink sink(staging.text(), &out);
  detail::writeStyled(root, style, sink);
}

}  // namespace Json
