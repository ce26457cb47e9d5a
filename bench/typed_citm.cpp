// The typed conversions on citm_catalog.json: the tree read into structs and the structs written
// back into a tree, grove's fromValue/toValue against nlohmann/json's get<T>() and json(T) on the
// same structs, and the whole text-to-struct-to-text round of each.
#include <grove/grove.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench.h"

// nlohmann/json 3.11.2 has no conversion of std::optional; this is the usual one.
namespace nlohmann {
// Checks and then times how two JSON libraries convert one catalogue document between text, tree
// and structs. This specialization lets nlohmann/json convert the optional members, with null
// standing for an empty one; the structs and a shared field list then give both libraries the same
// mapping. main parses the document with each, stops on a disagreement, and runs the cases in
// shuffled rounds. Each run hands its result back through a Made, so that releasing it is not
// timed, and the medians are paired by operation into one table.
template <class T>
struct adl_serializer<std::optional<T>> {
  // An empty optional becomes an explicit null instead of a missing member. The comparison with
  // the parsed tree in main relies on this, as a dropped member would make the trees differ.
  static void to_json(json& j, const std::optional<T>& in) {
    if (in) {
      j = *in;
    } else {
      j = nullptr;
    }
  }
  // The reset matters when out already holds a value: null has to clear it.
  static void from_json(const json& j, std::optional<T>& out) {
    if (j.is_null()) {
      out.reset();
    } else {
      out = j.get<T>();
    }
  }
};
}  // namespace nlohmann

namespace citm {

using Names = std::map<std::string, std::string>;

struct Price {
  long amount = 0;
  long audienceSubCategoryId = 0;
  long seatCategoryId = 0;
};

struct Area {
  long areaId = 0;
  std::vector<long> blockIds;
};

struct SeatCategory {
  std::vector<Area> areas;
  long seatCategoryId = 0;
};

// The optional members are those that may be null in the document. start is a long long because
// long has only 32 bits on some platforms.
struct Performance {
  long eventId = 0;
  long id = 0;
  std::optional<std::string> logo;
  std::optional<std::string> name;
  std::vector<Price> prices;
  std::vector<SeatCategory> seatCategories;
  std::optional<std::string> seatMapImage;
  long long start = 0;
  std::string venueCode;
};

struct Event {
  std::optional<std::string> description;
  long id = 0;
  std::optional<std::string> logo;
  std::string name;
  std::vector<long> subTopicIds;
  std::optional<std::string> subjectCode;
  std::optional<std::string> subtitle;
  std::vector<long> topicIds;
};

// The root of the document. The maps take objects whose keys are data, such as ids, where a struct
// needs its member names fixed in advance.
struct Catalog {
  Names areaNames;
  Names audienceSubCategoryNames;
  Names blockNames;
  std::map<std::string, Event> events;
  std::vector<Performance> performances;
  Names seatCategoryNames;
  Names subTopicNames;
  Names subjectNames;
  Names topicNames;
  std::map<std::string, std::vector<long>> topicSubTopics;
  Names venueNames;
};

// The same member lists for both libraries.
#define CITM_FIELDS(DEFINE)                                                                 \
  DEFINE(Price, amount, audienceSubCategoryId, seatCategoryId)                              \
  DEFINE(Area, areaId, blockIds)                                                            \
  DEFINE(SeatCategory, areas, seatCategoryId)                                               \
  DEFINE(Performance, eventId, id, logo, name, prices, seatCategories, seatMapImage, start, \
         venueCode)                                                                         \
  DEFINE(Event, description, id, logo, name, subTopicIds, subjectCode, subtitle, topicIds)  \
  DEFINE(Catalog, areaNames, audienceSubCategoryNames, blockNames, events, performances,    \
         seatCategoryNames, subTopicNames, subjectNames, topicNames, topicSubTopics, venueNames)

// The list is expanded once per library, with the defining macro as its argument. The expansion
// stays in this namespace because nlohmann/json finds the conversions by argument-dependent
// lookup. A new struct field must be added to the list too, or it is not converted.
CITM_FIELDS(GROVE_DEFINE_FIELDS)
CITM_FIELDS(NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE)

#undef CITM_FIELDS

}  // namespace citm

