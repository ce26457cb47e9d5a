// Pieces every run of the benchmark shares: failures, heap figures, medians and the report's
// opening lines.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <numeric>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "bench.h"

namespace bench {
namespace {

// Turns raw samples into figures, builds the release cases from a parse function, and reads or
// disturbs the machine's state: heap, caches, clock and processor name. The functions stand mostly
// alone; the report header draws on the clock and on the first "model name" entry the system
// lists. The one state kept between calls is the buffer that the cache sweep allocates on first
// use.
std::string cpuModel() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown";
}

}  // namespace

void fail(const std::string& library, const std::string& what) {
  throw std::runtime_error(library + " failed: " + what);
}

std::size_t heapInUse() {
  struct mallinfo2 info = mallinfo2();
  // glibc serves large requests by mmap, outside its arenas, so without `hblkhd` a tree with big
  // arrays would look too small.
  return info.uordblks + info.hblkhd;
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  std::size_t mid = samples.size() / 2;
  // An even count averages the two middle values: 1, 2, 4, 9 gives mid 2 and (2 + 4) / 2 = 3.
  return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

double quantile(std::vector<double> samples, double at) {
  std::sort(samples.begin(), samples.end());
  // Interpolates between neighbours: 25 samples at 0.1 give place 2.4, so the result is 0.6 of
  // samples[2] plus 0.4 of samples[3].
  double place = at * static_cast<double>(samples.size() - 1);
  std::size_t below = static_cast<std::size_t>(place);
  // At fraction 1, or with a single sample, there is no upper neighbour to read.
  if (below + 1 >= samples.size()) return samples.back();
  double weight = place - static_cast<double>(below);
  return samples[below] * (1 - weight) + samples[below + 1] * weight;
}

void addReleaseCases(Suite& suite, const std::string& library, std::function<Keep()> parse) {
  // `parse` becomes the case's setup, so the reset alone is timed. It must return a handle nobody
  // else holds, or the reset would free nothing.
  suite.cases.push_back({library, names::release, Kind::release,
                         [](Keep& tree) {
                           tree.reset();
                           return std::size_t{0};
                         },
                         parse});
  suite.cases.push_back({library, names::parseRelease, Kind::parseRelease, [parse](Keep&) {
                           Keep tree = parse();
                           tree.reset();
                           return std::size_t{0};
                         }});
}

double cacheProbeNs() {
  // One pointer per 64-byte line, linked in a random cycle, so that no prefetcher guesses the
  // next load.
  constexpr std::size_t kLines = (std::size_t{4} << 20) / 64;
  struct alignas(64) Line {
    const Line* next;
  };
  std::vector<Line> lines(kLines);
  std::vector<std::size_t> order(kLines);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::shuffle(order.begin() + 1, order.end(), std::mt19937(4));
  // Linking the shuffled order and wrapping at its end gives one cycle through all 65536 lines,
  // whatever the shuffle; separate shorter cycles could fit a smaller cache.
  for (std::size_t i = 0; i < kLines; ++i) lines[order[i]].next = &lines[order[(i + 1) % kLines]];
  const Line* at = &lines[0];
  for (std::size_t i = 0; i < kLines; ++i) at = at->next;  // warm the lines and the TLB
  // The fastest of three passes: the first may still find the core at a low clock.
  constexpr std::size_t kSteps = std::size_t{2} << 20;
  double fastest = 0;
  for (int pass = 0; pass < 3; ++pass) {
    auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < kSteps; ++i) at = at->next;
    auto stop = std::chrono::steady_clock::now();
    double ns = std::chrono::duration<double, std::nano>(stop - start).count() / kSteps;
    if (pass == 0 || ns < fastest) fastest = ns;
  }
  if (at == nullptr) std::abort();  // keeps the chase
  return fastest;
}

void sweepCaches() {
  long llc = sysconf(_SC_LEVEL3_CACHE_SIZE);
  // The size is settled at the first call. When the system reports no L3 size the 64 MB minimum
  // holds; a 96 MB cache gives 192 MB.
  static std::vector<unsigned char> buffer(std::max<std::size_t>(
      std::size_t{64} << 20, llc > 0 ? 2 * static_cast<std::size_t>(llc) : 0));
  // One write per 64-byte line is enough to bring that line in and push others out.
  for (std::size_t i = 0; i < buffer.size(); i += 64) ++buffer[i];
}

std::string fixed(double value, int digits) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(digits) << value;
  return text.str();
}

std::string utcNow() {
  std::time_t now = std::time(nullptr);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  return date;
}

void printHeader(std::ostream& out, const std::string& title, const std::vector<std::string>& notes,
                 int argc, char** argv) {
  std::string command;
  for (int i = 0; i < argc; ++i) command += (i ? " " : "") + std::string(argv[i]);
  out << "# " << title << "\n\n"
      << "- date: " << utcNow() << "\n"
      << "- machine: " << sysconf(_SC_NPROCESSORS_ONLN) << " CPUs (nproc), " << cpuModel() << "\n"
      << "- compiler: " << __VERSION__ << ", build type " << GROVE_BENCH_BUILD_TYPE << "\n"
      << "- command: `" << command << "`\n";
  for (const std::string& note : notes) out << "- " << note << "\n";
  if (*GROVE_BENCH_MISSING)
    out << "- not measured (not found at configure time): " << GROVE_BENCH_MISSING << "\n";
  out << "\n";
}

}  // namespace bench
