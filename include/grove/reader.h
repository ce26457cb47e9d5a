// Readers: JSON text into a Value tree.
#ifndef GROVE_READER_H
#define GROVE_READER_H

#include <grove/value.h>

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <vector>

namespace Json {

namespace detail {
struct EventState;
struct LegacyState;
struct SequenceState;
}  // namespace detail

/// One error of a parse as a record: the same error, position and message that the formatted
/// error list shows as a block of text.
struct ReaderError {
  /// The kind of error.
  ReaderErrorCode code;
  /// The message exactly as the formatted list shows it.
  String message;
  /// Where the error is reported ("* Line l, Column c"): the start of the token it is about.
  TextPosition start;
  /// The byte offset just past that token (the end of the document for "strictRoot").
  std::ptrdiff_t offsetLimit;
  /// Whether the error names an exact byte (the string escape errors and those of
  /// "strictRfc8259"), shown as "See Line l, Column c for detail.".
  bool hasDetail;
  /// That exact byte when `hasDetail`; otherwise offset -1, line and column 0.
  TextPosition detail;
};

/// Parses a byte range into a `Value`. Made by a `CharReader::Factory`, owned by the caller and
/// deleted through this base; one thread uses it at a time.
class GROVE_API CharReader {
 public:
  virtual ~CharReader();

  /// Parses the bytes [beginDoc, endDoc) into `*root`, filling it in place (on failure it keeps
  /// what was built up to the error). When `errs` is not null its content is replaced by the
  /// formatted error list: one block per error, "* Line l, Column c", then the message
  /// indented by two spaces; the empty string on success. Returns true when no syntax error
  /// was found. Throws `RuntimeError` "Exceeded stackLimit in readValue()." when the nesting
  /// limit is passed and "keylength >= 2^30" for a longer member name; `*errs` is then
  /// untouched. The builder's readers throw these as `ParseLimitError`, which tells where. Only
  /// a value passes the nesting limit: where a value one level too deep is expected but none
  /// stands (the text ends after the innermost `[`, or a bad token is there), the syntax error
  /// is recorded as at any depth.
  virtual bool parse(const char* beginDoc, const char* endDoc, Value* root, String* errs) = 0;

  /// Parses as `parse` does; when `errors` is not null its content is replaced by one record
  /// per error, in the order of the formatted list (empty on success). Offsets count from
  /// `beginDoc`, or from the byte after a skipped byte-order mark. The limits throw
  /// `ParseLimitError`, which tells where they were passed; `*errors` is then untouched.
  /// Readers made by the builder give every record its code and position. This default, for
  /// readers implemented elsewhere, calls `parse` and reports a failure as one record of code
  /// `ReaderErrorCode::unstructured` whose message is the whole error text, with unknown
  /// positions (offsets -1, line and column 0).
  virtual bool parseStructured(const char* beginDoc, const char* endDoc, Value* root,
                               std::vector<ReaderError>* errors);

  /// Makes `CharReader`s.
  class GROVE_API Factory {
   public:
    virtual ~Factory();
    /// A new reader, owned by the caller.
    virtual CharReader* newCharReader() const = 0;
  };
};

/// The factory of configurable readers. Its settings are the members of `settings_`, by key;
/// the table @ref reader_settings "Reader settings" (also in the README) lists every key with
/// what `setDefaults`, `strictMode` and `rfc8259Mode` write and what it enables.
///
/// @snippet edit_config.cpp read
///
/// A syntax error is reported with its line and column, not thrown:
///
/// @snippet syntax_error.cpp errors
///
/// "strictRfc8259" (false when absent; neither `setDefaults` nor `strictMode` writes it)
/// rejects what RFC 8259 forbids in numbers and strings, each at the offending byte (the "See"
/// line of the error): a leading '+' ("Leading plus sign in number"), a '-' or nothing where
/// the integer digits belong ("Missing integer digits in number"), a leading zero ("Leading
/// zero in number"), a decimal point or exponent without digits ("Missing fraction digits in
/// number", "Missing exponent digits in number"), a raw byte below 0x20 in a string ("Control
/// character in string") and bytes in a string that are not well-formed UTF-8: stray
/// continuation bytes, cut-short sequences, overlong forms, surrogates, code points above
/// U+10FFFF ("Invalid UTF-8 in string"). Escapes stay as they are, so an escaped lone low
/// surrogate such as "\udc00" passes. A NUL byte then no longer ends the document, and when
/// "allowComments" is off no comment is passed over anywhere. Relaxations switched on beside
/// it (comments, single quotes, special floats ...) keep working.
class GROVE_API CharReaderBuilder : public CharReader::Factory {
 public:
  /// The settings; a missing key reads as null (false, or 0 for "stackLimit").
  Value settings_;

