// RapidJSON's cases: parse with default flags and with full precision, the SAX Reader with full
// precision and a do-nothing handler, Writer and PrettyWriter, the release of a full-precision
// tree; and RapidJSON as the reference of the scaling run.
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "bench.h"

namespace bench {
namespace {

template <unsigned Flags>
std::shared_ptr<rapidjson::Document> parseTree(const std::string& text) {
  auto tree = std::make_shared<rapidjson::Document>();
  tree->Parse<Flags>(text.data(), text.size());
  if (tree->HasParseError())
    fail(names::rapidjson, rapidjson::GetParseError_En(tree->GetParseError()));
  return tree;
}

template <unsigned Flags>
Case parseCase(const std::string& operation, const Document& doc) {
  return {names::rapidjson, operation, Kind::parse, [&doc](Keep& keep) {
            keep = parseTree<Flags>(doc.text);
            return doc.text.size();
          }};
}

// Accepts every event and keeps nothing, as grove's `EventHandler` base does.
struct NothingHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NothingHandler> {};

Case saxCase(const Document& doc) {
  return {names::rapidjson, names::rapidSaxFull, Kind::parse, [&doc](Keep&) {
            rapidjson::Reader reader;
            NothingHandler handler;
            rapidjson::StringStream in(doc.text.c_str());
            if (!reader.Parse<rapidjson::kParseFullPrecisionFlag>(in, handler))
              fail(names::rapidjson, rapidjson::GetParseError_En(reader.GetParseErrorCode()));
            return doc.text.size();
          }};
}

template <class Writer>
std::size_t write(const rapidjson::Document& tree) {
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  // Tab indentation, as grove's default, so the pretty rows compare like with like.
  if constexpr (std::is_same_v<Writer, rapidjson::PrettyWriter<rapidjson::StringBuffer>>)
    writer.SetIndent('\t', 1);
  tree.Accept(writer);
  return buffer.GetSize();
}

}  // namespace

void addRapidjsonCases(const Document& doc, Suite& suite) {
  suite.cases.push_back(parseCase<rapidjson::kParseDefaultFlags>(names::rapidDefault, doc));
  suite.cases.push_back(parseCase<rapidjson::kParseFullPrecisionFlag>(names::rapidFull, doc));
  suite.cases.push_back(saxCase(doc));
  std::shared_ptr<const rapidjson::Document> tree =
      parseTree<rapidjson::kParseFullPrecisionFlag>(doc.text);
  suite.cases.push_back({names::rapidjson, names::rapidWriter, Kind::write, [tree](Keep&) {
                           return write<rapidjson::Writer<rapidjson::StringBuffer>>(*tree);
                         }});
  suite.cases.push_back({names::rapidjson, names::rapidPretty, Kind::write, [tree](Keep&) {
                           return write<rapidjson::PrettyWriter<rapidjson::StringBuffer>>(*tree);
                         }});
  addReleaseCases(suite, names::rapidjson,
                  [&doc] { return Keep(parseTree<rapidjson::kParseFullPrecisionFlag>(doc.text)); });
  suite.probes.push_back({names::rapidjson, [&doc] {
                            return Keep(parseTree<rapidjson::kParseFullPrecisionFlag>(doc.text));
                          }});
}

// The recursive parser would overflow the native stack on the million-deep nesting, and so would
// `Accept`, which walks the tree recursively: the nesting is parsed iteratively and not written.
ScaleSubject rapidjsonScaleSubject() {
  return {names::rapidjson,
          [](bool deep) -> Parse {
            if (deep)
              return parseTree<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag>;
            return parseTree<rapidjson::kParseFullPrecisionFlag>;
          },
          [](const Keep& tree) {
            return write<rapidjson::Writer<rapidjson::StringBuffer>>(
                *std::static_pointer_cast<const rapidjson::Document>(tree));
          },
          false};
}

}  // namespace bench
