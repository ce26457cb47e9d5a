// simdjson's case: DOM parse with a reused parser, this machine's parsing speed limit.
#include <simdjson.h>

#include "bench.h"

namespace bench {
namespace {

void parseInto(simdjson::dom::parser& parser, const simdjson::padded_string& text) {
  simdjson::dom::element root;
  if (auto error = parser.parse(text).get(root))
    fail(names::simdjson, simdjson::error_message(error));
}

}  // namespace

void addSimdjsonCases(const Document& doc, Suite& suite) {
  auto text = std::make_shared<const simdjson::padded_string>(doc.text);
  auto parser = std::make_shared<simdjson::dom::parser>();
  suite.cases.push_back({names::simdjson, names::simdDom, Kind::parse, [text, parser](Keep&) {
                           parseInto(*parser, *text);
                           return text->size();
                         }});
  // A fresh parser: its buffers are the tree.
  suite.probes.push_back({names::simdjson, [text] {
                            auto fresh = std::make_shared<simdjson::dom::parser>();
                            parseInto(*fresh, *text);
                            return Keep(fresh);
                          }});
}

}  // namespace bench
