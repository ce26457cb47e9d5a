// Settings values of the grove tool, judged by the kinds of the builders' own defaults.
#include "settings_check.h"

#include <grove/reader.h>
#include <grove/writer.h>

// The writer's own table of its settings, for the texts each choice takes: data only, nothing
// of it is linked.
#include "writer/writer_settings.h"

#include <limits>

namespace grove_cli {
namespace {

// Counts below which a setting means nothing useful: a nesting limit of 0 refuses every value.
struct CountFloor {
  const char* key;
  Json::UInt minimum;
};
const CountFloor kCountFloors[] = {{"stackLimit", 1}};

// Every reader setting with a value of its kind: the defaults, and the one key only the strict
// helper writes.
Json::Value readerExamples() {
  Json::Value settings;
  Json::CharReaderBuilder::setDefaults(&settings);
  Json::Value strict;
  Json::CharReaderBuilder::rfc8259Mode(&strict);
  for (const std::string& key : strict.getMemberNames()) {
    if (!settings.isMember(key)) settings[key] = strict[key];
  }
  return settings;
}

Json::Value writerExamples() {
  Json::Value settings;
  Json::StreamWriterBuilder::setDefaults(&settings);
  return settings;
}

// Every known setting with a value of its kind.
const Json::Value& settingExamples() {
  static const Json::Value examples = [] {
    Json::Value all = readerExamples();
    Json::StreamWriterBuilder::setDefaults(&all);
    return all;
  }();
  return examples;
}

template <typename Builder>
bool knownTo(const std::string& key) {
  Builder probe;
  probe[key] = Json::Value();
  return probe.validate(nullptr);
}

std::string quotedList(const std::vector<std::string>& choices) {
  std::string list;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i != 0) list += i + 1 == choices.size() ? " or " : ", ";
    list += '"' + choices[i] + '"';
  }
  return list;
}

std::string textProblem(const std::string& key, const Json::Value& value) {
  if (key == "indentation") {
    const bool blank =
        value.isString() && value.asString().find_first_not_of(" \t") == std::string::npos;
    return blank ? "" : "indentation takes a text of spaces and tabs";
  }
  const std::vector<std::string> choices = settingChoices(key);
  if (choices.empty()) return value.isString() ? "" : key + " takes a text";
  if (value.isString()) {
    for (const std::string& choice : choices) {
      if (value.asString() == choice) return "";
    }
  }
  return key + " takes " + quotedList(choices);
}

std::string countProblem(const std::string& key, const Json::Value& value) {
  Json::UInt minimum = 0;
  for (const CountFloor& floor : kCountFloors) {
    if (key == floor.key) minimum = floor.minimum;
  }
  constexpr Json::LargestUInt kMax = std::numeric_limits<Json::UInt>::max();
  const bool whole = value.type() == Json::intValue || value.type() == Json::uintValue;
  const bool fits = whole && (value.type() == Json::uintValue || value.asLargestInt() >= 0) &&
                    value.asLargestUInt() >= minimum && value.asLargestUInt() <= kMax;
  return fits ? ""
              : key + " takes a whole number from " + std::to_string(minimum) + " to " +
                    std::to_string(kMax);
}

std::string joinNames(const Json::Value& settings) {
  std::string joined;
  for (const std::string& name : settings.getMemberNames()) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

}  // namespace

std::vector<std::string> settingChoices(const std::string& key) {
  std::vector<std::string> texts;
  for (const Json::detail::WriterSetting& setting : Json::detail::kWriterSettings) {
    if (key != setting.key) continue;
    for (std::size_t i = 0; i < setting.choiceCount; ++i)
      texts.emplace_back(setting.choices[i].text);
  }
  return texts;
}

SettingOwner settingOwner(const std::string& key) {
  if (knownTo<Json::CharReaderBuilder>(key)) return SettingOwner::reader;
  if (knownTo<Json::StreamWriterBuilder>(key)) return SettingOwner::writer;
  return SettingOwner::none;
}

std::string settingProblem(const std::string& key, const Json::Value& value) {
  // Text after the root is always an error, or documents would be dropped without a word.
  if (key == "failIfExtra") {
    return value.isBool() && value.asBool()
               ? ""
               : "failIfExtra is always true: text after the root is an error (--lines reads "
                 "one document per line)";
  }
  const Json::Value& example = settingExamples()[key];
  if (example.isBool()) return value.isBool() ? "" : key + " takes true or false";
  if (example.isIntegral()) return countProblem(key, value);
  if (example.isString()) return textProblem(key, value);
  return "";
}

std::string knownSettingsText() {
  return "reader settings: " + joinNames(readerExamples()) +
         "; writer settings: " + joinNames(writerExamples());
}

}  // namespace grove_cli
