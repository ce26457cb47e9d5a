// Shared pieces of the benchmark: documents, timed cases, memory probes and the adapters' entry
// points.
#ifndef GROVE_BENCH_BENCH_H
#define GROVE_BENCH_BENCH_H

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace bench {

/// One input file, read whole.
struct Document {
  std::string name;  ///< file name without directory and extension, e.g. "canada"
  std::string text;
};

/// What a timed run leaves behind (a parsed tree); the harness releases it outside the timing.
using Keep = std::shared_ptr<void>;

enum class Kind { parse, write, floor, release, parseRelease };

/// One timed cell: `run` does the work once and returns the bytes it read (parse) or wrote.
/// `setup`, when set, runs before the timing and hands `run` what it returns (a tree to
/// release).
struct Case {
  std::string library;
  std::string operation;
  Kind kind;
  std::function<std::size_t(Keep&)> run;
  std::function<Keep()> setup = nullptr;
};

/// Builds one tree for the memory figure; the tree lives as long as the returned handle.
struct MemoryProbe {
  std::string library;
  std::function<Keep()> build;
};

/// Everything measured on one document.
struct Suite {
  std::vector<Case> cases;
  std::vector<MemoryProbe> probes;
};

/// Names shared by the adapters and the target table, so the two cannot drift apart.
namespace names {
inline const std::string grove = "grove";
inline const std::string nlohmann = "nlohmann/json";
inline const std::string rapidjson = "RapidJSON";
inline const std::string boostjson = "Boost.JSON";
inline const std::string simdjson = "simdjson";
inline const std::string floor = "floor";

inline const std::string parseDefaults = "parse, CharReaderBuilder defaults";
inline const std::string parseStrict = "parse, strictMode";
inline const std::string parseLegacy = "parse, legacy Reader";
inline const std::string checkDefaults = "check, EventReader defaults";
inline const std::string eventsNothing = "events, EventReader defaults, do-nothing handler";
inline const std::string writeDefaults = "write, writeString default settings";
inline const std::string writeCompact = "write, writeString empty indentation";
inline const std::string writeCompactUtf8 = "write, writeString empty indentation, emitUTF8";
inline const std::string writeCompactShortest = "write, writeString empty indentation, shortest";
inline const std::string writeFast = "write, FastWriter";
inline const std::string writePeerForm = "write, writeString empty indentation, emitUTF8, shortest";

inline const std::string parse = "parse";
inline const std::string rapidDefault = "parse, default flags";
inline const std::string rapidFull = "parse, kParseFullPrecisionFlag";
inline const std::string rapidSaxFull = "SAX Reader, kParseFullPrecisionFlag, do-nothing handler";
inline const std::string simdDom = "parse, DOM";
inline const std::string dump = "write, dump()";
inline const std::string dumpTab = "write, dump(1, '\\t')";
inline const std::string rapidWriter = "write, Writer";
inline const std::string rapidPretty = "write, PrettyWriter (tab)";
inline const std::string serialize = "write, serialize";
inline const std::string toChars = "format doubles, to_chars general 17";
inline const std::string release = "release of a parsed tree";
inline const std::string parseRelease = "parse and release, one document after another";
}  // namespace names

/// Reads a document into a tree that the returned handle keeps.
using Parse = std::function<Keep(const std::string& text)>;

/// One library in the scaling run. `makeParser` makes a parser with its own reader, reused from
/// one document to the next; `deep` says the documents are one deep nesting, so the reader's depth
/// limit is raised or avoided. `write` writes a tree without whitespace and returns the length
/// written; `writesDeep` is false when the library's writer cannot take the deep nesting (it
/// recurses once per level).
struct ScaleSubject {
  std::string library;
  std::function<Parse(bool deep)> makeParser;
  std::function<std::size_t(const Keep& tree)> write;
  bool writesDeep;
};

/// Throws std::runtime_error naming the library, so a failed parse never passes for a fast one.
[[noreturn]] void fail(const std::string& library, const std::string& what);

/// Heap bytes in use (glibc `mallinfo2`): small chunks plus mmap-ed large ones.
std::size_t heapInUse();

/// The median; `samples` must not be empty.
double median(std::vector<double> samples);

/// `value` with `digits` digits after the point.
std::string fixed(double value, int digits);

/// The current time as the reports give it, e.g. "2026-12-21 03:38 UTC".
std::string utcNow();

/// The report's opening lines: its title, then date, machine, compiler and command as list items,
/// then `notes` (how the figures were taken) and the peers not found at configure time.
void printHeader(std::ostream& out, const std::string& title, const std::vector<std::string>& notes,
                 int argc, char** argv);

/// Adds `library`'s release case (a tree made by `parse` before the timing, released in it) and
/// its parse-and-release case, both timed around the release of the tree.
void addReleaseCases(Suite& suite, const std::string& library, std::function<Keep()> parse);

/// Latency of one load in a pointer chase over 4 MB, in nanoseconds: on an idle machine the
/// latency of the last-level cache; higher when other work crowds it.
double cacheProbeNs();

/// Writes over a buffer larger than the last-level cache, so that what follows finds the caches
/// holding none of its data.
void sweepCaches();

/// The value at fraction `at` (0 to 1) of the sorted `samples`, which must not be empty.
double quantile(std::vector<double> samples, double at);

/// Each adds its library's cases and probes for one document; the document outlives the suite.
void addGroveCases(const Document& doc, Suite& suite);
void addFloorCases(const Document& doc, Suite& suite);
#ifdef GROVE_BENCH_HAVE_NLOHMANN
void addNlohmannCases(const Document& doc, Suite& suite);
#endif
#ifdef GROVE_BENCH_HAVE_RAPIDJSON
void addRapidjsonCases(const Document& doc, Suite& suite);
#endif
#ifdef GROVE_BENCH_HAVE_BOOSTJSON
void addBoostjsonCases(const Document& doc, Suite& suite);
#endif
#ifdef GROVE_BENCH_HAVE_SIMDJSON
void addSimdjsonCases(const Document& doc, Suite& suite);
#endif

/// Each library's part in the scaling run.
ScaleSubject groveScaleSubject();
#ifdef GROVE_BENCH_HAVE_NLOHMANN
ScaleSubject nlohmannScaleSubject();
#endif
#ifdef GROVE_BENCH_HAVE_RAPIDJSON
ScaleSubject rapidjsonScaleSubject();
#endif

}  // namespace bench

#endif  // GROVE_BENCH_BENCH_H
