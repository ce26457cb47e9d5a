// A grouped horizontal bar chart written as a standalone SVG file.
#ifndef GROVE_BENCH_SVG_CHART_H
#define GROVE_BENCH_SVG_CHART_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

/// One bar: its value (none: not measured) and the limit it should stay at or under (none: the
/// figure is only reported).
struct Bar {
  std::optional<double> value;
  std::optional<double> limit;
};

/// A titled row of bars, one per series.
struct BarGroup {
  std::string label;
  std::vector<Bar> bars;
};

struct BarChart {
  std::string title;
  std::vector<std::string> subtitles;  ///< lines under the title
  std::vector<std::string> series;     ///< one colour each, named in the legend
  std::string axisLabel;               ///< under the value axis
  std::vector<BarGroup> groups;
  double reference = 1.0;  ///< a dashed line across the plot, e.g. parity with the peer
};

/// Writes `chart` as SVG: each group's label above its bars, each bar with its value, a mark at
/// its limit and, when it passes the limit, the value in red.
void writeSvg(std::ostream& out, const BarChart& chart);

}  // namespace bench

#endif  // GROVE_BENCH_SVG_CHART_H
