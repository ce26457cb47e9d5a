// The number-format floor: every double of a document formatted with 17 significant digits, nothing
// else.
#include <charconv>
#include <system_error>
#include <vector>

#include "bench.h"

namespace bench {
namespace {

bool isNumberStart(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool isNumberByte(char c) {
  return isNumberStart(c) || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The numbers outside strings that have a fraction or an exponent: the ones a reader keeps as
// doubles.
std::vector<double> doublesOf(const std::string& text) {
  std::vector<double> doubles;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    if (*p == '"') {
      for (++p; p < end && *p != '"'; ++p)
        if (*p == '\\') ++p;
      ++p;
    } else if (isNumberStart(*p)) {
      const char* start = p;
      bool fractional = false;
      for (; p < end && isNumberByte(*p); ++p) fractional |= *p == '.' || *p == 'e' || *p == 'E';
      double value = 0;
      if (fractional && std::from_chars(start, p, value).ec == std::errc())
        doubles.push_back(value);
    } else {
      ++p;
    }
  }
  return doubles;
}

}  // namespace

// Only canada.json is made of doubles; elsewhere the figure would time a handful of numbers.
void addFloorCases(const Document& doc, Suite& suite) {
  if (doc.name != "canada") return;
  auto doubles = std::make_shared<const std::vector<double>>(doublesOf(doc.text));
  std::string operation = names::toChars + " (" + std::to_string(doubles->size()) + " doubles)";
  suite.cases.push_back(
      {names::floor, operation, Kind::floor, [doubles](Keep&) {
         char buffer[32];
         std::size_t written = 0;
         for (double value : *doubles)
           written += static_cast<std::size_t>(
               std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17)
                   .ptr -
               buffer);
         return written;
       }});
}

}  // namespace bench
