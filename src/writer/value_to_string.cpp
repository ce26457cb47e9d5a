// The public number and boolean texts, over the number text that the writers also use.
#include <grove/writer.h>

#include "value/number_text.h"

namespace Json {

String valueToString(LargestInt value) { return detail::formatInt(value); }

String valueToString(LargestUInt value) { return detail::formatUInt(value); }

String valueToString(Int value) { return detail::formatInt(value); }

String valueToString(UInt value) { return detail::formatUInt(value); }

String valueToString(double value, unsigned int precision, PrecisionType precisionType) {
  return detail::formatDouble(value, false, precision, precisionType);
}

String valueToString(bool value) { return value ? "true" : "false"; }

}  // namespace Json
