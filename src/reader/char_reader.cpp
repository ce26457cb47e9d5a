// The configurable reader's public face: the builder and its settings, parseFromStream, >>.
#include <grove/reader.h>

#include <istream>
#include <memory>

#include "detail/settings_keys.h"
#include "reader/parser.h"
#include "reader/reader_settings.h"
#include "reader/stream_text.h"

namespace Json {
namespace detail {
namespace {

/// The `CharReader` the builder makes: the engine with the configurable dialect.
class OurCharReader final : public CharReader {
 public:
  // The comment flag is kept beside the engine because the engine takes it as an argument of each
  // parse.
  explicit OurCharReader(const ReaderSettings& settings)
      : collectComments_(settings.collectComments_), reader_(settings, kConfigurableDialect) {}

  // `errs` is overwritten after a successful parse too, so text from an earlier call does not
  // linger.
  bool parse(const char* beginDoc, const char* endDoc, Value* root, String* errs) override {
    const bool ok = reader_.parse(beginDoc, endDoc, root, collectComments_);
    // Rendered now: the records point into the caller's bytes.
    if (errs != nullptr) *errs = reader_.formattedErrors();
    return ok;
  }

  bool parseStructured(const char* beginDoc, const char* endDoc, Value* root,
                       std::vector<ReaderError>* errors) override {
    // The same engine run as in parse; the two differ just in the form in which errors are handed
    // out.
    const bool ok = reader_.parse(beginDoc, endDoc, root, collectComments_);
    if (errors != nullptr) *errors = reader_.errorRecords();
    return ok;
  }

 private:
  const bool collectComments_;
  ReaderEngine reader_;
};

}  // namespace
}  // namespace detail

CharReader::~CharReader() = default;

// Fallback for readers that implement parse alone: it wraps their error text in a record.
// OurCharReader overrides it to give the engine's own records.
bool CharReader::parseStructured(const char* beginDoc, const char* endDoc, Value* root,
                                 std::vector<ReaderError>* errors) {
  String text;
  const bool ok = parse(beginDoc, endDoc, root, errors != nullptr ? &text : nullptr);
  if (errors != nullptr) {
    // Cleared before the result is looked at, so a successful parse leaves the vector empty.
    errors->clear();
    if (!ok) {
      // parse reports text without positions, so one placeholder fills both position fields of the
      // record.
      const TextPosition unknown{-1, 0, 0};
      errors->push_back(ReaderError{ReaderErrorCode::unstructured,
                                    detail::errorMessage(ReaderErrorCode::unstructured, text),
                                    unknown, -1, false, unknown});
    }
  }
  return ok;
}

CharReader::Factory::~Factory() = default;

// The defaults are written first, so a caller sets just the keys that should differ.
CharReaderBuilder::CharReaderBuilder() { setDefaults(&settings_); }
CharReaderBuilder::~CharReaderBuilder() = default;

// The caller owns the returned reader. The settings are decoded at this call, so later changes to
// the builder affect readers made afterwards.
CharReader* CharReaderBuilder::newCharReader() const {
  return new detail::OurCharReader(detail::decodeReaderSettings(settings_));
}

bool CharReaderBuilder::validate(Value* invalid) const {
  return detail::validateSettingKeys(settings_, detail::readerSettingKeys(), invalid);
}

// Gives a reference into the stored settings without checking the key. Naming an absent key adds
// it with a null value, and validate is the place where keys are compared with the known ones.
Value& CharReaderBuilder::operator[](const String& key) { return settings_[key]; }

void CharReaderBuilder::setDefaults(Value* settings) {
  // The member pointer selects which value of a setting is written; the two modes below differ
  // from this in that choice alone. `settings` is dereferenced, so it must not be null.
  detail::writeReaderSettings(*settings, &detail::ReaderSetting::defaultValue);
}

void CharReaderBuilder::strictMode(Value* settings) {
  detail::writeReaderSettings(*settings, &detail::ReaderSetting::strictValue);
}

void CharReaderBuilder::rfc8259Mode(Value* settings) {
  detail::writeReaderSettings(*settings, &detail::ReaderSetting::rfc8259Value);
}

bool parseFromStream(const CharReader::Factory& factory, std::istream& in, Value* root,
                     String* errs) {
  // The text must outlive the parse, since the engine's records point into its bytes.
  const String text = detail::readStream(in);
  // The factory hands over ownership, and the unique_ptr frees the reader even when parse throws.
  const std::unique_ptr<CharReader> reader(factory.newCharReader());
  return reader->parse(text.data(), text.data() + text.size(), root, errs);
}

std::vector<ReaderError> parseFromStream(const CharReader::Factory& factory, std::istream& in,
                                         Value* root) {
  const String text = detail::readStream(in);
  const std::unique_ptr<CharReader> reader(factory.newCharReader());
  std::vector<ReaderError> errors;
  // The bool result is dropped, so callers learn of failure from the returned records.
  reader->parseStructured(text.data(), text.data() + text.size(), root, &errors);
  return errors;
}

std::istream& operator>>(std::istream& in, Value& root) {
  CharReaderBuilder builder;
  String errs;
  // Failure is reported by an exception carrying the formatted errors; no failure flag is set on
  // the stream here. The builder is new for each call, so the default settings apply.
  if (!parseFromStream(builder, in, &root, &errs)) throwRuntimeError(errs);
  return in;
}

}  // namespace Json
