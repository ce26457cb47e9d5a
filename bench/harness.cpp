// The benchmark harness: interleaved timing, heap figures, the Markdown report and the target
// chart; `--scale` hands over to the scaling run.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <utility>

#include "bench.h"
#include "edit_case.h"
#include "scale.h"
#include "svg_chart.h"

namespace bench {
namespace {

// Loads the documents, gathers the libraries' cases and probes into a suite for each document,
// measures it, and turns the results into Markdown tables and an optional chart. A suite, with the
// trees its cases hold, dies at the end of `measure`; the report it leaves holds just names and
// numbers, so earlier trees do not crowd later measurements. Tables look cells up by library and
// operation name, which is why both sides use the shared `names`. The report is printed after the
// last document is measured, while progress and errors go to standard error.
const char* const kDefaultFiles[] = {"canada.json", "citm_catalog.json", "twitter.json"};

// Defaults of a plain run, overwritten by `parseOptions`. It refuses `reps` below 1, since a
// median needs a sample, and `warmup` below 0.
struct Options {
  int reps = 25;
  int warmup = 2;
  std::string only;  // one library's cases alone, for profiling
  std::vector<std::string> paths;
  std::string svg;  // where to write the target chart, if anywhere
  bool scale = false;
  bool edit = false;  // the edit case alone
  ScaleOptions scaling;
};

// One measured cell, kept after its suite (and the trees it holds) is gone. `samples` holds
// one time per round, in round order, so that two cells compare round by round.
struct Cell {
  std::string library;
  std::string operation;
  Kind kind;
  bool cold;  // timed right after a sweep of the caches
  double medianMs;
  // Taken from the last run of the case; its warm and cold cells share the figure.
  std::size_t bytes;
  std::vector<double> samples;
};

// One document's figures. `cells` holds the warm cells first, then the cold ones, each group in
// the order of the suite's cases.
struct Report {
  std::string name;
  std::size_t inputBytes;
  std::vector<Cell> cells;
  std::vector<std::pair<std::string, std::size_t>> heapBytes;  // by library, grove first

  // Empty when the library has no probe in this run, for instance because it was not built in or
  // `--only` left it out.
  std::optional<std::size_t> heap(const std::string& library) const {
    for (const auto& [owner, bytes] : heapBytes)
      if (owner == library) return bytes;
    return std::nullopt;
  }

