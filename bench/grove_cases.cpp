// grove's cases: parse with the builder's defaults, strictMode and the legacy Reader; check and
// events with a do-nothing handler through the EventReader; the three writers, the compact one
// also with raw UTF-8, with the shortest numbers and with both (the peers' output form); the
// release of a tree; and grove in the scaling run.
#include <grove/grove.h>

#include "bench.h"

namespace bench {
namespace {

std::shared_ptr<Json::Value> parseWith(const std::shared_ptr<Json::CharReader>& reader,
                                       const std::string& text) {
  auto root = std::make_shared<Json::Value>();
  Json::String errs;
  if (!reader->parse(text.data(), text.data() + text.size(), root.get(), &errs))
    fail(names::grove, errs);
  return root;
}

// The reader is made once and reused: parse cost only, as for the peers' reused parsers.
Case parseCase(const std::string& operation, const Json::CharReaderBuilder& builder,
               const Document& doc) {
  std::shared_ptr<Json::CharReader> reader(builder.newCharReader());
  return {names::grove, operation, Kind::parse, [reader, &doc](Keep& keep) {
            keep = parseWith(reader, doc.text);
            return doc.text.size();
          }};
}

// The reader is made once, as for the tree parses; `events` false checks only.
Case eventCase(const std::string& operation, const Document& doc, bool events) {
  Json::CharReaderBuilder builder;
  auto reader = std::make_shared<Json::EventReader>(builder);
  return {names::grove, operation, Kind::parse, [reader, &doc, events](Keep&) {
            Json::EventHandler nothing;
            const char* begin = doc.text.data();
            const char* end = begin + doc.text.size();
            if (!(events ? reader->parse(begin, end, nothing) : reader->check(begin, end)))
              fail(names::grove, reader->formattedErrors());
            return doc.text.size();
          }};
}

Case legacyCase(const Document& doc) {
  auto reader = std::make_shared<Json::Reader>();
  return {names::grove, names::parseLegacy, Kind::parse, [reader, &doc](Keep& keep) {
            auto root = std::make_shared<Json::Value>();
            if (!reader->parse(doc.text.data(), doc.text.data() + doc.text.size(), *root, true))
              fail(names::grove, reader->getFormattedErrorMessages());
            keep = root;
            return doc.text.size();
          }};
}

// One line, no whitespace; `key` set to `value` as well when given.
std::shared_ptr<const Json::StreamWriterBuilder> compactBuilder(const char* key = nullptr,
                                                                const Json::Value& value = {}) {
  auto compact = std::make_shared<Json::StreamWriterBuilder>();
  (*compact)["indentation"] = "";
  if (key != nullptr) (*compact)[key] = value;
  return compact;
}

Case writeCase(const std::string& operation, std::shared_ptr<const Json::Value> tree,
               std::shared_ptr<const Json::StreamWriterBuilder> builder) {
  return {names::grove, operation, Kind::write,
          [tree, builder](Keep&) { return Json::writeString(*builder, *tree).size(); }};
}

}  // namespace

void addGroveCases(const Document& doc, Suite& suite) {
  Json::CharReaderBuilder defaults;
  Json::CharReaderBuilder strict;
  Json::CharReaderBuilder::strictMode(&strict.settings_);
  suite.cases.push_back(parseCase(names::parseDefaults, defaults, doc));
  suite.cases.push_back(parseCase(names::parseStrict, strict, doc));
  suite.cases.push_back(legacyCase(doc));
  suite.cases.push_back(eventCase(names::checkDefaults, doc, false));
  suite.cases.push_back(eventCase(names::eventsNothing, doc, true));

  std::shared_ptr<Json::CharReader> reader(defaults.newCharReader());
  std::shared_ptr<const Json::Value> tree = parseWith(reader, doc.text);
  auto tabbed = std::make_shared<Json::StreamWriterBuilder>();
  suite.cases.push_back(writeCase(names::writeDefaults, tree, tabbed));
  suite.cases.push_back(writeCase(names::writeCompact, tree, compactBuilder()));
  // Raw UTF-8 gives the peers' bytes; the shortest numbers are the tool's default.
  suite.cases.push_back(writeCase(names::writeCompactUtf8, tree, compactBuilder("emitUTF8", true)));
  suite.cases.push_back(
      writeCase(names::writeCompactShortest, tree, compactBuilder("precisionType", "shortest")));
  auto peerForm = std::make_shared<Json::StreamWriterBuilder>(*compactBuilder("emitUTF8", true));
  (*peerForm)["precisionType"] = "shortest";
  suite.cases.push_back(writeCase(names::writePeerForm, tree, peerForm));
  suite.cases.push_back({names::grove, names::writeFast, Kind::write, [tree](Keep&) {
                           Json::FastWriter writer;
                           return writer.write(*tree).size();
                         }});

  addReleaseCases(suite, names::grove,
                  [reader, &doc] { return Keep(parseWith(reader, doc.text)); });

  // Built and released around the measurement, so the reader's own buffers are not counted.
  suite.probes.push_back({names::grove, [&doc] {
                            Json::CharReaderBuilder builder;
                            std::shared_ptr<Json::CharReader> probeReader(builder.newCharReader());
                            Keep root = parseWith(probeReader, doc.text);
                            return root;
                          }});
}

// The nesting of the scaling run is a million deep; the default limit is 1000 levels.
ScaleSubject groveScaleSubject() {
  std::shared_ptr<const Json::StreamWriterBuilder> compact = compactBuilder();
  return {names::grove,
          [](bool deep) -> Parse {
            Json::CharReaderBuilder builder;
            if (deep) builder["stackLimit"] = 2000000;
            std::shared_ptr<Json::CharReader> reader(builder.newCharReader());
            return [reader](const std::string& text) { return Keep(parseWith(reader, text)); };
          },
          [compact](const Keep& tree) {
            return Json::writeString(*compact, *std::static_pointer_cast<const Json::Value>(tree))
                .size();
          },
          true};
}

}  // namespace bench
