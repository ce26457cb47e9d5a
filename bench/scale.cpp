// The scaling run: each shape at 1, 10, 100 and 1000 MB and nestings up to a million deep, so that
// a reader sees whether time per MB and DOM bytes per input byte stay flat as documents grow.
#include "scale.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "bench.h"
#include "scale_documents.h"

namespace bench {
namespace {

constexpr double kMegabyte = 1e6;
constexpr std::size_t kSizes[] = {1, 10, 100, 1000};  // MB
constexpr std::size_t kDepths[] = {10000, 100000, 1000000};
constexpr Shape kShapes[] = {Shape::numbers, Shape::members, Shape::strings};
// The resident peak per input byte assumed for a shape's first size, before one is measured: a
// tree of up to 16 bytes per input byte, the document, the written text and its staging copy.
constexpr double kFirstPeakRatio = 20;
// Room for a peak above the one the size before gives in proportion.
constexpr double kPeakMargin = 1.1;

struct Row {
  std::string library;
  int reps;
  double parseMs;
  double fastestParseMs;  // the least disturbed by the other processes of a shared machine
  std::size_t treeBytes;
  std::optional<double> writeMs;
  std::size_t written;
};

// One table: the rows of each size (none for a size skipped, whose label says why), the length
// of each size's document and the process's resident peak while it was measured (0: skipped).
struct Table {
  std::string title;
  std::string sizeHeading;
  std::vector<std::pair<std::string, std::vector<Row>>> sizes;  // label, rows
  std::vector<std::size_t> inputBytes;
  std::vector<std::size_t> peakBytes;
};

std::vector<ScaleSubject> subjects(const std::string& only) {
  std::vector<ScaleSubject> all = {groveScaleSubject()};
#ifdef GROVE_BENCH_HAVE_NLOHMANN
  all.push_back(nlohmannScaleSubject());
#endif
#ifdef GROVE_BENCH_HAVE_RAPIDJSON
  all.push_back(rapidjsonScaleSubject());
#endif
  std::vector<ScaleSubject> chosen;
  for (ScaleSubject& subject : all)
    if (only.empty() || subject.library == only) chosen.push_back(std::move(subject));
  return chosen;
}

int repsFor(std::size_t bytes) {
  if (bytes <= 2 * kMegabyte) return 25;
  return bytes <= 20 * kMegabyte ? 9 : 3;
}

double milliseconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

// Trees are built and released in threads that end before the next one starts: grove's node pool
// keeps each thread's freed blocks for the thread's next tree, and their slabs in use with them,
// so a tree built beside blocks an earlier one left would grow partly into memory the heap figure
// does not see. A thread's cache goes back when the thread ends.
// Afterwards the allocator hands the freed pages back to the kernel: it would keep most of a
// freed tree of gigabytes mapped (a block still in use above them pins them), and the next
// tree's resident peak would count them again.
template <class Work>
void inThreadOfItsOwn(Work work) {
  std::thread(work).join();
  malloc_trim(0);
}

// The tree's heap bytes come from a parse of its own, by a reader released before the count, so
// the reader's buffers are not taken for the tree's.
std::size_t treeBytes(const ScaleSubject& subject, const std::string& text, bool deep) {
  std::size_t bytes = 0;
  inThreadOfItsOwn([&] {
    std::size_t before = heapInUse();
    Keep tree = subject.makeParser(deep)(text);
    std::size_t after = heapInUse();
    bytes = after > before ? after - before : 0;
  });
  return bytes;
}

// The timed repetitions share one thread and one reader, which keep their caches and buffers from
// one repetition to the next, as a long-lived reader would.
Row measure(const ScaleSubject& subject, const std::string& text, bool deep) {
  using Clock = std::chrono::steady_clock;
  Row row{
      subject.library, repsFor(text.size()), 0, 0, treeBytes(subject, text, deep), std::nullopt, 0};
  std::vector<double> parses, writes;
  inThreadOfItsOwn([&] {
    Parse parse = subject.makeParser(deep);
    for (int rep = 0; rep < row.reps; ++rep) {
      Clock::time_point start = Clock::now();
      Keep tree = parse(text);
      parses.push_back(milliseconds(Clock::now() - start));
      if (deep && !subject.writesDeep) continue;
      start = Clock::now();
      row.written = subject.write(tree);
      writes.push_back(milliseconds(Clock::now() - start));
    }
  });
  row.parseMs = median(parses);
  row.fastestParseMs = *std::min_element(parses.begin(), parses.end());
  if (!writes.empty()) row.writeMs = median(writes);
  return row;
}

std::vector<Row> measureAll(const std::vector<ScaleSubject>& all, const std::string& text,
                            bool deep) {
  std::vector<Row> rows;
  for (const ScaleSubject& subject : all) rows.push_back(measure(subject, text, deep));
  return rows;
}

double perMegabyte(double ms, std::size_t bytes) {
  return ms / (static_cast<double>(bytes) / kMegabyte);
}

double treeRatio(const Row& row, std::size_t bytes) {
  return static_cast<double>(row.treeBytes) / static_cast<double>(bytes);
}

// A figure in kB from one of the kernel's "Name: value kB" files, in bytes; 0 if absent.
double kernelFigure(const char* path, const std::string& field) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, field.size(), field) == 0)
      return std::strtod(line.c_str() + field.size(), nullptr) * 1024;
  return 0;
}