  // The pointer leads into `cells`, so it holds only while the report is neither changed nor moved
  // from. Null means the case did not run here.
  const Cell* find(const std::string& library, const std::string& operation, bool cold) const {
    for (const Cell& cell : cells)
      if (cell.library == library && cell.operation == operation && cell.cold == cold) return &cell;
    return nullptr;
  }
};

// Help goes to standard output with status 0, a wrong command line to standard error with status
// 2. It ends the process, so callers need no return after it.
[[noreturn]] void usage(const char* program, int status) {
  (status == 0 ? std::cout : std::cerr)
      << "usage: " << program
      << " [--reps N] [--warmup N] [--only LIBRARY] [--svg FILE] [DATA_DIR | FILE.json ...]\n"
      << "       " << program << " --scale [--max-mb N] [--max-gb N] [--only LIBRARY]\n"
      << "       " << program << " --edit [--max-mb N] [--reps N]\n"
      << "  DATA_DIR holds canada.json, citm_catalog.json and twitter.json; default "
      << GROVE_BENCH_DATA_DIR << "\n"
      << "  --svg FILE writes the target table as a bar chart; --scale runs generated documents\n"
      << "  of 1 MB up to --max-mb (1, 10, 100 or 1000; default 100) and deep nestings;\n"
      << "  --edit changes one value of a --max-mb document through the text editor\n";
  std::exit(status);
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") usage(argv[0], 0);
    if (arg == "--reps" || arg == "--warmup") {
      // Checked before `argv[++i]` steps on to the value, so an option at the very end of the line
      // does not read past the arguments.
      if (i + 1 == argc) usage(argv[0], 2);
      int count = std::atoi(argv[++i]);
      if (count < (arg == "--reps" ? 1 : 0)) usage(argv[0], 2);
      (arg == "--reps" ? options.reps : options.warmup) = count;
    } else if (arg == "--only" || arg == "--svg") {
      if (i + 1 == argc) usage(argv[0], 2);
      (arg == "--only" ? options.only : options.svg) = argv[++i];
    } else if (arg == "--scale") {
      options.scale = true;
    } else if (arg == "--edit") {
      options.edit = true;
    } else if (arg == "--max-mb" || arg == "--max-gb") {
      if (i + 1 == argc) usage(argv[0], 2);
      // `atof` gives 0 for text that is not a number, so `--max-mb abc` ends in the usage message
      // like a zero or negative limit.
      double limit = std::atof(argv[++i]);
      if (limit <= 0) usage(argv[0], 2);
      if (arg == "--max-mb")
        options.scaling.maxMegabytes = static_cast<std::size_t>(limit);
      else
        options.scaling.maxGigabytes = limit;
    } else if (!arg.empty() && arg[0] == '-') {
      usage(argv[0], 2);
    } else {
      options.paths.push_back(arg);
    }
  }
  // The scaling run generates its own documents and draws no chart, so a path or `--svg` beside
  // `--scale` is refused.
  if (options.scale && (!options.paths.empty() || !options.svg.empty())) usage(argv[0], 2);
  // Has to follow the check above: with the default directory already added, `paths` would never
  // be empty and `--scale` would always be refused.
  if (options.paths.empty()) options.paths.push_back(GROVE_BENCH_DATA_DIR);
  options.scaling.only = options.only;
  return options;
}

// Binary mode keeps the bytes as they are on disk, which the MB/s and memory ratios count on.
// Empty optional: the file could not be opened.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string stem(const std::string& path) {
  // Without a slash `find_last_of` returns npos, and npos + 1 wraps to 0, so the whole path is the
  // name. "data/canada.json" becomes "canada", the key under which the target limits are stored.
  std::string name = path.substr(path.find_last_of('/') + 1);
  return name.substr(0, name.rfind(".json"));
}

// A path ending in ".json" is one file; anything else is a directory holding the three files.
std::vector<Document> loadDocuments(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    // The length test keeps the subtraction from wrapping on short paths, and a bare ".json"
    // counts as a directory.
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0)
      files.push_back(path);
    else
      for (const char* file : kDefaultFiles) files.push_back(path + "/" + file);
  }
  std::vector<Document> documents;
  for (const std::string& file : files) {
    // An unreadable file is reported and skipped; the rest are still measured. `run` gives up when
    // none is left.
    if (auto text = readFile(file))
      documents.push_back({stem(file), std::move(*text)});
    else
      std::cerr << "skipping " << file << ": cannot read it\n";
  }
  return documents;
}

// grove is added first, which puts it first in the tables. The filter acts after the adapters have
// built their cases, so `--only` shortens the measuring but not the preparation, and an adapter
// that throws ends the run even when its library is filtered out.
Suite makeSuite(const Document& doc, const std::string& only) {
  Suite suite;
  addGroveCases(doc, suite);
#ifdef GROVE_BENCH_HAVE_NLOHMANN
  addNlohmannCases(doc, suite);
#endif
#ifdef GROVE_BENCH_HAVE_RAPIDJSON
  addRapidjsonCases(doc, suite);
#endif
#ifdef GROVE_BENCH_HAVE_BOOSTJSON
  addBoostjsonCases(doc, suite);
#endif
#ifdef GROVE_BENCH_HAVE_SIMDJSON
  addSimdjsonCases(doc, suite);
#endif
  addFloorCases(doc, suite);
  if (!only.empty()) {
    // Generic because cases and probes are different types that share just the `library` field.
    auto other = [&only](const auto& item) { return item.library != only; };
    suite.cases.erase(std::remove_if(suite.cases.begin(), suite.cases.end(), other),
                      suite.cases.end());
    suite.probes.erase(std::remove_if(suite.probes.begin(), suite.probes.end(), other),
                       suite.probes.end());
  }
  return suite;
}

