// The scaling run: generated documents of growing size, time per MB and DOM bytes per input byte.
#ifndef GROVE_BENCH_SCALE_H
#define GROVE_BENCH_SCALE_H

#include <cstddef>
#include <string>

namespace bench {

struct ScaleOptions {
  std::size_t maxMegabytes = 100;  ///< the largest document size run (of 1, 10, 100, 1000)
  double maxGigabytes = 12;        ///< a size whose estimated footprint passes this is skipped
  std::string only;                ///< one library alone, when not empty
};

/// Runs every shape at every size up to the maximum, and the deep nestings, printing a Markdown
/// report to standard output and progress to standard error. Returns the exit status.
int runScale(const ScaleOptions& options, int argc, char** argv);

}  // namespace bench

#endif  // GROVE_BENCH_SCALE_H