// 80% of what the kernel says is available: other processes share the machine.
double availableBytes() { return 0.8 * kernelFigure("/proc/meminfo", "MemAvailable:"); }

// The process's resident peak since the last reset. Should the reset be refused, the peak counts
// from the start, which is still an upper bound.
std::size_t residentPeak() {
  return static_cast<std::size_t>(kernelFigure("/proc/self/status", "VmHWM:"));
}

void resetResidentPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::string memoryText(double bytes) {
  return bytes < 1e9 ? fixed(bytes / 1e6, 0) + " MB" : fixed(bytes / 1e9, 1) + " GB";
}

void printTable(const Table& table) {
  std::cout << "## " << table.title << "\n\n| " << table.sizeHeading
            << " | bytes | library | reps | parse ms | parse ms per MB | fastest parse ms per MB | "
               "DOM bytes | DOM bytes per input byte | write ms per MB written |\n"
            << "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|\n";
  for (std::size_t i = 0; i < table.sizes.size(); ++i) {
    const auto& [label, rows] = table.sizes[i];
    std::size_t bytes = table.inputBytes[i];
    if (rows.empty()) {
      std::cout << "| " << label << " | | | | | | | | | |\n";
      continue;
    }
    for (const Row& row : rows)
      std::cout << "| " << label << " | " << bytes << " | " << row.library << " | " << row.reps
                << " | " << fixed(row.parseMs, 2) << " | "
                << fixed(perMegabyte(row.parseMs, bytes), 2) << " | "
                << fixed(perMegabyte(row.fastestParseMs, bytes), 2) << " | " << row.treeBytes
                << " | " << fixed(treeRatio(row, bytes), 2) << " | "
                << (row.writeMs ? fixed(perMegabyte(*row.writeMs, row.written), 2) : "n/a")
                << " |\n";
  }
  std::cout << "\n";
}

double drift(double small, std::size_t smallBytes, double large, std::size_t largeBytes) {
  return perMegabyte(large, largeBytes) / perMegabyte(small, smallBytes);
}

// The resident peak of the process while each size was measured.
void printPeaks(const Table& table) {
  const char* separator = " ";
  std::cout << "- resident peak of the process:";
  for (std::size_t i = 0; i < table.sizes.size(); ++i) {
    if (!table.peakBytes[i]) continue;
    std::cout << separator << memoryText(static_cast<double>(table.peakBytes[i])) << " ("
              << table.sizes[i].first << ")";
    separator = ", ";
  }
  std::cout << "\n";
}

// How far the largest size measured drifts from the smallest, per library: the flatness at a
// glance.
void printDrift(const Table& table) {
  std::vector<std::size_t> measured;
  for (std::size_t i = 0; i < table.sizes.size(); ++i)
    if (!table.sizes[i].second.empty()) measured.push_back(i);
  if (measured.size() < 2) return;
  std::size_t first = measured.front(), last = measured.back();
  std::size_t smallBytes = table.inputBytes[first], largeBytes = table.inputBytes[last];
  for (std::size_t s = 0; s < table.sizes[first].second.size(); ++s) {
    const Row& small = table.sizes[first].second[s];
    const Row& large = table.sizes[last].second[s];
    std::cout << "- " << small.library << ", " << table.sizes[first].first << " → "
              << table.sizes[last].first << ": parse ms per MB ×"
              << fixed(drift(small.parseMs, smallBytes, large.parseMs, largeBytes), 2)
              << " (fastest ×"
              << fixed(drift(small.fastestParseMs, smallBytes, large.fastestParseMs, largeBytes), 2)
              << "), DOM bytes per input byte ×"
              << fixed(treeRatio(large, largeBytes) / treeRatio(small, smallBytes), 2);
    if (small.writeMs && large.writeMs)
      std::cout << ", write ms per MB ×"
                << fixed(drift(*small.writeMs, small.written, *large.writeMs, large.written), 2);
    std::cout << "\n";
  }
}