// The second build is measured, so one-time allocations of the first (lazy statics) are not.
std::size_t measureHeap(const MemoryProbe& probe) {
  // The first tree is destroyed on the spot, before the starting figure is read.
  probe.build().reset();
  std::size_t before = heapInUse();
  Keep tree = probe.build();
  std::size_t after = heapInUse();
  // The sizes are unsigned, so a heap that shrank would wrap to a huge number; it counts as 0
  // instead.
  return after > before ? after - before : 0;
}

// Every round runs every case once, warm and cold, in an order shuffled afresh each round (from
// a fixed seed, so runs repeat), so a slow spell of the machine lands on all libraries alike and
// no case always follows the same neighbour: a write case that always came right after a parse
// would always find the tree evicted from the caches, and one that always came after a write of
// the same tree would always find it warm. The cold run of a case follows a sweep of a buffer
// larger than the last-level cache.
std::vector<Cell> timeCases(const std::vector<Case>& cases, const Options& options) {
  using Clock = std::chrono::steady_clock;
  // With 10 cases there are 20 runs, and run 7 is case 3, cold. The cells below find their samples
  // by the reverse step, 2 * i + 1 for a cold run.
  const std::size_t runs = 2 * cases.size();  // run r: case r / 2, cold when r is odd
  std::vector<std::vector<double>> samples(runs);
  std::vector<std::size_t> bytes(cases.size());
  std::vector<std::size_t> order(runs);
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::mt19937 shuffler(20261221);
  for (int round = 0; round < options.warmup + options.reps; ++round) {
    std::shuffle(order.begin(), order.end(), shuffler);
    for (const std::size_t r : order) {
      const Case& timed = cases[r / 2];
      // Setup stays outside the clock, so a release case starts with a finished tree whose
      // building is not counted.
      Keep keep = timed.setup ? timed.setup() : Keep();
      // The sweep comes after the setup; the other way round, building the tree would bring it
      // back into the caches and the cold run would be warm.
      if (r % 2 != 0) sweepCaches();
      auto start = Clock::now();
      bytes[r / 2] = timed.run(keep);
      auto stop = Clock::now();
      // Frees the tree a parse case left behind, after the clock has stopped. After a release case
      // the handle is already empty.
      keep.reset();
      // Warm-up rounds do the full work, sweeps included, and just drop their times. Each run
      // therefore ends with exactly `reps` samples, one per counted round.
      if (round >= options.warmup)
        samples[r].push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
  }
  std::vector<Cell> cells;
  for (const bool cold : {false, true})
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const std::vector<double>& times = samples[2 * i + (cold ? 1 : 0)];
      cells.push_back({cases[i].library, cases[i].operation, cases[i].kind, cold, median(times),
                       bytes[i], times});
    }
  return cells;
}

// The heap is measured before the timed rounds. Exceptions from adapters or cases pass through to
// `run`; the suite must stay alive until `timeCases` returns, because its closures own the readers
// and trees in use.
Report measure(const Document& doc, const Options& options) {
  Suite suite = makeSuite(doc, options.only);
  Report report{doc.name, doc.text.size(), {}, {}};
  for (const MemoryProbe& probe : suite.probes)
    report.heapBytes.emplace_back(probe.library, measureHeap(probe));
  report.cells = timeCases(suite.cases, options);
  return report;
}

// "n/a" covers an empty input as well as a library whose heap figure came out as 0.
std::string fraction(std::size_t numerator, std::size_t denominator) {
  if (denominator == 0) return "n/a";
  return fixed(static_cast<double>(numerator) / static_cast<double>(denominator), 2);
}

void printMedians(const Report& report) {
  std::cout << "## " << report.name << ".json (" << report.inputBytes << " bytes)\n\n"
            << "| library | operation | median ms | MB/s | bytes |\n|---|---|---:|---:|---:|\n";
  for (const Cell& cell : report.cells) {
    // The release cases return 0 bytes, so their throughput and size columns stay blank.
    const bool counted = cell.kind != Kind::release && cell.kind != Kind::parseRelease;
    // Bytes / 1000 / ms is MB/s: 2,000,000 bytes in 4 ms give 2000 / 4 = 500.0.
    std::cout << "| " << cell.library << " | " << cell.operation << (cell.cold ? ", cold" : "")
              << " | " << fixed(cell.medianMs, 3) << " | "
              << (counted ? fixed(static_cast<double>(cell.bytes) / 1e3 / cell.medianMs, 1) : "")
              << " | " << (counted ? std::to_string(cell.bytes) : "") << " |\n";
  }
  // Absent when `--only` names another library; the last column then reads "n/a".
  std::optional<std::size_t> ours = report.heap(names::grove);
  std::cout << "\n| DOM memory | heap bytes in use | ratio to input | grove / this |\n"
            << "|---|---:|---:|---:|\n";
  for (const auto& [library, bytes] : report.heapBytes)
    std::cout << "| " << library << " | " << bytes << " | " << fraction(bytes, report.inputBytes)
              << " | " << (ours ? fraction(*ours, bytes) : "n/a") << " |\n";
  std::cout << "\n";
}

