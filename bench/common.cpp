// Pieces every run of the benchmark shares: failures, heap figures, medians and the report's
// opening lines.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "bench.h"

namespace bench {
namespace {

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
  return info.uordblks + info.hblkhd;
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  std::size_t mid = samples.size() / 2;
  return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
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
