// nlohmann/json's cases: parse, dump() and dump(1, '\t'), the release of a tree; scaling.
#include <nlohmann/json.hpp>

#include "bench.h"

namespace bench {
namespace {

std::shared_ptr<nlohmann::json> parseTree(const std::string& text) {
  return std::make_shared<nlohmann::json>(nlohmann::json::parse(text));
}

}  // namespace

void addNlohmannCases(const Document& doc, Suite& suite) {
  suite.cases.push_back({names::nlohmann, names::parse, Kind::parse, [&doc](Keep& keep) {
                           keep = parseTree(doc.text);
                           return doc.text.size();
                         }});
  std::shared_ptr<const nlohmann::json> tree = parseTree(doc.text);
  suite.cases.push_back(
      {names::nlohmann, names::dump, Kind::write, [tree](Keep&) { return tree->dump().size(); }});
  suite.cases.push_back({names::nlohmann, names::dumpTab, Kind::write,
                         [tree](Keep&) { return tree->dump(1, '\t').size(); }});
  addReleaseCases(suite, names::nlohmann, [&doc] { return Keep(parseTree(doc.text)); });
  suite.probes.push_back({names::nlohmann, [&doc] { return Keep(parseTree(doc.text)); }});
}

// Its parser keeps its open containers on a stack of its own and its tree is released without
// recursion, so it parses the million-deep nesting; `dump` recurses, so the nesting is not written.
ScaleSubject nlohmannScaleSubject() {
  return {
      names::nlohmann,
      [](bool) -> Parse { return [](const std::string& text) { return Keep(parseTree(text)); }; },
      [](const Keep& tree) {
        return std::static_pointer_cast<const nlohmann::json>(tree)->dump().size();
      },
      false};
}

}  // namespace bench