// Each grove cell of a kind as a ratio to each peer cell of that kind; the floor counts as a
// peer of the writers.
void printRatios(const Report& report, Kind kind) {
  std::vector<const Cell*> ours, peers;
  for (const Cell& cell : report.cells) {
    bool sameKind = cell.kind == kind || (kind == Kind::write && cell.kind == Kind::floor);
    // Warm cells alone enter these tables. The floor has its own library name, so it lands among
    // the peers.
    if (sameKind && !cell.cold) (cell.library == names::grove ? ours : peers).push_back(&cell);
  }
  // With one side missing, as under `--only`, there is nothing to compare and the table is left
  // out.
  if (ours.empty() || peers.empty()) return;
  std::cout << "| " << report.name << ": grove / peer, time |";
  for (const Cell* cell : ours) std::cout << " " << cell->operation << " |";
  std::cout << "\n|---|";
  for (std::size_t i = 0; i < ours.size(); ++i) std::cout << "---:|";
  std::cout << "\n";
  for (const Cell* peer : peers) {
    std::cout << "| " << peer->library << ", " << peer->operation << " |";
    // Divides the two medians, whereas the target table takes the median of per-round ratios, so
    // the two tables may differ a little for the same pair.
    for (const Cell* cell : ours)
      std::cout << " " << fixed(cell->medianMs / peer->medianMs, 2) << " |";
    std::cout << "\n";
  }
  std::cout << "\n";
}

// The performance targets, one row each; a limit of 0 means "report the figure".
struct Target {
  const char* figure;
  const std::string* groveOperation;  // null for the memory row
  const std::string* peerLibrary;
  const std::string* peerOperation;
  std::map<std::string, double> limits;  // by document name
};

// The keys are the stems of the three default files. A document of another name finds no limit and
// its figure is reported without a verdict.
std::map<std::string, double> onEach(double limit) {
  return {{"canada", limit}, {"citm_catalog", limit}, {"twitter", limit}};
}

// The rows point at the strings in `names`, which live as long as the program. The peer may be
// grove itself, as in the row of shortest numbers against 17 digits. Row order is the order in the
// tables and in the chart.
const std::vector<Target>& targets() {
  static const std::vector<Target> rows = {
      {"parse, defaults, vs RapidJSON full precision", &names::parseDefaults, &names::rapidjson,
       &names::rapidFull, onEach(1.15)},
      {"parse and release, vs RapidJSON full precision", &names::parseRelease, &names::rapidjson,
       &names::parseRelease, onEach(1.5)},
      {"release of a tree, vs nlohmann/json", &names::release, &names::nlohmann, &names::release,
       onEach(1.0)},
      {"write, empty indentation, vs RapidJSON `Writer`", &names::writeCompact, &names::rapidjson,
       &names::rapidWriter, onEach(1.0)},
      {"write, empty indentation with emitUTF8, vs RapidJSON `Writer`", &names::writeCompactUtf8,
       &names::rapidjson, &names::rapidWriter, onEach(1.0)},
      {"write, peer form (emitUTF8, shortest), vs RapidJSON `Writer`", &names::writePeerForm,
       &names::rapidjson, &names::rapidWriter, onEach(0.9)},
      {"write, peer form (emitUTF8, shortest), vs Boost.JSON `serialize`", &names::writePeerForm,
       &names::boostjson, &names::serialize, onEach(1.0)},
      {"write, empty indentation, shortest numbers vs 17 digits",
       &names::writeCompactShortest,
       &names::grove,
       &names::writeCompact,
       {{"canada", 1.0}, {"citm_catalog", 0.0}, {"twitter", 0.0}}},
      {"DOM memory, vs nlohmann/json",
       nullptr,
       &names::nlohmann,
       nullptr,
       {{"canada", 0.0}, {"citm_catalog", 1.15}, {"twitter", 0.85}}},
      {"check (no tree), defaults, vs the tree parse", &names::checkDefaults, &names::grove,
       &names::parseDefaults, onEach(0.4)},
      {"events, do-nothing handler, vs RapidJSON SAX full precision", &names::eventsNothing,
       &names::rapidjson, &names::rapidSaxFull, onEach(1.0)},
      {"parse, defaults, vs nlohmann/json", &names::parseDefaults, &names::nlohmann, &names::parse,
       onEach(0.5)},
  };
  return rows;
}

