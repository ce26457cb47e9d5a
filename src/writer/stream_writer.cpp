// The configurable writer's front door: the builder and its settings, writeString, the stream
// output operator and Value::toStyledString.
#include <grove/writer.h>

#include "detail/settings_keys.h"
#include "writer/built_styled_writer.h"
#include "writer/staging_text.h"
#include "writer/writer_settings.h"

#include <memory>
#include <ostream>
#include <sstream>

namespace Json {
namespace {

// Returns the concrete type rather than `StreamWriter`, since `toStyledString` calls its `writeTo`
// directly.
std::unique_ptr<detail::BuiltStyledStreamWriter> newBuiltWriter(const Value& settings) {
  return std::make_unique<detail::BuiltStyledStreamWriter>(detail::decodeWriterSettings(settings));
}

}  // namespace

StreamWriter::StreamWriter() : outStream(nullptr) {}
StreamWriter::~StreamWriter() = default;
StreamWriter::Factory::~Factory() = default;

StreamWriterBuilder::StreamWriterBuilder() { setDefaults(&settings); }
StreamWriterBuilder::~StreamWriterBuilder() = default;

StreamWriter* StreamWriterBuilder::newStreamWriter() const {
  // Ownership passes to the caller, who must delete the writer; `writeString` does so by holding
  // it in a `unique_ptr`.
  return newBuiltWriter(settings).release();
}

bool StreamWriterBuilder::validate(Value* invalid) const {
  return detail::validateSettingKeys(settings, detail::writerSettingKeys(), invalid);
}

Value& StreamWriterBuilder::operator[](const String& key) { return settings[key]; }

void StreamWriterBuilder::setDefaults(Value* target) { detail::writeWriterDefaults(*target); }

String writeString(const StreamWriter::Factory& factory, const Value& root) {
  const std::unique_ptr<StreamWriter> writer(factory.newStreamWriter());
  // The library's own writer formats straight into a staging string; any other goes through a
  // string stream.
  if (const auto* styled = dynamic_cast<const detail::BuiltStyledStreamWriter*>(writer.get())) {
    detail::StagingText staging;
    // With `pieces()` handed over, a long text may go on outside `text()`, so the result must come
    // from `take()`, which joins both; `text()` alone could be just the start of the document.
    styled->writeTo(staging.text(), root, staging.pieces());
    return staging.take();
  }
  std::ostringstream stream;
  writer->write(root, &stream);
  return stream.str();
}

std::ostream& operator<<(std::ostream& out, const Value& root) {
  // The temporary builder supplies the default settings, so output through this operator ignores
  // any builder the caller has configured.
  newBuiltWriter(StreamWriterBuilder().settings)->write(root, &out);
  return out;
}

String Value::toStyledString() const {
  const std::unique_ptr<detail::BuiltStyledStreamWriter> writer =
      newBuiltWriter(StreamWriterBuilder().settings);
  detail::StagingText staging;
  String& text = staging.text();
  if (hasComment(commentBefore)) text += '\n';
  // No pieces are passed here: `take()` puts them after the string, so the line feed appended
  // below would land in the middle of a document that had gone on into them.
  writer->writeTo(text, *this);
  text += '\n';
  return staging.take();
}

}  // namespace Json
