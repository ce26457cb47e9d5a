// The configurable styled stream writer that StreamWriterBuilder makes.
#ifndef GROVE_WRITER_BUILT_STYLED_WRITER_H
#define GROVE_WRITER_BUILT_STYLED_WRITER_H

#include <grove/writer.h>

#include "writer/styled_layout.h"
#include "writer/writer_settings.h"

namespace Json {
namespace detail {

/// Writes indented (or, with an empty indentation, one-line) JSON text with comments, by the
/// settings it was made with.
class BuiltStyledStreamWriter final : public StreamWriter {
 public:
  explicit BuiltStyledStreamWriter(WriterSettings settings);

  /// Writes the document for `root` to `*stream` in blocks and returns 0.
  int write(const Value& root, std::ostream* stream) override;
  /// Appends the same text to `out`, with no stream in between (past `out`, to `pieces` once
  /// it is long, when they are given).
  void writeTo(String& out, const Value& root, TextPieces* pieces = nullptr) const;

 private:
  LayoutStyle style_;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_BUILT_STYLED_WRITER_H
