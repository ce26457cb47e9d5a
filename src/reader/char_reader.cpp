// The configurable reader's public face: the builder and its settings, parseFromStream, >>.
#include <grove/reader.h>

#include <istream>
#include <memory>
#include <set>

#include "reader/parser.h"
#include "reader/stream_text.h"
#include "value/settings_keys.h"

namespace Json {
namespace detail {
namespace {

/// The `CharReader` the builder makes: the engine with the configurable dialect.
class OurCharReader final : public CharReader {
 public:
  OurCharReader(bool collectComments, const OurFeatures& features)
      : collectComments_(collectComments), reader_(features, kConfigurableDialect) {}

  bool parse(const char* beginDoc, const char* endDoc, Value* root, String* errs) override {
    const bool ok = reader_.parse(beginDoc, endDoc, *root, collectComments_);
    // Rendered now: the records point into the caller's bytes.
    if (errs != nullptr) *errs = reader_.formattedErrors();
    return ok;
  }

  bool parseStructured(const char* beginDoc, const char* endDoc, Value* root,
                       std::vector<ReaderError>* errors) override {
    const bool ok = reader_.parse(beginDoc, endDoc, *root, collectComments_);
    if (errors != nullptr) *errors = reader_.errorRecords();
    return ok;
  }

  ReaderSettings settings() const { return ReaderSettings{reader_.features(), collectComments_}; }

 private:
  const bool collectComments_;
  ReaderEngine reader_;
};

// The known settings with the values `setDefaults` and `strictMode` write.
struct KnownSetting {
  const char* name;
  bool isLimit;      // an integer rather than a flag
  int defaultValue;  // kUnchanged: not written, so that the key reads as false
  int strictValue;   // kUnchanged: `strictMode` leaves the key alone
};

constexpr int kUnchanged = -1;

constexpr KnownSetting kKnownSettings[] = {
    {"collectComments", false, 1, kUnchanged},
    {"allowComments", false, 1, 0},
    {"allowTrailingCommas", false, 1, 0},
    {"strictRoot", false, 0, 1},
    {"allowDroppedNullPlaceholders", false, 0, 0},
    {"allowNumericKeys", false, 0, 0},
    {"allowSingleQuotes", false, 0, 0},
    {"stackLimit", true, 1000, 1000},
    {"failIfExtra", false, 0, 1},
    {"rejectDupKeys", false, 0, 1},
    {"allowSpecialFloats", false, 0, 0},
    {"skipBom", false, 1, 1},
    {"strictRfc8259", false, kUnchanged, kUnchanged},
};

void writeSettings(Value& settings, int KnownSetting::*column) {
  for (const KnownSetting& setting : kKnownSettings) {
    const int value = setting.*column;
    if (value == kUnchanged) continue;
    settings[setting.name] = setting.isLimit ? Value(value) : Value(value != 0);
  }
}

const std::set<String>& validKeys() {
  static const std::set<String> keys = [] {
    std::set<String> names;
    for (const KnownSetting& setting : kKnownSettings) names.insert(setting.name);
    return names;
  }();
  return keys;
}

}  // namespace

// The builder's own `newCharReader` decodes the settings, whatever a derived builder does.
ReaderSettings readerSettings(const CharReaderBuilder& builder) {
  const std::unique_ptr<CharReader> reader(builder.CharReaderBuilder::newCharReader());
  return static_cast<const OurCharReader&>(*reader).settings();
}

}  // namespace detail

CharReader::~CharReader() = default;

bool CharReader::parseStructured(const char* beginDoc, const char* endDoc, Value* root,
                                 std::vector<ReaderError>* errors) {
  String text;
  const bool ok = parse(beginDoc, endDoc, root, errors != nullptr ? &text : nullptr);
  if (errors != nullptr) {
    errors->clear();
    if (!ok) {
      const TextPosition unknown{-1, 0, 0};
      errors->push_back(ReaderError{ReaderErrorCode::unstructured,
                                    detail::errorMessage(ReaderErrorCode::unstructured, text),
                                    unknown, -1, false, unknown});
    }
  }
  return ok;
}

CharReader::Factory::~Factory() = default;

CharReaderBuilder::CharReaderBuilder() { setDefaults(&settings_); }
CharReaderBuilder::~CharReaderBuilder() = default;

CharReader* CharReaderBuilder::newCharReader() const {
  const Value& settings = settings_;
  const bool collectComments = settings["collectComments"].asBool();
  detail::OurFeatures features = detail::OurFeatures::all();
  features.allowComments_ = settings["allowComments"].asBool();
  features.allowTrailingCommas_ = settings["allowTrailingCommas"].asBool();
  features.strictRoot_ = settings["strictRoot"].asBool();
  features.allowDroppedNullPlaceholders_ = settings["allowDroppedNullPlaceholders"].asBool();
  features.allowNumericKeys_ = settings["allowNumericKeys"].asBool();
  features.allowSingleQuotes_ = settings["allowSingleQuotes"].asBool();
  features.stackLimit_ = settings["stackLimit"].asUInt();
  features.failIfExtra_ = settings["failIfExtra"].asBool();
  features.rejectDupKeys_ = settings["rejectDupKeys"].asBool();
  features.allowSpecialFloats_ = settings["allowSpecialFloats"].asBool();
  features.skipBom_ = settings["skipBom"].asBool();
  features.strictRfc8259_ = settings["strictRfc8259"].asBool();
  return new detail::OurCharReader(collectComments, features);
}

bool CharReaderBuilder::validate(Value* invalid) const {
  return detail::validateSettingKeys(settings_, detail::validKeys(), invalid);
}

Value& CharReaderBuilder::operator[](const String& key) { return settings_[key]; }

void CharReaderBuilder::setDefaults(Value* settings) {
  detail::writeSettings(*settings, &detail::KnownSetting::defaultValue);
}

void CharReaderBuilder::strictMode(Value* settings) {
  detail::writeSettings(*settings, &detail::KnownSetting::strictValue);
}

void CharReaderBuilder::rfc8259Mode(Value* settings) {
  strictMode(settings);
  (*settings)["strictRoot"] = false;
  (*settings)["strictRfc8259"] = true;
}

bool parseFromStream(const CharReader::Factory& factory, std::istream& in, Value* root,
                     String* errs) {
  const String text = detail::readStream(in);
  const std::unique_ptr<CharReader> reader(factory.newCharReader());
  return reader->parse(text.data(), text.data() + text.size(), root, errs);
}

std::vector<ReaderError> parseFromStream(const CharReader::Factory& factory, std::istream& in,
                                         Value* root) {
  const String text = detail::readStream(in);
  const std::unique_ptr<CharReader> reader(factory.newCharReader());
  std::vector<ReaderError> errors;
  reader->parseStructured(text.data(), text.data() + text.size(), root, &errors);
  return errors;
}

std::istream& operator>>(std::istream& in, Value& root) {
  CharReaderBuilder builder;
  String errs;
  if (!parseFromStream(builder, in, &root, &errs)) throwRuntimeError(errs);
  return in;
}

}  // namespace Json
