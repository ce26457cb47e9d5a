// The configurable writer's front door: the builder and its settings, writeString, the stream
// output operator and Value::toStyledString.
#include <grove/writer.h>

#include "value/settings_keys.h"
#include "writer/built_styled_writer.h"
#include "writer/staging_text.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>

namespace Json {
namespace {

std::unique_ptr<detail::BuiltStyledStreamWriter> newBuiltWriter(const Value& settings) {
  const String indentation = settings["indentation"].asString();
  const String commentStyleText = settings["commentStyle"].asString();
  const String precisionTypeText = settings["precisionType"].asString();
  const bool yamlCompatible = settings["enableYAMLCompatibility"].asBool();
  const bool nullsDropped = settings["dropNullPlaceholders"].asBool();
  const bool useSpecialFloats = settings["useSpecialFloats"].asBool();
  const bool emitUTF8 = settings["emitUTF8"].asBool();
  const unsigned int precision = settings["precision"].asUInt();

  CommentStyle::Enum commentStyle = CommentStyle::All;
  if (commentStyleText == "All") {
    commentStyle = CommentStyle::All;
  } else if (commentStyleText == "None") {
    commentStyle = CommentStyle::None;
  } else {
    throwRuntimeError("commentStyle must be 'All' or 'None'");
  }
  PrecisionType precisionType = significantDigits;
  if (precisionTypeText == "significant") {
    precisionType = significantDigits;
  } else if (precisionTypeText == "decimal") {
    precisionType = decimalPlaces;
  } else if (precisionTypeText == "shortest") {
    // Newer than the other two; the error message keeps its original words, which callers
    // may match.
    precisionType = shortestDigits;
  } else {
    throwRuntimeError("precisionType must be 'significant' or 'decimal'");
  }
  String colonText = " : ";
  if (yamlCompatible) {
    colonText = ": ";
  } else if (indentation.empty()) {
    colonText = ":";
  }
  return std::make_unique<detail::BuiltStyledStreamWriter>(
      indentation, commentStyle, std::move(colonText), nullsDropped ? "" : "null", "",
      useSpecialFloats, emitUTF8, std::min(precision, 17u), precisionType);
}

const std::set<String>& validKeys() {
  static const std::set<String> keys{"indentation",
                                     "commentStyle",
                                     "enableYAMLCompatibility",
                                     "dropNullPlaceholders",
                                     "useSpecialFloats",
                                     "emitUTF8",
                                     "precision",
                                     "precisionType"};
  return keys;
}

}  // namespace

StreamWriter::StreamWriter() : outStream(nullptr) {}
StreamWriter::~StreamWriter() = default;
StreamWriter::Factory::~Factory() = default;

StreamWriterBuilder::StreamWriterBuilder() { setDefaults(&settings); }
StreamWriterBuilder::~StreamWriterBuilder() = default;

StreamWriter* StreamWriterBuilder::newStreamWriter() const {
  return newBuiltWriter(settings).release();
}

bool StreamWriterBuilder::validate(Value* invalid) const {
  return detail::validateSettingKeys(settings, validKeys(), invalid);
}

Value& StreamWriterBuilder::operator[](const String& key) { return settings[key]; }

void StreamWriterBuilder::setDefaults(Value* target) {
  Value& defaults = *target;
  defaults["commentStyle"] = "All";
  defaults["indentation"] = "\t";
  defaults["enableYAMLCompatibility"] = false;
  defaults["dropNullPlaceholders"] = false;
  defaults["useSpecialFloats"] = false;
  defaults["emitUTF8"] = false;
  defaults["precision"] = 17;
  defaults["precisionType"] = "significant";
}

String writeString(const StreamWriter::Factory& factory, const Value& root) {
  const std::unique_ptr<StreamWriter> writer(factory.newStreamWriter());
  // The library's own writer formats straight into a staging string; any other goes through a
  // string stream.
  if (const auto* styled = dynamic_cast<const detail::BuiltStyledStreamWriter*>(writer.get())) {
    detail::StagingText staging;
    styled->writeTo(staging.text(), root);
    return staging.take();
  }
  std::ostringstream stream;
  writer->write(root, &stream);
  return stream.str();
}

std::ostream& operator<<(std::ostream& out, const Value& root) {
  newBuiltWriter(StreamWriterBuilder().settings)->write(root, &out);
  return out;
}

String Value::toStyledString() const {
  const std::unique_ptr<detail::BuiltStyledStreamWriter> writer =
      newBuiltWriter(StreamWriterBuilder().settings);
  detail::StagingText staging;
  String& text = staging.text();
  if (hasComment(commentBefore)) text += '\n';
  writer->writeTo(text, *this);
  text += '\n';
  return staging.take();
}

}  // namespace Json
