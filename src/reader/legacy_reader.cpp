// The legacy Reader: a front end over the reader engine with the legacy dialect and features.
#include <grove/reader.h>

#include <istream>
#include <utility>

#include "reader/parser.h"
#include "reader/stream_text.h"

namespace Json {
namespace detail {
namespace {

// Starts from a record with every flag off, so whatever is not copied here stays off for this
// reader: trailing commas, single quotes, special floats, duplicate key rejection and the RFC 8259
// rules.
OurFeatures legacyFeatures(const Features& features) {
  OurFeatures our = OurFeatures::none();
  our.allowComments_ = features.allowComments_;
  our.strictRoot_ = features.strictRoot_;
  our.allowDroppedNullPlaceholders_ = features.allowDroppedNullPlaceholders_;
  our.allowNumericKeys_ = features.allowNumericKeys_;
  // Must be set here, as the starting record leaves the nesting limit at 0.
  our.stackLimit_ = 1000;
  return our;
}

}  // namespace

/// What a `Reader` owns, kept at one address so that the reader can be moved while the error
/// records point into `document`.
struct LegacyState {
  explicit LegacyState(const Features& features)
      : engine(legacyFeatures(features), kLegacyDialect) {}

  // Whether both offsets of `value` lie within the last parsed text.
  bool spans(const Value& value) const {
    // Offsets count from the start of the text and a limit is one past the last byte, so it may
    // equal the length: in a text of 10 bytes, 4 to 10 passes and 4 to 11 does not.
    const ptrdiff_t length = engine.docEnd() - engine.docBegin();
    const ptrdiff_t start = value.getOffsetStart();
    const ptrdiff_t limit = value.getOffsetLimit();
    return start >= 0 && limit >= 0 && start <= length && limit <= length;
  }

  // Filled by the string and stream overloads of `parse` only; after the pointer overload the
  // engine refers to the caller's bytes, which must outlive later use of the errors.
  String document;
  ReaderEngine engine;
};

}  // namespace detail

Features::Features() = default;

Features Features::all() { return Features(); }

Features Features::strictMode() {
  Features features;
  features.allowComments_ = false;
  features.strictRoot_ = true;
  return features;
}

Reader::Reader() : Reader(Features::all()) {}
Reader::Reader(const Features& features)
    : state_(std::make_unique<detail::LegacyState>(features)) {}
Reader::~Reader() = default;
// Hands over the state pointer, leaving `other` without one: it may then only be destroyed or
// assigned to.
Reader::Reader(Reader&& other) noexcept = default;
Reader& Reader::operator=(Reader&& other) noexcept = default;

bool Reader::parse(const String& document, Value& root, bool collectComments) {
  // Copied first, so that error records stay usable once the caller's string is gone.
  state_->document = document;
  const String& text = state_->document;
  return parse(text.data(), text.data() + text.size(), root, collectComments);
}

bool Reader::parse(const char* beginDoc, const char* endDoc, Value& root, bool collectComments) {
  return state_->engine.parse(beginDoc, endDoc, &root, collectComments);
}

bool Reader::parse(std::istream& is, Value& root, bool collectComments) {
  state_->document = detail::readStream(is);
  const String& text = state_->document;
  return parse(text.data(), text.data() + text.size(), root, collectComments);
}

String Reader::getFormattedErrorMessages() const { return state_->engine.formattedErrors(); }

String Reader::getFormatedErrorMessages() const { return getFormattedErrorMessages(); }

std::vector<Reader::StructuredError> Reader::getStructuredErrors() const {
  return state_->engine.structuredErrors();
}

// Compares offsets only, so `value` must come from the last parse for the error to point at its
// text.
bool Reader::pushError(const Value& value, const String& message) {
  if (!state_->spans(value)) return false;
  const char* begin = state_->engine.docBegin();
  state_->engine.addCustomError(message, begin + value.getOffsetStart(),
                                begin + value.getOffsetLimit(), nullptr);
  return true;
}

bool Reader::pushError(const Value& value, const String& message, const Value& extra) {
  // Both values are checked before anything is added, so a false return leaves the errors as they
  // were.
  if (!state_->spans(value) || !state_->spans(extra)) return false;
  const char* begin = state_->engine.docBegin();
  state_->engine.addCustomError(message, begin + value.getOffsetStart(),
                                begin + value.getOffsetLimit(), begin + extra.getOffsetStart());
  return true;
}

bool Reader::good() const { return state_->engine.good(); }

}  // namespace Json