// A ratio: the median of the per-round ratios, with their 10th and 90th percentiles.
struct Spread {
  double median;
  double low;
  double high;
};

// Yields nothing when either side was not measured, which the table shows as "n/a" and the chart
// as a bar without a value. `cold` picks the cells and has no effect on the memory row.
std::optional<Spread> ratio(const Report& report, const Target& target, bool cold = false) {
  if (!target.groveOperation) {
    std::optional<std::size_t> ours = report.heap(names::grove);
    std::optional<std::size_t> peer = report.heap(*target.peerLibrary);
    if (!ours || !peer || *peer == 0) return std::nullopt;
    double value = static_cast<double>(*ours) / static_cast<double>(*peer);
    // Memory is measured once per library, so there is no spread to give and the three figures are
    // equal.
    return Spread{value, value, value};
  }
  const Cell* ours = report.find(names::grove, *target.groveOperation, cold);
  const Cell* peer = report.find(*target.peerLibrary, *target.peerOperation, cold);
  // Dividing round by round needs equally many samples on both sides, and `median` and `quantile`
  // need at least one.
  if (!ours || !peer || ours->samples.empty() || ours->samples.size() != peer->samples.size())
    return std::nullopt;
  std::vector<double> ratios;
  // Both times come from the same round, so a slowdown that covers the round largely cancels out:
  // 2 and 6 ms against 1 and 3 ms give 2.0 both times.
  for (std::size_t round = 0; round < ours->samples.size(); ++round)
    ratios.push_back(ours->samples[round] / peer->samples[round]);
  return Spread{median(ratios), quantile(ratios, 0.1), quantile(ratios, 0.9)};
}

// A limit of 0 and a document without an entry come out alike: no limit. The canada column of the
// memory row is such a case.
std::optional<double> limit(const Report& report, const Target& target) {
  auto found = target.limits.find(report.name);
  if (found == target.limits.end() || found->second == 0) return std::nullopt;
  return found->second;
}

std::string targetCell(const Report& report, const Target& target, bool cold) {
  std::optional<Spread> value = ratio(report, target, cold);
  if (!value) return "n/a";
  std::optional<double> most = limit(report, target);
  std::string text = fixed(value->median, 2);
  // The bracketed range is printed for timed rows alone; the memory row has no rounds behind it.
  if (target.groveOperation)
    text += " [" + fixed(value->low, 2) + "–" + fixed(value->high, 2) + "]";
  if (!most) return text + " (report)";
  // The verdict uses the unrounded median, so 1.004 against a limit of 1 prints as 1.00 and still
  // counts as missed. Meeting the limit exactly passes.
  return text + (value->median <= *most ? " (≤ " : " (**missed** ≤ ") + fixed(*most, 2) + ")";
}

// Run once for warm and once for cold cells. The memory row shows the same figures in both tables.
void printTargets(const std::vector<Report>& reports, bool cold) {
  std::cout << (cold ? "## Targets, cold caches (each case run right after a sweep of the caches)"
                     : "## Targets (ratio grove / peer, lower is better)")
            << "\n\nEach ratio is the median of the per-round ratios, [10th–90th percentile].\n\n"
            << "| figure |";
  for (const Report& report : reports) std::cout << " " << report.name << " |";
  std::cout << "\n|---|";
  for (std::size_t i = 0; i < reports.size(); ++i) std::cout << "---|";
  std::cout << "\n";
  for (const Target& target : targets()) {
    std::cout << "| " << target.figure << " |";
    for (const Report& report : reports)
      std::cout << " " << targetCell(report, target, cold) << " |";
    std::cout << "\n";
  }
  std::cout << "\n";
}