  /// A builder holding the defaults of `setDefaults`.
  CharReaderBuilder();
  ~CharReaderBuilder() override;

  /// A reader configured from a copy of the settings; later changes do not reach it.
  /// @throws LogicError the failing conversion's, when a flag is not convertible to bool or
  /// "stackLimit" to an unsigned 32-bit integer (for example "LargestInt out of UInt range");
  /// the builder is unchanged.
  CharReader* newCharReader() const override;

  /// Whether every key of the settings is one of the known ones. With `invalid` not
  /// null, each unknown member is copied into `*invalid` under its name, and the result is
  /// whether `*invalid` is empty afterwards.
  bool validate(Value* invalid) const;

  /// The setting `key`, created as null when missing.
  Value& operator[](const String& key);

  /// Writes the defaults (the default column of the README's table) into `*settings`, leaving
  /// other members alone: comments allowed and collected, trailing commas allowed, a
  /// byte-order mark skipped, a nesting limit of 1000, everything else off. Keys without a
  /// default, such as "strictRfc8259", are not written. A null `*settings` becomes an object.
  static void setDefaults(Value* settings);
  /// Writes the strict values (the strict column) into `*settings`, leaving other members and
  /// the keys without a strict value ("collectComments", "strictRfc8259") alone: strict root,
  /// extra text and duplicate keys rejected, a byte-order mark skipped, a nesting limit of
  /// 1000, every relaxation off.
  static void strictMode(Value* settings);
  /// Writes what `strictMode` writes, except that any root value is allowed ("strictRoot"
  /// false), and sets "strictRfc8259": a reader that rejects every text RFC 8259 forbids, and
  /// also repeated member names, which the RFC only advises against (set "rejectDupKeys" to
  /// false afterwards to allow them). Within its limits it accepts every RFC 8259 text: a
  /// nesting limit of 1000, and an escaped high surrogate needs an escaped low surrogate right
  /// after it (`"\ud83d\ude00"`), as in every mode. Leaves other members alone; a null
  /// `*settings` becomes an object.
  static void rfc8259Mode(Value* settings);
};

/// Reads the whole of `in` (its buffer up to the end, copied once) and parses it with a reader
/// from `factory`, as `CharReader::parse`. An empty or unreadable stream is the empty document.
/// The reader's `RuntimeError`s pass through.
GROVE_API bool parseFromStream(const CharReader::Factory& factory, std::istream& in, Value* root,
                               String* errs);
/// As above, but returns the errors as records (`CharReader::parseStructured`): empty exactly
/// when the text was accepted. The reader's `ParseLimitError`s pass through.
GROVE_API std::vector<ReaderError> parseFromStream(const CharReader::Factory& factory,
                                                   std::istream& in, Value* root);

/// Reads one document after another from one input, a byte range or a stream, with the
/// settings of a `CharReaderBuilder`: concatenated documents (separated by whitespace where
/// the syntax needs it) or JSON Lines (one document per line). Each `next` gives the next
/// document's value, its errors and its position; offsets, lines and columns count from the
/// start of the whole input (after a byte-order mark skipped under "skipBom"), so they stay
/// right however the input was buffered. From a stream only a bounded buffer is held: it starts
/// at `bufferSize` bytes and grows only as far as the largest document (or line) needs, at most
/// about twice that; whitespace between concatenated documents is dropped as it is passed. A
/// document whose text arrives in pieces is read again only once a piece may have ended it (a
/// closing bracket or quote, white space after a bare value) or its text has doubled, so a long
/// document from a pipe costs a few reads of it, not one a piece. One thread uses a
/// reader at a time. It can be moved but not copied; a moved-from reader may only
/// be assigned to or destroyed.
///
/// @snippet read_lines.cpp lines
///
/// @par Exceptions
/// Syntax errors are reported, not thrown. The constructors throw the `LogicError` of an
/// invalid setting; `next` throws `ParseLimitError` for a reader limit and passes a stream's
/// exception through, after which the reader is still usable as each case says.
class GROVE_API DocumentReader {
 public:
  /// How the documents of the input are told apart.
  enum class Format {
    /// Values one after the other, as in `[1] {"a":2} 3 4`. Whitespace and comments (where
    /// "allowComments" allows them) between documents are passed over; comments before a
    /// document go to its value as `commentBefore` when collected; "failIfExtra" does not
    /// apply, "strictRoot" applies to each document. After a syntax error, reading goes on
    /// where the reader's recovery stopped (past the closing bracket it skipped to), so the
    /// text it skipped is lost.
    concatenated,
    /// One document per line, lines ended by LF (a CR before it is whitespace). Each line is
    /// read as `CharReader::parse` reads a document of its own ("strictRoot" applies per line),
    /// except that text after the line's document is always an error ("Extra non-whitespace
    /// after JSON value."), as under "failIfExtra": comments (where allowed) may follow it.
    /// Lines of whitespace only are skipped. A document cannot span lines, so an error is
    /// confined to its line and reading resumes at the next. Lines and columns count LF alone
    /// as a line break: a CR LF is one, a CR elsewhere is a byte of its line.
    jsonLines
  };