// Measures one document and notes the resident peak it took.
void addSize(Table& table, const std::string& label, const std::string& text,
             const std::vector<ScaleSubject>& all, bool deep) {
  table.sizes.push_back({label, measureAll(all, text, deep)});
  table.inputBytes.push_back(text.size());
  table.peakBytes.push_back(residentPeak());
}

// Each size's footprint is estimated from the resident peak of the size before, in proportion.
Table shapeTable(Shape shape, const ScaleOptions& options, const std::vector<ScaleSubject>& all) {
  Table table{shapeName(shape), "size", {}, {}, {}};
  double peakRatio = kFirstPeakRatio;
  bool skipping = false;
  for (std::size_t megabytes : kSizes) {
    if (megabytes > options.maxMegabytes) break;
    std::string label = std::to_string(megabytes) + " MB";
    auto bytes = static_cast<std::size_t>(megabytes * kMegabyte);
    double allowed = std::min(options.maxGigabytes * 1e9, availableBytes());
    double estimate = kPeakMargin * static_cast<double>(bytes) * peakRatio;
    if (skipping || estimate > allowed) {
      table.sizes.push_back({label + ": skipped, about " + memoryText(estimate) + " estimated, " +
                                 memoryText(allowed) + " allowed",
                             {}});
      table.inputBytes.push_back(bytes);
      table.peakBytes.push_back(0);
      skipping = true;
      continue;
    }
    std::cerr << shapeName(shape) << ", " << label << " ...\n";
    resetResidentPeak();
    std::string text = generateDocument(shape, bytes);
    addSize(table, label, text, all, false);
    peakRatio = static_cast<double>(table.peakBytes.back()) / static_cast<double>(bytes);
  }
  return table;
}

Table nestingTable(const std::vector<ScaleSubject>& all) {
  Table table{"nested arrays", "depth", {}, {}, {}};
  for (std::size_t depth : kDepths) {
    std::cerr << "nesting, " << depth << " deep ...\n";
    resetResidentPeak();
    addSize(table, std::to_string(depth), nestedArrays(depth), all, true);
  }
  return table;
}

void printPreamble(const ScaleOptions& options, int argc, char** argv) {
  std::vector<std::string> notes = {
      "each time is the median of 25 repetitions up to 2 MB, 9 up to 20 MB and 3 above, each a "
      "parse and a write of its tree; MB counts 10^6 bytes read (parse) or written; DOM bytes are "
      "heap bytes in use (mallinfo2) after a parse minus before",
      "documents generated in memory from a fixed seed, without whitespace, sizes up to " +
          std::to_string(options.maxMegabytes) +
          " MB (`--max-mb`); a size is skipped when its estimated footprint (the resident peak of "
          "the size before, in proportion, plus 10%) passes the lesser of " +
          fixed(options.maxGigabytes, 1) + " GB (`--max-gb`) and 80% of the memory available then",
      "grove: `CharReaderBuilder` defaults (\"stackLimit\" 2000000 for the nesting), `writeString` "
      "with \"indentation\" empty"};
#ifdef GROVE_BENCH_HAVE_RAPIDJSON
  notes.push_back(
      "RapidJSON, as a reference: `kParseFullPrecisionFlag` (with `kParseIterativeFlag` for the "
      "nesting), `Writer`; its writer recurses once per level, so it does not write the nesting");
#endif
#ifdef GROVE_BENCH_HAVE_NLOHMANN
  notes.push_back(
      "nlohmann/json, as a reference for the object with many keys (its objects are ordered maps "
      "too): `parse`, `dump()`; its `dump` recurses once per level, so it does not write the "
      "nesting");
#endif
  printHeader(std::cout, "grove scaling run", notes, argc, argv);
}

}  // namespace

int runScale(const ScaleOptions& options, int argc, char** argv) {
  std::vector<ScaleSubject> all = subjects(options.only);
  if (all.empty()) {
    std::cerr << "no library named " << options.only << " in the scaling run\n";
    return 2;
  }
  printPreamble(options, argc, argv);
  try {
    for (Shape shape : kShapes) {
      Table table = shapeTable(shape, options, all);
      printTable(table);
      printDrift(table);
      printPeaks(table);
      std::cout << "\n";
    }
    Table nesting = nestingTable(all);
    printTable(nesting);
    printDrift(nesting);
    printPeaks(nesting);
    std::cout << "\n";
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace bench