// The target table as a chart: one group per target, one bar per document.
bool writeTargetChart(const std::string& path, const std::vector<Report>& reports,
                      const std::string& date) {
  BarChart chart;
  chart.title = "grove against its peers: the performance targets";
  chart.axisLabel = "grove / peer, ratio of times or of DOM bytes (lower is better)";
  chart.subtitles = {"grove_bench, " + date + ", on a shared machine: quote the ratios",
                     "dashed line: as fast or as small as the peer"};
  // One series per report, in the order in which each group below adds its bars; the two must
  // match for a bar to belong to its document.
  for (const Report& report : reports) chart.series.push_back(report.name + ".json");
  for (const Target& target : targets()) {
    BarGroup group{target.figure, {}};
    for (const Report& report : reports) {
      // Leaves `cold` at its default, so the chart shows the warm ratios.
      std::optional<Spread> value = ratio(report, target);
      // A missing ratio still adds a bar without a value; skipping it would shift later documents
      // into the wrong series.
      group.bars.push_back(
          {value ? std::optional<double>(value->median) : std::nullopt, limit(report, target)});
    }
    chart.groups.push_back(group);
  }
  std::ofstream out(path);
  writeSvg(out, chart);
  // The stream's state covers a file that could not be opened as well as a write that had failed
  // by then.
  return static_cast<bool>(out);
}

std::string timingNote(const Options& options) {
  return "each time is the median of " + std::to_string(options.reps) +
         " interleaved repetitions after " + std::to_string(options.warmup) +
         " warm-up rounds; MB/s counts 10^6 bytes read (parse) or written";
}

// Returns the exit status: 1 when no document can be read, a case throws or the chart cannot be
// written. `--scale` is tested first and wins over `--edit`.
int run(int argc, char** argv) {
  Options options = parseOptions(argc, argv);
  if (options.scale) return runScale(options.scaling, argc, argv);
  // Caps the repetitions: the default 25 becomes 9, while `--reps 5` stays 5.
  if (options.edit) return runEdit(options.scaling.maxMegabytes, std::min(options.reps, 9));
  // Must not change while measuring goes on: cases hold references to the documents in this
  // vector, and growing it could move them.
  std::vector<Document> documents = loadDocuments(options.paths);
  if (documents.empty()) {
    std::cerr << "no readable document; pass the data directory or the files\n";
    return 1;
  }
  // Taken before the measuring, for the chart; the header reads the clock again when it is
  // printed, so the two times can differ.
  std::string started = utcNow();
  // Probed on both sides of the measuring, so the header can show a machine that was busy at
  // either end.
  const double probeBefore = cacheProbeNs();
  std::vector<Report> reports;
  try {
    for (const Document& doc : documents) {
      std::cerr << "measuring " << doc.name << " ...\n";
      reports.push_back(measure(doc, options));
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  const double probeAfter = cacheProbeNs();
  printHeader(std::cout, "grove benchmark",
              {timingNote(options),
               "cache probe (one load of a pointer chase over 4 MB): " + fixed(probeBefore, 1) +
                   " ns before the run, " + fixed(probeAfter, 1) +
                   " ns after; higher than this machine's quiet figure means a crowded run"},
              argc, argv);
  printTargets(reports, false);
  printTargets(reports, true);
  // By now the target tables are out; a chart that cannot be written still ends the run before the
  // per-document tables.
  if (!options.svg.empty() && !writeTargetChart(options.svg, reports, started)) {
    std::cerr << "cannot write " << options.svg << "\n";
    return 1;
  }
  for (const Report& report : reports) {
    printMedians(report);
    printRatios(report, Kind::parse);
    printRatios(report, Kind::write);
    printRatios(report, Kind::release);
    printRatios(report, Kind::parseRelease);
  }
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) { return bench::run(argc, argv); }