  /// The stream buffer size a reader starts with.
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

  /// Reads the bytes [begin, end), which the caller keeps alive and unchanged while reading.
  /// Throws the `LogicError` of `CharReaderBuilder::newCharReader` for an invalid setting.
  DocumentReader(const CharReaderBuilder& builder, Format format, const char* begin,
                 const char* end);
  /// Reads what `in`'s buffer yields, `bufferSize` bytes at a time (at least 64); the caller
  /// keeps `in` alive while reading. Each refill asks the stream buffer for the rest of the
  /// buffer once (`sgetn`) and reads on with what it gave: a `std::filebuf` waits for a whole
  /// buffer or the end of the input, so a slow source (a pipe being written) yields its
  /// documents block by block; a stream buffer whose `sgetn` returns what is ready yields each
  /// document as soon as its text is in. When the stream buffer throws, the documents it gave whole
  /// before are still returned; then `next` throws that exception, and afterwards returns false. A
  /// document that more bytes could have changed is not returned: a line without its LF, or a
  /// document ending within a few bytes of the failure that is a number at its very end or was read
  /// with errors. A stream that cannot be read at all (its failbit or badbit set, as for a file
  /// that did not open, or no stream buffer) is not read: the first `next` throws `RuntimeError`
  /// "in Json::DocumentReader: the input stream is not readable (failbit or badbit set, or no
  /// stream buffer)" and the sequence ends. The stream's state flags are left alone. Throws as
  /// above.
  DocumentReader(const CharReaderBuilder& builder, Format format, std::istream& in,
                 std::size_t bufferSize = kDefaultBufferSize);
  ~DocumentReader();
  /// Takes over `other`'s input and position; `other` may then only be destroyed or assigned to.
  DocumentReader(DocumentReader&& other) noexcept;
  /// As the move constructor, releasing what this reader held.
  DocumentReader& operator=(DocumentReader&& other) noexcept;
  DocumentReader(const DocumentReader&) = delete;
  DocumentReader& operator=(const DocumentReader&) = delete;