namespace {

using Clock = std::chrono::steady_clock;

// What a timed run made; released after the clock stops.
using Made = std::shared_ptr<void>;

// samples comes last and has a default, so the case list can leave it out.
struct Timed {
  std::string library;
  std::string operation;
  // Does the work once and returns its time in milliseconds.
  std::function<double(Made&)> run;
  std::vector<double> samples = {};
};

// Times `work`, keeping what it returns in `made`.
template <class Work>
double timeIt(Made& made, Work&& work) {
  const auto start = Clock::now();
  auto result = work();
  const auto stop = Clock::now();
  // The result is moved to the heap after the second clock reading, so this allocation is not
  // counted. The shared_ptr<void> remembers the real type's deleter, which lets one Made hold a
  // tree, a Catalog or a string.
  made = std::make_shared<decltype(result)>(std::move(result));
  return std::chrono::duration<double, std::milli>(stop - start).count();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) bench::fail("harness", "cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The reader comes from the caller, so the timed rounds reuse one and do not pay for building it.
Json::Value groveParse(Json::CharReader& reader, const std::string& text) {
  Json::Value root;
  std::string errors;
  if (!reader.parse(text.data(), text.data() + text.size(), &root, &errors)) {
    bench::fail(bench::names::grove, errors);
  }
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 25;
  std::string only;  // the cases whose library or operation contain this text, for profiling
  std::string path = std::string(GROVE_BENCH_DATA_DIR) + "/citm_catalog.json";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--reps" && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, and the lower bound turns that and negative
      // counts into 1, so each case has a sample to take the median of.
      reps = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--help" || arg == "-h" || arg[0] == '-') {
      // An option without its value, such as a final --reps, also ends up here. Asking for help
      // exits with 0, any other dash argument with 2.
      std::cerr << "usage: " << argv[0] << " [--reps N] [--only TEXT] [citm_catalog.json]\n";
      return arg[0] == '-' && arg != "--help" && arg != "-h" ? 2 : 0;
    } else {
      path = arg;
    }
  }
  const std::string text = readFile(path);

  Json::CharReaderBuilder readerBuilder;
  const std::unique_ptr<Json::CharReader> reader(readerBuilder.newCharReader());
  Json::StreamWriterBuilder writerBuilder;
  // One-line output, to match the compact text that dump() gives without arguments in the
  // nlohmann/json case.
  writerBuilder["indentation"] = "";
  const std::unique_ptr<Json::StreamWriter> writer(writerBuilder.newStreamWriter());

  // These trees and the structs read from them are the inputs of the timed cases. They are const,
  // so no case can change what a later one reads.
  const Json::Value groveTree = groveParse(*reader, text);
  const nlohmann::json nlohmannTree = nlohmann::json::parse(text);
  const citm::Catalog fromGrove = Json::fromValue<citm::Catalog>(groveTree);
  const citm::Catalog fromNlohmann = nlohmannTree.get<citm::Catalog>();
  // Both read the same structs, and each writes back the document it read.
  if (Json::toValue(fromGrove) != Json::toValue(fromNlohmann) ||
      Json::toValue(fromGrove) != groveTree || nlohmann::json(fromNlohmann) != nlohmannTree) {
    bench::fail("harness", "the two libraries disagree on citm_catalog");
  }

  // The text before the comma is the key that pairs the libraries in the report, so it must be
  // identical for both; what follows only names the call. The lambdas capture main's locals by
  // reference.
  std::vector<Timed> cases = {
      {bench::names::grove, "tree to structs, fromValue<T>",
       [&](Made& made) {
         return timeIt(made, [&] { return Json::fromValue<citm::Catalog>(groveTree); });
       }},
      {bench::names::nlohmann, "tree to structs, get<T>()",
       [&](Made& made) { return timeIt(made, [&] { return nlohmannTree.get<citm::Catalog>(); }); }},
      {bench::names::grove, "structs to tree, toValue",
       [&](Made& made) { return timeIt(made, [&] { return Json::toValue(fromGrove); }); }},
      {bench::names::nlohmann, "structs to tree, json(T)",
       [&](Made& made) { return timeIt(made, [&] { return nlohmann::json(fromNlohmann); }); }},
      {bench::names::grove, "structs into the parsed tree, updateValue",
       [&](Made& made) {
         // Only the update is timed, not the copy of the tree it updates.
         auto tree = std::make_shared<Json::Value>(groveTree);
         // The update works in place and returns no result for timeIt to keep, so this case reads
         // the clock itself. Sharing the tree with made puts off its release until the caller
         // resets it.
         made = tree;
         const auto start = Clock::now();
         Json::updateValue(*tree, fromGrove);
         return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
       }},
      {bench::names::grove, "text to structs to text",
       [&](Made& made) {
         // The parsed tree, the structs and the tree written from them are destroyed before the
         // lambda returns, so their release is part of the time. Only the final string outlives
         // the measurement. The nlohmann/json case below works the same way.
         return timeIt(made, [&] {
           const citm::Catalog catalog = Json::fromValue<citm::Catalog>(groveParse(*reader, text));
           std::ostringstream out;
           writer->write(Json::toValue(catalog), &out);
           return out.str();
         });
       }},
      {bench::names::nlohmann, "text to structs to text",
       [&](Made& made) {
         return timeIt(made, [&] {
           const citm::Catalog catalog = nlohmann::json::parse(text).get<citm::Catalog>();
           return nlohmann::json(catalog).dump();
         });
       }},
  };

