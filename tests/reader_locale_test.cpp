// Number reading does not depend on the process locale, C or C++.
#include <grove/reader.h>

#include "reader_support.h"
#include "test_support.h"

#include <clocale>
#include <locale>
#include <sstream>
#include <string>

namespace {

// A C++ numeric facet whose decimal point is a comma.
struct CommaDecimalPoint : std::numpunct<char> {
  // Only the decimal point is overridden; digit grouping keeps the base class default, so a
  // difference in results can come from the point alone.
  char do_decimal_point() const override { return ','; }
};

// Every parse result that involves number text, as one string.
std::string parseNumbers() {
  // The texts mix valid and broken numbers. "[1,5]" is two elements, but a reader that took the
  // comma as decimal point would see one number. 1e400 and -1e-400 lie outside the range of a
  // double.
  const char* texts[] = {"[1.5, -2.25e3, 0.1, 1., -.5, +5, 1E+2, 1e400, -1e-400, 3]",
                         "{1.5: 1, 2: 2}", "[1e]", "[1,5]", "[1e+]"};
  std::string results;
  for (const char* text : texts) {
    const grove_test::Parsed parsed = grove_test::parseWith(text, {{"allowNumericKeys", true}});
    results += grove_test::describe(parsed.root) + "|" + parsed.errors + "\n";
  }
  return results;
}

TEST(ReaderLocale, ACommaDecimalPointInTheGlobalCppLocaleChangesNothing) {
  const std::string classic = parseNumbers();
  // The locale owns the facet created with new and frees it, so nothing here deletes it.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimalPoint));
  // A stream takes the global locale when it is constructed, so the probe must come after the
  // switch. It stops at the '.' of "1.5" and yields 1.
  std::istringstream probe("1.5");
  double read = 0;
  probe >> read;
  const std::string underComma = parseNumbers();
  std::locale::global(previous);
  EXPECT_EQ(read, 1.0) << "the facet should change how a default stream reads numbers";
  EXPECT_EQ(underComma, classic);
}

TEST(ReaderLocale, ACommaDecimalPointInTheCLocaleChangesNothing) {
  const std::string classic = parseNumbers();
  // The name is copied because a later setlocale call may overwrite the returned buffer.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8",  "fr_FR.UTF-8", "fr_FR.utf8",
                              "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8",
                              "pt_BR.UTF-8", "de_DE",       "fr_FR"};
  const char* found = nullptr;
  for (const char* name : candidates) {
    if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
      found = name;
      break;
    }
  }
  if (found == nullptr) {
    // A candidate may have been accepted and then passed over for its decimal point, so the C
    // locale can already differ here.
    std::setlocale(LC_ALL, previous.c_str());
    GTEST_SKIP() << "no locale with a comma decimal point is installed";
  }
  const std::string underCLocale = parseNumbers();
  // Making a named C++ locale global also sets the C locale, so the C locale is restored last,
  // below.
  const std::locale cppPrevious = std::locale::global(std::locale(found));
  const std::string underBoth = parseNumbers();
  std::locale::global(cppPrevious);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(underCLocale, classic) << found;
  EXPECT_EQ(underBoth, classic) << found;
}

}  // namespace