  /// Reads the next document into `root`, which is first reset to null, and returns true; or
  /// returns false, leaving `root` alone, when only whitespace (and comments, where allowed)
  /// is left. A document with errors is still returned: `good()` and `errors()` tell, and
  /// `root` holds what was read up to the error, as `CharReader::parse` leaves it. Throws
  /// `ParseLimitError` for the nesting and member-name limits, located as from a byte range
  /// however the stream was buffered; after that, JSON Lines go on with the next line, while
  /// concatenated documents end (`next` returns false). Throws what the stream throws, as said
  /// for the stream constructor.
  bool next(Value& root);
  /// Whether the last document was read without error. Before the first document, and after a
  /// `next` that returned false or threw, there are no errors and the position is unknown
  /// (offset -1, line and column 0).
  bool good() const;
  /// The errors of the last document, as `CharReader::parseStructured` gives them but counted
  /// from the start of the input.
  const std::vector<ReaderError>& errors() const;
  /// Those errors as `CharReader::parse` formats them, with the lines of the whole input.
  String formattedErrors() const;
  /// Where the last document begins: the first byte of its first token. Its end is the
  /// value's `getOffsetLimit()`.
  const TextPosition& position() const;

 private:
  std::unique_ptr<detail::SequenceState> state_;
};

/// Receives the events of an `EventReader` parse, in the order of the text. Each operation
/// returns true to go on or false to stop the parse there; this base class goes on and keeps
/// nothing, so a handler overrides only what it needs. Offsets are input byte offsets, as the
/// tree's `getOffsetStart` and `getOffsetLimit` give them: `start` the first byte of a token,
/// `limit` one past its last. Texts passed as [begin, end) are valid only during the call.
///
/// The values are those the tree would hold: numbers as `intValue` (up to 2^63 - 1), then
/// `uintValue`, else double; strings and member names with their escapes decoded, a numeric
/// member name ("allowNumericKeys") as its number text; a dropped null placeholder as a null.
/// A repeated member name is reported each time (the tree keeps the last value). Comments are
/// reported only when the settings "collectComments" and "allowComments" are both set, as the
/// tree would store them (line ends made LF): a comment on the line where a value ended, right
/// after it, as `commentAfterOnSameLine` for that value, as soon as it is read; the comments
/// before a value (or a member name) gathered into one text, as `commentBefore` just before the
/// value's first event; those after the root as `commentAfter`, last.
class GROVE_API EventHandler {
 public:
  virtual ~EventHandler();
  /// A `{` at `start`.
  virtual bool startObject(std::ptrdiff_t start);
  /// The object's end: `limit` is just past its `}`.
  virtual bool endObject(std::ptrdiff_t limit);
  /// A `[` at `start`.
  virtual bool startArray(std::ptrdiff_t start);
  /// The array's end: `limit` is just past its `]`.
  virtual bool endArray(std::ptrdiff_t limit);
  /// The name of the next member, decoded; [start, limit) is its token.
  virtual bool memberName(const char* begin, const char* end, std::ptrdiff_t start,
                          std::ptrdiff_t limit);
  /// `null` (or a dropped placeholder, on the byte before its separator).
  virtual bool nullValue(std::ptrdiff_t start, std::ptrdiff_t limit);
  /// `true` or `false`.
  virtual bool boolValue(bool value, std::ptrdiff_t start, std::ptrdiff_t limit);
  /// An integer the tree holds as `intValue`.
  virtual bool intValue(LargestInt value, std::ptrdiff_t start, std::ptrdiff_t limit);
  /// An integer the tree holds as `uintValue`.
  virtual bool uintValue(LargestUInt value, std::ptrdiff_t start, std::ptrdiff_t limit);
  /// Any other number, and `NaN` and the infinities ("allowSpecialFloats").
  virtual bool doubleValue(double value, std::ptrdiff_t start, std::ptrdiff_t limit);
  /// A string, decoded.
  virtual bool stringValue(const char* begin, const char* end, std::ptrdiff_t start,
                           std::ptrdiff_t limit);
  /// A comment's text and where it belongs; [start, limit) is the range of the text it came
  /// from (from the first to the last of comments gathered into one).
  virtual bool comment(const char* begin, const char* end, CommentPlacement placement,
                       std::ptrdiff_t start, std::ptrdiff_t limit);
};

/// Reads a document as events instead of a tree, with the settings of a `CharReaderBuilder`:
/// the same engine, so the same text is accepted or rejected with the same error records
/// (codes, messages, positions) as `CharReader::parseStructured` gives, and the same limits
/// throw. Memory is the nesting stack and the current token, whatever the size of the text
/// (with "rejectDupKeys", also the names of each open object); from a stream, a window that
/// starts at `bufferSize` bytes and grows only as far as one token (or one member name and its
/// colon) needs. Once an error has been found no more events are delivered; the parse still
/// goes on as a tree parse would, to find the same errors. One thread uses a reader at a time;
/// it can be moved, not copied (a moved-from reader may only be assigned to or destroyed).
class GROVE_API EventReader {
 public:
  /// The stream buffer size a parse starts with.
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

