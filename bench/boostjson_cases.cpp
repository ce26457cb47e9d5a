// Boost.JSON's cases: parse and serialize, with the default memory resource; the release of a
// tree.
#include <boost/json.hpp>

#include "bench.h"

namespace bench {
namespace {

// Gives the parse case, the release cases and the memory probe one helper, so they build the same
// kind of tree through the same handle. Parse errors are thrown by the library itself.
std::shared_ptr<boost::json::value> parseTree(const std::string& text) {
  return std::make_shared<boost::json::value>(boost::json::parse(text));
}

}  // namespace

void addBoostjsonCases(const Document& doc, Suite& suite) {
  suite.cases.push_back({names::boostjson, names::parse, Kind::parse, [&doc](Keep& keep) {
                           keep = parseTree(doc.text);
                           return doc.text.size();
                         }});
  // Parsed once while the suite is built, so the write case times serialization alone; the
  // closure's copy of the pointer keeps the tree alive.
  std::shared_ptr<const boost::json::value> tree = parseTree(doc.text);
  suite.cases.push_back({names::boostjson, names::serialize, Kind::write,
                         [tree](Keep&) { return boost::json::serialize(*tree).size(); }});
  addReleaseCases(suite, names::boostjson, [&doc] { return Keep(parseTree(doc.text)); });
  suite.probes.push_back({names::boostjson, [&doc] { return Keep(parseTree(doc.text)); }});
}

}  // namespace bench
