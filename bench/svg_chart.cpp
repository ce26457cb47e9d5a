// The bar chart as SVG: a fixed layout sized by the number of groups and series.
#include "svg_chart.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

namespace bench {
namespace {

// Turns a BarChart into one SVG document, written to the stream in a single pass. writeSvg works
// out the axis end and the heights first, because the root element states the picture's size
// before anything is drawn. It then draws through one Canvas, which holds the stream and the axis
// end and turns values into x positions. SVG paints in document order, so the background, grid and
// reference line go out before the bars that cover them.
constexpr double kWidth = 900;
constexpr double kPlotLeft = 130;  // room for the series names
constexpr double kPlotWidth = 600;
constexpr double kBarHeight = 16;
constexpr double kBarGap = 3;
constexpr double kGroupLabel = 22;  // the group's label line above its bars
constexpr double kGroupGap = 14;
constexpr double kLineHeight = 18;

// The colours repeat after six series. Legend and bars index the table in the same way, so a
// series has one colour in both.
const char* const kColours[] = {"#4e79a7", "#f28e2b", "#59a14f", "#b07aa1", "#76b7b2", "#edc948"};

// Bytes without a case of their own pass through unchanged, so UTF-8 such as the ≤ in the bar
// labels survives.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '`':
        break;  // Markdown code marks, meaningless in a picture
      default:
        out += c;
    }
  }
  return out;
}

std::string number(double value, int digits) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(digits) << value;
  return text.str();
}

// The axis ends at the next half above every value, limit and the reference line.
double axisEnd(const BarChart& chart) {
  double top = chart.reference;
  for (const BarGroup& group : chart.groups)
    for (const Bar& bar : group.bars)
      top = std::max({top, bar.value.value_or(0), bar.limit.value_or(0)});
  // The small addition moves a top that already sits on a half to the next one: 1.0 gives
  // ceil(2.001) / 2 = 1.5. A top of zero still gives 0.5, which keeps the division in Canvas::x
  // defined.
  return std::ceil(top * 2 + 0.001) / 2;
}

class Canvas {
 public:
  // The stream is held by reference and must outlive the canvas.
  Canvas(std::ostream& out, double end) : out_(out), end_(end) {}

  // Zero falls on the plot's left edge and end_ on its right. With an end of 1.5, the value 1.0
  // lies at 130 + 600 / 1.5 = 530.
  double x(double value) const { return kPlotLeft + kPlotWidth * value / end_; }

  // Only the content is escaped. The attributes are written as they come, so callers pass
  // complete, quoted SVG attributes.
  void text(double left, double baseline, const std::string& content,
            const std::string& attributes = "") {
    out_ << "<text x=\"" << number(left, 1) << "\" y=\"" << number(baseline, 1) << "\" "
         << attributes << ">" << escaped(content) << "</text>\n";
  }

  void line(double x1, double y1, double x2, double y2, const std::string& attributes) {
    out_ << "<line x1=\"" << number(x1, 1) << "\" y1=\"" << number(y1, 1) << "\" x2=\""
         << number(x2, 1) << "\" y2=\"" << number(y2, 1) << "\" " << attributes << "/>\n";
  }

  void rect(double left, double top, double width, double height, const std::string& fill) {
    out_ << "<rect x=\"" << number(left, 1) << "\" y=\"" << number(top, 1) << "\" width=\""
         << number(width, 1) << "\" height=\"" << number(height, 1) << "\" fill=\"" << fill
         << "\"/>\n";
  }

 private:
  std::ostream& out_;
  double end_;
};

