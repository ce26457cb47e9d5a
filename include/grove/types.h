// Shared types of grove: version, export macro, integer types, kinds and the exception classes.
#ifndef GROVE_TYPES_H
#define GROVE_TYPES_H

#include <cstdint>
#include <exception>
#include <string>

/// \file
/// The version macros and the export macro; the shared types of the namespace Json.

///@{
/// The version of these headers: major, minor and patch numbers, and the three as text.
#define GROVE_VERSION_MAJOR 0
#define GROVE_VERSION_MINOR 1
#define GROVE_VERSION_PATCH 0
#define GROVE_VERSION_STRING "0.1.0"
///@}

/// Marks a declaration as part of the exported interface of libgrove.so; everything else is hidden.
#define GROVE_API __attribute__((visibility("default")))

/// Everything grove declares: values, readers, writers and their errors.
namespace Json {

using Int = int;                  ///< signed 32-bit integer
using UInt = unsigned int;        ///< unsigned 32-bit integer
using Int64 = std::int64_t;       ///< signed 64-bit integer
using UInt64 = std::uint64_t;     ///< unsigned 64-bit integer
using LargestInt = Int64;         ///< the widest signed integer a value holds
using LargestUInt = UInt64;       ///< the widest unsigned integer a value holds
using ArrayIndex = unsigned int;  ///< index of an array element
using String = std::string;       ///< byte string; may hold NUL bytes

/// The kinds of value, in the order used when values of different kinds are compared.
enum ValueType {
  nullValue = 0,
  intValue,
  uintValue,
  doubleValue,
  stringValue,
  boolValue,
  arrayValue,
  objectValue
};

/// Where a comment stands relative to its value.
enum CommentPlacement {
  commentBefore = 0,       ///< comment lines that precede the value
  commentAfterOnSameLine,  ///< a comment on the value's own line, after it
  commentAfter,            ///< comment lines that follow the value
  commentPlacementCount
};

/// How the precision of a double's text counts digits.
enum PrecisionType {
  significantDigits = 0,  ///< significant digits ("%.*g")
  decimalPlaces           ///< digits after the decimal point ("%.*f")
};

/// Base of every exception the library throws; `what()` is the exact message.
class GROVE_API Exception : public std::exception {
 public:
  /// An exception whose message is `msg`.
  explicit Exception(String msg);
  ~Exception() noexcept override;
  /// The message, exactly as given.
  const char* what() const noexcept override;

 protected:
  /// The message.
  String msg_;
};

/// A failure the caller cannot rule out by checking arguments: out of memory for a
/// string copy, reader limits, invalid writer settings, a failed stream input.
class GROVE_API RuntimeError : public Exception {
 public:
  /// A runtime error whose message is `msg`.
  explicit RuntimeError(const String& msg);
};

/// A broken precondition of a value operation, or a failed internal consistency check.
class GROVE_API LogicError : public Exception {
 public:
  /// A logic error whose message is `msg`.
  explicit LogicError(const String& msg);
};

/// Throws a `RuntimeError` holding a copy of `msg`.
[[noreturn]] GROVE_API void throwRuntimeError(const String& msg);
/// Throws a `LogicError` holding a copy of `msg`.
[[noreturn]] GROVE_API void throwLogicError(const String& msg);

}  // namespace Json

#endif  // GROVE_TYPES_H