  if (!only.empty()) {
    // The match is case-sensitive, on the library and the whole operation joined by a space. With
    // --only toValue a single grove case is left, and its row shows n/a for the other library.
    cases.erase(std::remove_if(cases.begin(), cases.end(),
                               [&](const Timed& timed) {
                                 return (timed.library + " " + timed.operation).find(only) ==
                                        std::string::npos;
                               }),
                cases.end());
  }

  // A fixed seed makes the order of the cases repeatable from run to run with the same standard
  // library.
  std::mt19937 shuffle(20261221);
  std::vector<std::size_t> order(cases.size());
  // Indices are shuffled instead of the cases, which keep the order the report prints them in.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The report's header text spells this number out, so change both together.
  const int warmup = 2;
  for (int round = 0; round < warmup + reps; ++round) {
    // A new order each round keeps a case from always running after the same neighbour, whose
    // effect on caches and heap would otherwise bias it.
    std::shuffle(order.begin(), order.end(), shuffle);
    for (const std::size_t index : order) {
      Timed& timed = cases[index];
      Made made;
      const double ms = timed.run(made);
      // Releases the result between two measurements, so the next case does not start with it
      // still in memory.
      made.reset();
      if (round >= warmup) timed.samples.push_back(ms);
    }
  }

  bench::printHeader(
      std::cout, "Typed conversions on citm_catalog.json",
      {"each time is the median of " + std::to_string(reps) +
       " interleaved repetitions after 2 warm-up rounds; both libraries convert "
       "the same structs (GROVE_DEFINE_FIELDS and NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE)"},
      argc, argv);
  std::cout << "| operation | grove (ms) | nlohmann/json (ms) | grove / nlohmann |\n"
            << "|---|---|---|---|\n";
  std::map<std::string, std::map<std::string, double>> byOperation;
  for (const Timed& timed : cases) {
    // Without a comma, find gives npos and substr keeps the whole name, as for "text to structs to
    // text".
    const std::string operation = timed.operation.substr(0, timed.operation.find(','));
    byOperation[operation][timed.library] = bench::median(timed.samples);
  }
  // Walks the cases again because the map is sorted by name, while the rows should follow the
  // order of the list.
  for (const Timed& timed : cases) {
    const std::string operation = timed.operation.substr(0, timed.operation.find(','));
    auto found = byOperation.find(operation);
    // The row was already printed when the other library's case came up.
    if (found == byOperation.end()) continue;
    const auto& times = found->second;
    const auto grove = times.find(bench::names::grove);
    const auto peer = times.find(bench::names::nlohmann);
    // A ratio below 1 means grove was faster: 2 ms against 4 ms gives 0.50. An operation with only
    // one library, such as the update of a parsed tree, gets n/a for the other and for the ratio.
    std::cout << "| " << operation << " | "
              << (grove != times.end() ? bench::fixed(grove->second, 3) : "n/a") << " | "
              << (peer != times.end() ? bench::fixed(peer->second, 3) : "n/a") << " | "
              << (grove != times.end() && peer != times.end()
                      ? bench::fixed(grove->second / peer->second, 2)
                      : "n/a")
              << " |\n";
    // Comes after the printing, because times, grove and peer all refer into the erased entry.
    byOperation.erase(found);
  }
  return 0;
}
