// Generated documents for the scaling run: the same text for the same arguments on any machine.
#ifndef GROVE_BENCH_SCALE_DOCUMENTS_H
#define GROVE_BENCH_SCALE_DOCUMENTS_H

#include <cstddef>
#include <string>

namespace bench {

enum class Shape {
  numbers,  ///< one array of numbers: doubles, integers, exponents
  members,  ///< one object with many distinct keys, in no order, holding small scalars
  strings,  ///< one array of long strings (kilobytes to a megabyte) with escapes and UTF-8
};

/// What the report calls the shape, e.g. "number array".
const char* shapeName(Shape shape);

/// A compact document of `shape` about `bytes` long (at most one element more or less).
std::string generateDocument(Shape shape, std::size_t bytes);

/// `depth` arrays nested in one another: "[[[...]]]".
std::string nestedArrays(std::size_t depth);

}  // namespace bench

#endif  // GROVE_BENCH_SCALE_DOCUMENTS_H
