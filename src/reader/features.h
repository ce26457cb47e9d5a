// What a reader engine accepts: the feature record and the dialect rules of the two readers.
#ifndef GROVE_SRC_READER_FEATURES_H
#define GROVE_SRC_READER_FEATURES_H

#include <grove/types.h>

namespace Json {

namespace detail {

/// The decoded settings of one reader.
struct OurFeatures {
  bool allowComments_;
  bool allowTrailingCommas_;
  bool strictRoot_;
  bool allowDroppedNullPlaceholders_;
  bool allowNumericKeys_;
  bool allowSingleQuotes_;
  bool failIfExtra_;
  bool rejectDupKeys_;
  bool allowSpecialFloats_;
  bool skipBom_;
  UInt stackLimit_;
  /// Numbers and strings held to RFC 8259; a NUL byte is no end of the document; comments pass
  /// only where `allowComments_` lets them.
  bool strictRfc8259_;

  /// Every flag off and a nesting limit of 0: the record both readers start from.
  static OurFeatures none() { return OurFeatures{}; }
};

/// How a comment on the line of the last completed value is placed; under either rule a block
/// comment holding a line break (CR, LF or CR LF) goes before the next value.
enum class SameLineRule {
  firstComment,  // only the first such comment
  lastComment    // every such comment, the later replacing the earlier
};

/// The rules in which the configurable and the legacy reader differ beyond their features.
struct Dialect {
  /// Whether '+' may start a number and a sign followed by 'I' is scanned as an infinity.
  bool signedSpecials;
  SameLineRule sameLineRule;
  /// The largest non-negative integer stored as `intValue`; larger ones are `uintValue`.
  LargestUInt largestIntValue;
};

inline constexpr Dialect kConfigurableDialect{true, SameLineRule::firstComment,
                                              9223372036854775807u};
inline constexpr Dialect kLegacyDialect{false, SameLineRule::lastComment, 2147483647u};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_FEATURES_H