void drawBar(Canvas& canvas, const Bar& bar, const std::string& series, const char* colour,
             double top) {
  double middle = top + kBarHeight / 2;
  canvas.text(kPlotLeft - 6, middle + 4, series, "text-anchor=\"end\"");
  // Leaving here also skips the limit mark, and the code below can dereference the value.
  if (!bar.value) {
    canvas.text(kPlotLeft + 4, middle + 4, "not measured", "fill=\"#777\"");
    return;
  }
  canvas.rect(kPlotLeft, top, canvas.x(*bar.value) - kPlotLeft, kBarHeight, colour);
  bool missed = bar.limit && *bar.value > *bar.limit;
  // A value just past its limit gets a third digit, so that it does not read as the limit.
  bool hidden = missed && std::stod(number(*bar.value, 2)) <= *bar.limit;
  // With a limit of 1.00, a value of 1.003 would round to 1.00, so it is written as 1.003.
  std::string label = number(*bar.value, hidden ? 3 : 2);
  if (bar.limit) {
    double at = canvas.x(*bar.limit);
    canvas.line(at, top - 2, at, top + kBarHeight + 2, "stroke=\"#000\" stroke-width=\"3\"");
    label += (missed ? " (missed: target ≤ " : " (target ≤ ") + number(*bar.limit, 2) + ")";
  } else {
    label += " (no target)";
  }
  // The label starts to the right of both the bar's end and the limit mark, whichever reaches
  // further.
  double after = std::max(canvas.x(*bar.value), bar.limit ? canvas.x(*bar.limit) : 0) + 6;
  // A white halo keeps the label legible where it crosses the grid and the reference line.
  std::string halo = "paint-order=\"stroke\" stroke=\"#fff\" stroke-width=\"3\"";
  canvas.text(after, middle + 4, label,
              halo + (missed ? " fill=\"#c00\" font-weight=\"bold\"" : ""));
}

}  // namespace

void writeSvg(std::ostream& out, const BarChart& chart) {
  double end = axisEnd(chart);
  // The added line is the legend. Two subtitles give 34 + 18 * 3 = 88, with the legend's baseline
  // at 76.
  double headerHeight = 34 + kLineHeight * (chart.subtitles.size() + 1);
  // Sized by the chart's series, not by a group's own bars, so groups are evenly spaced. Two
  // series take 22 + 2 * 19 + 14 = 74.
  double groupHeight = kGroupLabel + chart.series.size() * (kBarHeight + kBarGap) + kGroupGap;
  double plotTop = headerHeight;
  double plotBottom = plotTop + chart.groups.size() * groupHeight;
  double height = plotBottom + 48;

  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
      << number(height, 0) << "\" viewBox=\"0 0 " << kWidth << " " << number(height, 0)
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  Canvas canvas(out, end);
  canvas.text(12, 22, chart.title, "font-size=\"16\" font-weight=\"bold\"");
  double y = 22;
  for (const std::string& line : chart.subtitles)
    canvas.text(12, y += kLineHeight, line, "fill=\"#444\"");

  // Legend: one swatch per series, then the target mark.
  double legendX = 12;
  y += kLineHeight;
  for (std::size_t i = 0; i < chart.series.size(); ++i) {
    canvas.rect(legendX, y - 10, 12, 12, kColours[i % std::size(kColours)]);
    canvas.text(legendX + 16, y, chart.series[i]);
    // The text width is estimated at 7 units per byte, since nothing here measures the font: a
    // five-letter name advances by 63.
    legendX += 28 + 7.0 * chart.series[i].size();
  }
  canvas.line(legendX + 6, y - 12, legendX + 6, y + 3, "stroke=\"#000\" stroke-width=\"3\"");
  canvas.text(legendX + 14, y, "target");

  // The axis end is a multiple of a half, so the last tick falls on the plot's right edge.
  for (double tick = 0; tick <= end + 1e-9; tick += 0.5) {
    canvas.line(canvas.x(tick), plotTop, canvas.x(tick), plotBottom, "stroke=\"#ddd\"");
    canvas.text(canvas.x(tick), plotBottom + 16, number(tick, 1), "text-anchor=\"middle\"");
  }
  canvas.text(canvas.x(end / 2), plotBottom + 34, chart.axisLabel, "text-anchor=\"middle\"");
  canvas.line(canvas.x(chart.reference), plotTop, canvas.x(chart.reference), plotBottom,
              "stroke=\"#888\" stroke-dasharray=\"5,4\"");

  double top = plotTop;
  for (const BarGroup& group : chart.groups) {
    canvas.text(12, top + 15, group.label, "font-weight=\"bold\"");
    double barTop = top + kGroupLabel;
    // A group with fewer bars than series leaves blank rows; bars beyond the series have no name
    // and are not drawn.
    for (std::size_t i = 0; i < chart.series.size() && i < group.bars.size(); ++i) {
      drawBar(canvas, group.bars[i], chart.series[i], kColours[i % std::size(kColours)], barTop);
      barTop += kBarHeight + kBarGap;
    }
    top += groupHeight;
  }
  out << "</svg>\n";
}

}  // namespace bench