  /// Takes a copy of the builder's settings. Throws the `LogicError` of
  /// `CharReaderBuilder::newCharReader` for an invalid setting.
  explicit EventReader(const CharReaderBuilder& builder);
  ~EventReader();
  /// Takes over `other`'s settings and last errors.
  EventReader(EventReader&& other) noexcept;
  /// As the move constructor, releasing what this reader held.
  EventReader& operator=(EventReader&& other) noexcept;
  EventReader(const EventReader&) = delete;
  EventReader& operator=(const EventReader&) = delete;

  /// Reads the bytes [begin, end) (a leading byte-order mark skipped under "skipBom") and tells
  /// `handler` what they hold. True when the text was accepted and the handler did not stop.
  /// Throws `ParseLimitError` for the nesting and member-name limits, as a tree parse does;
  /// `errors()` is then empty. What the handler throws passes through.
  bool parse(const char* begin, const char* end, EventHandler& handler);
  /// As above, for everything `in`'s buffer yields; the stream is read `bufferSize` bytes (at
  /// least 64) at a time. What the stream buffer throws passes through once the events of the
  /// text read before it have been delivered; a stream that cannot be read (failbit or badbit
  /// set) throws the `RuntimeError` that `DocumentReader` documents.
  bool parse(std::istream& in, EventHandler& handler, std::size_t bufferSize = kDefaultBufferSize);
  /// Checks the bytes [begin, end) without keeping anything: the verdict and errors of `parse`
  /// (and of a tree parse), faster, as no value is built or decoded beyond what a verdict needs.
  /// Throws as `parse`.
  bool check(const char* begin, const char* end);
  /// As above, for everything `in`'s buffer yields, as `parse` reads it.
  bool check(std::istream& in, std::size_t bufferSize = kDefaultBufferSize);

  /// Whether the handler stopped the last parse (which then returned false).
  bool stopped() const;
  /// The errors of the last parse or check, as `CharReader::parseStructured` gives them; empty
  /// when the text was accepted or the handler stopped before an error was found.
  const std::vector<ReaderError>& errors() const;
  /// Those errors as `CharReader::parse` formats them.
  String formattedErrors() const;

 private:
  std::unique_ptr<detail::EventState> state_;
};

/// Parses the whole of `in` into `root` with the default settings. Throws `RuntimeError` whose
/// message is the formatted error list when the text is not accepted.
GROVE_API std::istream& operator>>(std::istream& in, Value& root);

/// The switches of the legacy `Reader`.
class GROVE_API Features {
 public:
  /// The defaults, as a newly constructed record.
  static Features all();
  /// Only `strictRoot_` set.
  static Features strictMode();
  /// Comments allowed, everything else off.
  Features();

