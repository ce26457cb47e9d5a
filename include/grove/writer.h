// Writers: a Value tree into JSON text, and the scalar text they share.
//
// Memory: each thread that writes documents keeps one staging buffer from one document to the
// next, so that a document is built without regrowing a fresh string each time; the result is
// then one exact copy. The buffer keeps at most 8 MiB, is given back once the thread's
// documents become much smaller than it, and is freed when the thread ends.
#ifndef GROVE_WRITER_H
#define GROVE_WRITER_H

#include <grove/value.h>

#include <iosfwd>

namespace Json {

///@{
/// Decimal text of an integer; never a '+' and never a leading zero.
GROVE_API String valueToString(Int value);
GROVE_API String valueToString(UInt value);
GROVE_API String valueToString(LargestInt value);
GROVE_API String valueToString(LargestUInt value);
///@}
/// Text of a double: "%.*g" (`significantDigits`) or "%.*f" (`decimalPlaces`, trailing zeros
/// trimmed), or with `shortestDigits` the fewest digits that read back as the same double, in the
/// fixed or the exponent form, whichever is shorter (fixed on a tie; as std::to_chars writes
/// it), `precision` then ignored: 0.1 gives "0.1", 1e21 "1e+21", 100000.0 "1e+05". ".0" is
/// added to a text with neither a point nor an exponent ("1" becomes "1.0"). The same under
/// every locale. NaN gives "null" and the infinities "1e+9999" and "-1e+9999".
GROVE_API String valueToString(double value, unsigned int precision = 17,
                               PrecisionType precisionType = significantDigits);
/// "true" or "false".
GROVE_API String valueToString(bool value);
/// The NUL-terminated text (not null) as a quoted, escaped JSON string; bytes of 0x80 and above
/// are decoded as UTF-8 and written as `\u` escapes. A malformed sequence becomes `\ufffd`; a
/// byte that does not continue a sequence ends it and is then written as what it is. The three
/// bytes of a low surrogate (ED B0 80 to ED BF BF, what a lone `\udc00` escape reads as) are
/// written as its escape, as every writer writes them, with or without "emitUTF8".
GROVE_API String valueToQuotedString(const char* value);

/// Comment policy of the configurable writer.
struct CommentStyle {
  /// The policies.
  enum Enum {
    None = 0,  ///< comments are not written; arrays follow the one-line rule
    Some,      ///< comments are written; arrays follow the one-line rule
    All        ///< comments are written; every non-empty array has one element per line
  };
};

/// Writes a value tree as JSON text to an output stream. Made by a `StreamWriter::Factory`;
/// the caller owns it and deletes it through this base.
class GROVE_API StreamWriter {
 public:
  StreamWriter();
  virtual ~StreamWriter();

  /// Writes the whole document for `root` to `*stream` (which must be usable) and returns 0.
  /// Stream errors are not tested. Exceptions of the value operations propagate, leaving a
  /// partial document in the stream.
  virtual int write(const Value& root, std::ostream* stream) = 0;

  /// Makes stream writers.
  class GROVE_API Factory {
   public:
    virtual ~Factory();
    /// A new writer, owned by the caller.
    virtual StreamWriter* newStreamWriter() const = 0;
  };

 protected:
  /// The stream of the write in progress; null when no write is in progress.
  std::ostream* outStream;
};

/// The text that a writer of `factory` writes for `root`. Lets the factory's errors through
/// (for `StreamWriterBuilder`: the `RuntimeError`s and conversion `LogicError`s of
/// `newStreamWriter`); the writer is deleted in every case.
GROVE_API String writeString(const StreamWriter::Factory& factory, const Value& root);

/// The configurable writer factory. Its settings are the members of `settings`, by key; the
/// table @ref writer_settings "Writer settings" (also in the README) lists every key with its
/// default and what it does.
///
/// @snippet build_document.cpp write
///
/// An empty "indentation" writes one line, and the colon loses its spaces (unless
/// "enableYAMLCompatibility" asks for ": "); yet a line comment ends its line, and a comment
/// never follows other text on its line. "precisionType" "shortest" writes each double as the
/// shortest text that reads back as the same double, as `valueToString` with `shortestDigits`
/// writes it; "precision" is then ignored.
class GROVE_API StreamWriterBuilder : public StreamWriter::Factory {
 public:
  /// The settings by key; filled with the defaults by the constructor.
  Value settings;

  StreamWriterBuilder();
  ~StreamWriterBuilder() override;

  /// A new writer configured from the current settings (unknown keys are ignored).
  /// @throws RuntimeError "commentStyle must be 'All' or 'None'" or "precisionType must be
  /// 'significant' or 'decimal'" for other texts (the comment style is tested first; the
  /// message names only these two, though "shortest" is accepted too).
  /// @throws LogicError the conversions', for settings of a kind they reject.
  /// The builder is unchanged either way.
  StreamWriter* newStreamWriter() const override;

  /// Whether every settings key is one of the known ones. With `invalid` null, returns
  /// false at the first unknown key; otherwise copies each unknown member into `*invalid` and
  /// returns whether `*invalid` is empty. Throws the subscript's `LogicError` when `*invalid`
  /// is neither null nor an object.
  bool validate(Value* invalid) const;

  /// The setting `key`, created as null when absent.
  Value& operator[](const String& key);

  /// Assigns the defaults to `target`, leaving its other members alone; a null value
  /// becomes an object.
  static void setDefaults(Value* target);
};

/// Writes `root` to `out` with the default settings of `StreamWriterBuilder` and returns `out`.
GROVE_API std::ostream& operator<<(std::ostream& out, const Value& root);

/// The older interface of writers that return their text as a string.
class GROVE_API Writer {
 public:
  virtual ~Writer();
  /// The whole text for `root`.
  virtual String write(const Value& root) = 0;
};

/// One line of compact JSON text followed by a line feed; comments are never written.
class GROVE_API FastWriter : public Writer {
 public:
  FastWriter();
  ~FastWriter() override;

  /// Writes ": " instead of ":" after each member key from now on.
  void enableYAMLCompatibility();
  /// Writes null values as nothing from now on.
  void dropNullPlaceholders();
  /// Leaves out the final line feed from now on.
  void omitEndingLineFeed();

  /// The compact text of `root`. Exceptions of the value operations propagate.
  String write(const Value& root) override;

 private:
  bool yamlCompatible_;
  bool nullsDropped_;
  bool endingLineFeedOmitted_;
};

/// Indented JSON text with three spaces per level, " : " after keys, short arrays of scalars
/// on one line, comments written, and a line feed at the end. Nested containers open on their
/// key's line. Keys are written up to their first NUL byte.
class GROVE_API StyledWriter : public Writer {
 public:
  StyledWriter();
  ~StyledWriter() override;

  /// The indented text of `root`. Exceptions of the value operations propagate.
  String write(const Value& root) override;
};

/// Writes indented JSON text to a stream: the layout of the configurable writer with the given
/// indentation, comments written, short arrays as "[ 1, 2 ]", " : " after keys and a line feed
/// at the end; every key, element and closing bracket starts a new line even when the
/// indentation is empty. Keys are written up to their first NUL byte.
class GROVE_API StyledStreamWriter {
 public:
  /// `indentation` is one level of indentation.
  explicit StyledStreamWriter(String indentation = "\t");

  /// Writes the whole document for `root` to `out`. Stream errors are not tested; exceptions
  /// of the value operations propagate, leaving a partial document in the stream.
  void write(std::ostream& out, const Value& root);

 private:
  String indentation_;
};

}  // namespace Json

#endif  // GROVE_WRITER_H