  /// Comments are passed over where a value is expected (also before the ']' that closes an
  /// array) and after the root; when false they are never collected.
  bool allowComments_{true};
  /// The root must be an array or an object.
  bool strictRoot_{false};
  /// A ',', ']' or '}' where a value is expected stands for a null value.
  bool allowDroppedNullPlaceholders_{false};
  /// A number may name an object member.
  bool allowNumericKeys_{false};
};

/// The older reader, with fixed behaviour: no trailing commas, single quotes, special floats,
/// leading '+' or byte-order mark; text after the root value is ignored; a nesting limit of
/// 1000. Errors can be read as text or records, and callers may add their own at values.
/// One thread uses a reader at a time. It can be moved but not copied; a moved-from reader may
/// only be assigned to or destroyed.
class GROVE_API Reader {
 public:
  using Char = char;             ///< a byte of the text
  using Location = const Char*;  ///< a position in the parsed text

  /// Token kinds in this reader's numbering.
  enum TokenType {
    tokenEndOfStream = 0,
    tokenObjectBegin,
    tokenObjectEnd,
    tokenArrayBegin,
    tokenArrayEnd,
    tokenString,
    tokenNumber,
    tokenTrue,
    tokenFalse,
    tokenNull,
    tokenArraySeparator,
    tokenMemberSeparator,
    tokenComment,
    tokenError
  };

  /// A token: its kind and the bytes [start, end) it spans.
  struct Token {
    TokenType type;  ///< the kind
    Location start;  ///< the first byte
    Location end;    ///< the position past the last byte
  };

  /// One recorded error: the token, the message and an optional exact position.
  struct ErrorInfo {
    Token token;     ///< where the error is
    String message;  ///< what is wrong
    Location extra;  ///< a second position for a "See" line, or null
  };

  /// An error as byte offsets from the start of the parsed text.
  struct StructuredError {
    ptrdiff_t offsetStart;  ///< the offset of the first byte
    ptrdiff_t offsetLimit;  ///< the offset past the last byte
    String message;         ///< what is wrong
  };

  /// A reader with the default `Features`.
  Reader();
  /// A reader with the given switches.
  explicit Reader(const Features& features);
  ~Reader();
  ///@{
  /// Takes over the state of `other`, its errors and document included; never throws.
  Reader(Reader&& other) noexcept;
  Reader& operator=(Reader&& other) noexcept;
  ///@}
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  /// Copies `document` into the reader and parses the copy into `root`, in place. Comments are
  /// stored on the values when `collectComments` is set and the features allow comments.
  /// Returns true when no error was recorded. Throws `ParseLimitError` (a `RuntimeError` that
  /// tells where) "Exceeded stackLimit in readValue()." beyond 1000 nesting levels and
  /// "keylength >= 2^30" for a longer name.
  bool parse(const String& document, Value& root, bool collectComments = true);
  /// As above on the caller's bytes [beginDoc, endDoc), without copying them: keep them alive
  /// while errors are read or pushed.
  bool parse(const char* beginDoc, const char* endDoc, Value& root, bool collectComments = true);
  /// As above on everything `is` yields (its buffer read to the end), copied into the reader.
  bool parse(std::istream& is, Value& root, bool collectComments = true);

  /// The errors of the last parse as text, as `CharReader::parse` renders them.
  String getFormattedErrorMessages() const;
  /// The same as `getFormattedErrorMessages`.
  String getFormatedErrorMessages() const;
  /// The errors of the last parse as records, in order.
  std::vector<StructuredError> getStructuredErrors() const;

  /// Adds an error located at the source offsets of `value`. Returns false, adding nothing,
  /// when an offset is negative or beyond the last parsed text.
  bool pushError(const Value& value, const String& message);
  /// As above, with a "See" line pointing at the start of `extra`, whose offsets must lie in
  /// the text as well.
  bool pushError(const Value& value, const String& message, const Value& extra);
  /// Whether no error is recorded.
  bool good() const;

 private:
  std::unique_ptr<detail::LegacyState> state_;
};

}  // namespace Json

#endif  // GROVE_READER_H
