// The JSON value tree: Value, its keys and comments, iterators and paths.
#ifndef GROVE_VALUE_H
#define GROVE_VALUE_H

#include <grove/detail/member_map.h>
#include <grove/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace Json {

/// Wraps a pointer to caller-owned, NUL-terminated text that outlives every value and key
/// made from it. Values and keys made from a `StaticString` borrow the text: nothing is copied.
class GROVE_API StaticString {
 public:
  /// Wraps `czstring`; nothing is copied.
  explicit StaticString(const char* czstring) : c_str_(czstring) {}
  ///@{
  /// The wrapped text.
  operator const char*() const { return c_str_; }
  const char* c_str() const { return c_str_; }
  ///@}

 private:
  const char* c_str_;
};

class ValueIteratorBase;
class ValueIterator;
class ValueConstIterator;

namespace detail {
struct ValueAccess;
}  // namespace detail

/// One node of a JSON tree: null, a signed or unsigned 64-bit integer, a double, a byte string,
/// a boolean, an array or an object. Arrays and objects own their members; copying is deep.
///
/// @snippet value_tour.cpp build
///
/// @par Exceptions
/// Failures are reported by `LogicError` (broken precondition, with the exact message given in
/// each operation's comment) or `RuntimeError` (no memory for a string copy). An operation that
/// throws has changed nothing, except where its comment says otherwise.
class GROVE_API Value {
  friend class ValueIteratorBase;
  friend struct detail::ValueAccess;

 public:
  /// A member key: an array index, or a byte string shorter than 2^30 bytes.
  class GROVE_API CZString {
    friend struct detail::ValueAccess;

   public:
    /// How a text key treats its bytes.
    enum DuplicationPolicy {
      borrowText = 0,        ///< points at text owned elsewhere; never copies or frees it
      ownText = 1,           ///< owns a private copy and frees it
      ownTextWhenCopied = 2  ///< points at the caller's text; a copy of the key owns a copy
    };
    /// An index key.
    CZString(ArrayIndex index);
    /// A text key over `length` bytes at `str`; copies nothing, whatever the policy.
    CZString(const char* str, unsigned length, DuplicationPolicy allocate);
    /// Index keys and borrowed keys copy as they are; other text keys copy their text (`ownText`).
    /// Throws `RuntimeError` "in Json::Value::duplicateStringValue(): Failed to allocate string
    /// value buffer" when the copy cannot be allocated.
    CZString(const CZString& other);
    /// Takes over `other`'s key and text; never throws.
    CZString(CZString&& other) noexcept;
    ~CZString();
    /// Assignment keeps ownership sound by the copy rules above.
    CZString& operator=(const CZString& other);
    /// Takes over `other`'s key and text; never throws.
    CZString& operator=(CZString&& other) noexcept;

    /// Index keys compare by index, text keys bytewise (shorter first on a common prefix).
    /// Throws `LogicError` "assert json failed" for a text key compared with an index key.
    bool operator<(const CZString& other) const;
    /// Index keys are equal by index, text keys by their bytes. A text key compared with an
    /// index key is unequal or throws `LogicError` "assert json failed".
    bool operator==(const CZString& other) const;
    /// The index of an index key.
    ArrayIndex index() const;
    /// The first byte of a text key (not NUL-terminated), or null for an index key.
    const char* data() const;
    /// The byte count of a text key.
    unsigned length() const;
    /// Whether a text key borrows its text (`borrowText`).
    bool isStaticString() const;
    /// Exchanges two keys; never throws.
    void swap(CZString& other) noexcept;

   private:
    struct StringStorage {
      unsigned policy_ : 2;
      unsigned length_ : 30;
    };
    const char* cstr_;
    union {
      ArrayIndex index_;
      StringStorage storage_;
    };
    // A text key's first four bytes (zeros past its end), the first byte most significant, so
    // that most comparisons are settled inside the map node without loading the text. It fills
    // what was padding: the key's size and the offsets of the fields above stay as they were.
    std::uint32_t prefix_;

    // The 32-bit word shared by the index and the policy/length bit fields, read without
    // assuming which of them was stored.
    std::uint32_t word() const {
      std::uint32_t word;
      std::memcpy(&word, &index_, sizeof word);
      return word;
    }
    unsigned textLength() const {
      StringStorage storage;
      std::memcpy(&storage, &index_, sizeof storage);
      return storage.length_;
    }
  };

  /// The ordered map shared by arrays (index keys) and objects (text keys).
  using ObjectValues = std::map<CZString, Value, std::less<CZString>,
                                detail::MemberAllocator<std::pair<const CZString, Value>>>;
  using MemberMap = ObjectValues;             ///< the same map as `ObjectValues`
  using Members = std::vector<String>;        ///< member names, as `getMemberNames` returns them
  using iterator = ValueIterator;             ///< writable iterator over the members
  using const_iterator = ValueConstIterator;  ///< read-only iterator over the members

  /// Up to three comment texts of a value, one per `CommentPlacement`.
  class GROVE_API Comments {
    friend struct detail::ValueAccess;

   public:
    Comments() = default;
    /// Copies every comment of `that`. Throws `std::bad_alloc` when there is no memory.
    Comments(const Comments& that);
    /// Takes over the comments of `that`, which is left without any; never throws.
    Comments(Comments&& that) noexcept;
    /// Replaces the comments by copies of those of `that`. Throws `std::bad_alloc`, changing
    /// nothing, when there is no memory.
    Comments& operator=(const Comments& that);
    /// Takes over the comments of `that`, which is left without any; never throws.
    Comments& operator=(Comments&& that) noexcept;
    ~Comments();
    /// Whether a non-empty comment is stored at `slot` (0 to 2).
    bool has(CommentPlacement slot) const;
    /// A copy of the comment at `slot` (0 to 2), or the empty string.
    String get(CommentPlacement slot) const;
    /// Stores `comment` at `slot`; a slot above 2 is ignored.
    void set(CommentPlacement slot, String comment);

   private:
    String* ptr_ = nullptr;  // array of commentPlacementCount strings, or null
  };

  /// The shared null value; read-only lookups return it for an absent member.
  static const Value& nullSingleton();
  ///@{
  /// Both bound to `nullSingleton()`.
  static const Value& null;
  static const Value& nullRef;
  ///@}

  ///@{
  /// The limits of the integer types.
  static constexpr LargestInt minLargestInt = LargestInt(~(LargestUInt(-1) / 2));
  static constexpr LargestInt maxLargestInt = LargestInt(LargestUInt(-1) / 2);
  static constexpr LargestUInt maxLargestUInt = LargestUInt(-1);
  static constexpr Int minInt = Int(~(UInt(-1) / 2));
  static constexpr Int maxInt = Int(UInt(-1) / 2);
  static constexpr UInt maxUInt = UInt(-1);
  static constexpr Int64 minInt64 = Int64(~(UInt64(-1) / 2));
  static constexpr Int64 maxInt64 = Int64(UInt64(-1) / 2);
  static constexpr UInt64 maxUInt64 = UInt64(-1);
  ///@}

  // ---- construction, copy, move (the value core) ----

  /// A value of the given kind holding its zero: 0, 0.0, false, the empty text (borrowed, no
  /// allocation), or an empty array or object.
  Value(ValueType type = nullValue);
  ///@{
  /// A number value holding `value`.
  Value(Int value);
  Value(UInt value);
  Value(Int64 value);
  Value(UInt64 value);
  Value(double value);
  ///@}
  /// An owned copy of the bytes before the first NUL. Throws `LogicError` "Null Value Passed to
  /// Value Constructor" for a null pointer.
  Value(const char* value);
  /// An owned copy of the bytes in [begin, end), NUL bytes included. A text longer than
  /// 2147483642 bytes throws `LogicError` "in Json::Value::duplicateAndPrefixStringValue():
  /// length too big for prefixing"; no memory throws `RuntimeError` "in
  /// Json::Value::duplicateAndPrefixStringValue(): Failed to allocate string value buffer".
  Value(const char* begin, const char* end);
  /// A string value borrowing the static text; nothing is copied or allocated.
  Value(const StaticString& value);
  /// An owned copy of all of the string's bytes.
  Value(const String& value);
  /// A boolean value.
  Value(bool value);
  Value(std::nullptr_t) = delete;
  /// Deep copy of payload, comments and offsets.
  Value(const Value& other);
  /// Takes everything over; `other` is left a null value without comments, offsets 0.
  Value(Value&& other) noexcept;
  ~Value();

  /// Builds a full copy first, then swaps it in: on an exception this value is unchanged.
  Value& operator=(const Value& other);
  /// Takes over `other`'s payload, kind, comments and offsets. When this value holds an array
  /// or object, that previous content is released and `other` is left a null value without
  /// comments, offsets 0, so `other` may be one of its members at any depth (as in
  /// `response = std::move(response["result"])`); otherwise the two are exchanged and `other`
  /// holds this value's previous content. Precondition: `other` does not hold this value at any
  /// depth (the tree would then contain itself and never be freed); this is not checked.
  Value& operator=(Value&& other) noexcept;

  /// Exchanges payload, kind, comments and offsets. Never throws. Precondition: neither value
  /// holds the other at any depth (the tree would then contain itself and never be freed); this
  /// is not checked, so that the exchange stays free.
  void swap(Value& other) noexcept;
  /// Exchanges payload and kind only; each value keeps its comments and offsets. Same
  /// precondition as `swap`.
  void swapPayload(Value& other) noexcept {
    const ValueHolder payload = value_;
    value_ = other.value_;
    other.value_ = payload;
    const Bits bits = bits_;
    bits_ = other.bits_;
    other.bits_ = bits;
  }
  /// Deep copy of payload, comments and offsets into this value.
  void copy(const Value& other);
  /// Deep copy of kind and payload only; comments and offsets stay.
  void copyPayload(const Value& other);

  /// The kind of this value.
  ValueType type() const { return static_cast<ValueType>(bits_.value_type_); }

  // ---- ordering and equality (comments and offsets never take part) ----

  ///@{
  /// Values of different kinds order by kind (`ValueType`); numbers of one kind by value,
  /// strings bytewise (shorter first on a common prefix), arrays and objects by the count of
  /// members present, then pair by pair, key before value.
  bool operator<(const Value& other) const;
  bool operator<=(const Value& other) const;
  bool operator>=(const Value& other) const;
  bool operator>(const Value& other) const;
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const;
  ///@}
  /// -1, 0 or 1 by the order of `operator<`.
  int compare(const Value& other) const;

  // ---- conversions ----

  /// The text of a string value, or null for a string made from a null `StaticString` (which
  /// `asString` gives and every writer writes as the empty string).
  /// Throws `LogicError` "in Json::Value::asCString(): requires stringValue" for other kinds.
  const char* asCString() const;
  /// Null: "", booleans: "true"/"false", numbers: their JSON text, strings: all bytes.
  /// Throws `LogicError` "Type is not convertible to string" for arrays and objects.
  String asString() const;
  /// For a string value, stores its first byte and the address past its last and returns
  /// true; otherwise returns false and writes nothing.
  bool getString(const char** begin, const char** end) const;
  ///@{
  /// Numeric conversions: null gives 0, booleans 1 or 0, numbers when in range (doubles are
  /// truncated toward zero). Out of range throws `LogicError` "LargestInt out of Int range",
  /// "double out of UInt range" and so on; strings, arrays and objects throw "Value is not
  /// convertible to Int." and the like.
  Int asInt() const;
  UInt asUInt() const;
  Int64 asInt64() const;
  UInt64 asUInt64() const;
  LargestInt asLargestInt() const;
  LargestUInt asLargestUInt() const;
  float asFloat() const;
  double asDouble() const;
  ///@}
  /// Numbers are true when non-zero (NaN is false). Throws `LogicError` "Value is not
  /// convertible to bool." for strings, arrays and objects.
  bool asBool() const;

  ///@{
  /// Whether the value is of that kind.
  bool isNull() const { return type() == nullValue; }
  bool isBool() const { return type() == boolValue; }
  ///@}
  ///@{
  /// Whether the value is a number (of any of the three kinds) holding an integer in the range
  /// of that type.
  bool isInt() const;
  bool isInt64() const;
  bool isUInt() const;
  bool isUInt64() const;
  ///@}
  /// Whether the value is an integer number, or a double holding an integer in [-2^63, 2^64).
  bool isIntegral() const;
  ///@{
  /// Whether the value is a number of any kind.
  bool isDouble() const;
  bool isNumeric() const;
  ///@}
  ///@{
  /// Whether the value is of that kind.
  bool isString() const { return type() == stringValue; }
  bool isArray() const { return type() == arrayValue; }
  bool isObject() const { return type() == objectValue; }
  ///@}

  /// Whether the `as` conversion to `other`'s kind would succeed.
  bool isConvertibleTo(ValueType other) const;

  // ---- counting and access ----

  /// Arrays: largest index present + 1; objects: member count; other kinds: 0.
  ArrayIndex size() const;
  /// Null, empty arrays and empty objects: true; everything else: false.
  bool empty() const;
  /// False only for a null value.
  explicit operator bool() const;

  /// Empties an array or object, and sets this value's offsets to 0; the kind stays.
  /// Throws `LogicError` "in Json::Value::clear(): requires complex value" for scalars.
  void clear();

  /// Sets the array size: new elements are null, surplus ones are erased. Null becomes an array.
  /// Throws `LogicError` "in Json::Value::resize(): requires arrayValue" for other kinds, and
  /// "assert json failed" when shrinking would end on a gap (the index `newSize - 1` absent),
  /// and `std::bad_alloc` when memory runs out; on a throw the value is unchanged.
  void resize(ArrayIndex newSize);

  /// The element at `index`, created as null when absent (gaps stay absent). Null becomes an
  /// array. Throws `LogicError` "in Json::Value::operator[](ArrayIndex): requires arrayValue";
  /// memory running out throws `std::bad_alloc` and leaves the value unchanged (a null too).
  Value& operator[](ArrayIndex index);
  /// As above. Throws `LogicError` "in Json::Value::operator[](int index): index cannot be
  /// negative" for a negative index.
  Value& operator[](int index);
  /// The element at `index`, or the shared null value. Throws `LogicError`
  /// "in Json::Value::operator[](ArrayIndex)const: requires arrayValue" unless null or array.
  const Value& operator[](ArrayIndex index) const;
  /// As above. Throws `LogicError` "in Json::Value::operator[](int index) const: index cannot
  /// be negative" for a negative index.
  const Value& operator[](int index) const;

  /// A copy of the element at `index`, or of `defaultValue` when absent.
  Value get(ArrayIndex index, const Value& defaultValue) const;
  /// Whether `index` is below `size()`.
  bool isValidIndex(ArrayIndex index) const;

  /// Adds a copy of `value` at index `size()`. Null becomes an array. Throws `LogicError`
  /// "in Json::Value::append: requires arrayValue" for other kinds, and "in
  /// Json::Value::operator[](ArrayIndex): index 4294967295 is out of range" when `size()` is
  /// 4294967295; nothing changes then, nor when memory runs out (`std::bad_alloc`).
  Value& append(const Value& value);
  /// Moves `value` in at index `size()`; `value` is left null. Precondition: `value` is not this
  /// value and does not hold it at any depth (the copying form has no such limit).
  Value& append(Value&& value);

  ///@{
  /// Inserts at `index`, shifting later elements up; false (and no change) when `index` is
  /// above `size()`. Throws `LogicError` "in Json::Value::insert: requires arrayValue", and
  /// "in Json::Value::operator[](ArrayIndex): index 4294967295 is out of range" when `size()`
  /// is 4294967295; nothing changes then, nor when memory runs out. References to elements denote,
  /// afterwards, whatever sits at their index. The moving form has the precondition of the moving
  /// `append`.
  bool insert(ArrayIndex index, const Value& newValue);
  bool insert(ArrayIndex index, Value&& newValue);
  ///@}

  /// The member named by the bytes before the first NUL, created as null when absent; a created
  /// key owns a copy. Null becomes an object. Throws `LogicError` "in
  /// Json::Value::resolveReference(key, end): requires objectValue" for other kinds; memory
  /// running out leaves the value unchanged (a null too).
  Value& operator[](const char* key);
  /// The member or the shared null value. Throws `LogicError` "in Json::Value::find(begin,
  /// end): requires objectValue or nullValue" unless null or object.
  const Value& operator[](const char* key) const;
  ///@{
  /// As the `const char*` forms, with all of the string's bytes as key.
  Value& operator[](const String& key);
  const Value& operator[](const String& key) const;
  ///@}
  /// The member named by the static text; a created key borrows the text. Throws `LogicError`
  /// "in Json::Value::resolveReference(): requires objectValue" unless null or object.
  Value& operator[](const StaticString& key);

  ///@{
  /// Copies of the member, or of `defaultValue` when absent (same errors as `find`).
  Value get(const char* key, const Value& defaultValue) const;
  Value get(const char* begin, const char* end, const Value& defaultValue) const;
  Value get(const String& key, const Value& defaultValue) const;
  ///@}

  /// The member named by [begin, end), or null when absent or when this value is null.
  /// Throws `LogicError` "in Json::Value::find(begin, end): requires objectValue or nullValue".
  const Value* find(const char* begin, const char* end) const;
  /// Address of the member named by [begin, end), created when absent. Throws `LogicError`
  /// "in Json::Value::demand(begin, end): requires objectValue or nullValue".
  Value* demand(const char* begin, const char* end);

  /// Erases the member named by the bytes before the first NUL, if present. Throws `LogicError`
  /// "in Json::Value::removeMember(): requires objectValue" unless null or object.
  void removeMember(const char* key);
  /// As above; only the bytes before the string's first NUL name the member.
  void removeMember(const String& key);
  ///@{
  /// Erases the member and, when `removed` is not null, then moves it into `*removed`. False,
  /// without error, when this is not an object or the member is absent. `removed` may be this
  /// object, an ancestor, another member or a value inside one. It must not be the removed
  /// member or lie inside it: that throws `LogicError` "in Json::Value::removeMember(): the
  /// result cannot be the removed member or lie inside it" and changes nothing. The member's
  /// subtree is searched for `removed` only when `removed` is given.
  bool removeMember(const char* key, Value* removed);
  bool removeMember(const String& key, Value* removed);
  bool removeMember(const char* begin, const char* end, Value* removed);
  ///@}
  /// Takes the element out, moves every later element down one index and then, when `removed`
  /// is not null, moves the element into `*removed`. False when this is not an array or the
  /// element is absent. Later elements move with their nodes, so pointers and references to
  /// them, or into them, follow them; every index from `index` to the new last one is present
  /// afterwards, each absent index above a position leaving a plain null there. `removed` may
  /// be this array, an ancestor, another element or a value inside one. It must not be the
  /// removed element or lie inside it: that throws `LogicError` "in
  /// Json::Value::removeIndex(): the result cannot be the removed element or lie inside it" and
  /// changes nothing. The element's subtree is searched for `removed` only when `removed` is
  /// given. Running out of memory for the nulls throws `std::bad_alloc` before anything changes.
  bool removeIndex(ArrayIndex index, Value* removed);

  ///@{
  /// Whether the member is present (same errors as `find`).
  bool isMember(const char* key) const;
  bool isMember(const String& key) const;
  bool isMember(const char* begin, const char* end) const;
  ///@}

  /// Member names in key order, all bytes of each. Throws `LogicError` "in
  /// Json::Value::getMemberNames(), value must be objectValue" unless null or object.
  Members getMemberNames() const;

  // ---- comments and offsets ----

  /// Stores a comment; one trailing line feed is removed. Throws `LogicError` "assert json
  /// failed" for an empty comment, and "in Json::Value::setComment(): Comments must start
  /// with /" when the first byte is neither NUL nor '/'. A placement above 2 is ignored.
  void setComment(String comment, CommentPlacement placement);
  /// Whether a comment is stored at `placement`.
  bool hasComment(CommentPlacement placement) const;
  /// A copy of the comment at `placement`, or the empty string.
  String getComment(CommentPlacement placement) const;

  /// The default styled text of this value followed by a line feed (and preceded by one when
  /// it has a comment before it).
  String toStyledString() const;

  ///@{
  /// The first member and the position past the last, in key order; for other kinds than
  /// arrays and objects, two equal iterators without a position.
  const_iterator begin() const;
  const_iterator end() const;
  iterator begin();
  iterator end();
  ///@}

  ///@{
  /// Byte offsets of the value's text in the parsed document (0 when not set).
  void setOffsetStart(ptrdiff_t start) { start_ = start; }
  void setOffsetLimit(ptrdiff_t limit) { limit_ = limit; }
  ptrdiff_t getOffsetStart() const { return start_; }
  ptrdiff_t getOffsetLimit() const { return limit_; }
  ///@}

  // ---- internal steps, exported for the readers ----
  /// \cond internal

  /// The member named by [key, end), created when absent (its key owns a copy).
  Value& resolveReference(const char* key, const char* end);
  /// The member named by the NUL-terminated `key`, created when absent (its key borrows `key`).
  Value& resolveReference(const char* key);

  void initBasic(ValueType type, bool allocated = false);
  void dupPayload(const Value& other);
  void releasePayload();
  void dupMeta(const Value& other);
  /// \endcond

 private:
  union ValueHolder {
    LargestInt int_;
    LargestUInt uint_;
    double real_;
    bool bool_;
    char* string_;  // owned: length-prefixed block; borrowed: NUL-terminated text
    ObjectValues* map_;
  } value_;

  struct Bits {
    unsigned char value_type_;
    unsigned char allocated_ : 1;
  } bits_;

  Comments comments_;
  ptrdiff_t start_;
  ptrdiff_t limit_;

  // What every constructor starts from, the comments being empty already.
  void initKind(ValueType type, bool allocated = false) {
    setType(type);
    setIsAllocated(allocated);
    start_ = 0;
    limit_ = 0;
  }
  void setType(ValueType v) { bits_.value_type_ = static_cast<unsigned char>(v); }
  bool isAllocated() const { return bits_.allocated_; }
  void setIsAllocated(bool allocated) { bits_.allocated_ = allocated ? 1 : 0; }
};

/// Exchanges two values (payload, kind, comments and offsets).
inline void swap(Value& a, Value& b) noexcept { a.swap(b); }

/// One step of a `Path`: an array index or an object member name.
class GROVE_API PathArgument {
 public:
  friend class Path;

  /// What a step is: none, an index or a key.
  enum Kind { argNone = 0, argIndex, argKey };

  /// No step.
  PathArgument();
  /// An index step.
  PathArgument(ArrayIndex index);
  /// A key step named by NUL-terminated text (not null).
  PathArgument(const char* key);
  /// A key step named by all bytes of `key`.
  PathArgument(String key);

 private:
  String key_;
  ArrayIndex index_{};
  Kind kind_{argNone};
};

/// A compiled path text such as ".servers[2].name", with `%` placeholders filled, in order,
/// from the extra arguments (a placeholder in brackets takes an index argument, a bare one a key
/// argument). Every text compiles; a NUL byte in the text ends the current name and is
/// passed over, so it never belongs to a name.
class GROVE_API Path {
 public:
  /// Compiles `path`; its placeholders take `a1` to `a5` in order. A placeholder whose next
  /// argument is missing or of the other kind is passed over, leaving that argument for a
  /// later placeholder.
  Path(const String& path, const PathArgument& a1 = PathArgument(),
       const PathArgument& a2 = PathArgument(), const PathArgument& a3 = PathArgument(),
       const PathArgument& a4 = PathArgument(), const PathArgument& a5 = PathArgument());

  /// The value at the path, or the shared null value when the path leads nowhere. Never
  /// modifies the tree and never throws.
  const Value& resolve(const Value& root) const;
  /// A copy of the value at the path, or of `defaultValue`.
  Value resolve(const Value& root, const Value& defaultValue) const;
  /// The value at the path, creating containers and members on the way. Throws the writable
  /// subscripts' `LogicError`s when a step meets a value of the wrong kind.
  Value& make(Value& root) const;

 private:
  using InArgs = std::vector<const PathArgument*>;
  using Args = std::vector<PathArgument>;

  void makePath(const String& path, const InArgs& in);
  void addPathInArg(const String& path, const InArgs& in, InArgs::const_iterator& itInArg,
                    PathArgument::Kind kind);
  static void invalidPath(const String& path, int location);

  Args args_;
};

/// A compiled JSON Pointer (RFC 6901) such as "/servers/2/name": the reference tokens of the
/// text, each unescaped ("~1" stands for '/', "~0" for '~'). The empty text names the root.
/// An array step is "0" or a decimal number without leading zeros, or "-", which names the
/// place after the last element. A `Pointer` never changes after construction.
///
/// @snippet pointer_edit.cpp pointer
///
/// @par Exceptions
/// Every failure is a `LogicError` whose message names the pointer and, for a step, its number
/// (from 1) and token. `find` and the constructor change nothing; `make` keeps the values its
/// earlier steps created.
class GROVE_API Pointer {
 public:
  /// Compiles `text`.
  /// @throws LogicError "in Json::Pointer: "TEXT": must be empty or begin with '/'" or
  /// "in Json::Pointer: "TEXT": step N ("TOKEN"): '~' must be followed by 0 or 1", steps
  /// counted from 1.
  explicit Pointer(const String& text);

  /// The value the pointer names, or null when a member or an element on the way is absent
  /// (a gap of a sparse array is absent, and so is anything below it; "-" names no element).
  /// Never modifies the tree.
  /// @throws LogicError "in Json::Pointer: "TEXT": step N ("TOKEN"): cannot step into KIND"
  /// when a step meets a scalar or null (KIND is "null", "a boolean", "a number" or "a
  /// string"), and "... step N ("TOKEN"): not an array index" when an array is stepped into by
  /// anything else than an index or "-".
  const Value* find(const Value& root) const;
  /// As above, for a tree the caller may change through the result.
  Value* find(Value& root) const;
  /// The value the pointer names, created with every container and member on the way: a null
  /// value becomes an array when the step into it is an index or "-", an object otherwise, and
  /// "-" appends a null element.
  /// @throws LogicError those of `find` for a scalar on the way or a bad array step, and those
  /// of the writable subscripts and `append` for an index they refuse. The values created by
  /// earlier steps stay in the tree.
  Value& make(Value& root) const;
  /// Removes the value the pointer names from its object or array, moving it into `*removed`
  /// when not null (as `removeMember` and `removeIndex` do); false when it is absent.
  /// @throws LogicError those of `find` for the steps up to its container, and "in
  /// Json::Pointer: "": cannot remove the root" for the empty pointer; the tree is unchanged.
  bool remove(Value& root, Value* removed = nullptr) const;

  /// The text the pointer was compiled from.
  const String& text() const { return text_; }
  /// The unescaped reference tokens, in order.
  const std::vector<String>& tokens() const { return tokens_; }

 private:
  const Value* walk(const Value& root, std::size_t steps) const;
  [[noreturn]] void fail(std::size_t step, const String& what) const;

  String text_;
  std::vector<String> tokens_;
};

/// Common base of the value iterators: a position in a member map.
class GROVE_API ValueIteratorBase {
 public:
  using iterator_category = std::bidirectional_iterator_tag;  ///< bidirectional
  using difference_type = int;         ///< the distance between two positions
  using SelfType = ValueIteratorBase;  ///< this class

  ///@{
  /// Whether both are at the same position; an iterator without a position equals only
  /// another one without.
  bool operator==(const SelfType& other) const { return isEqual(other); }
  bool operator!=(const SelfType& other) const { return !isEqual(other); }
  ///@}
  /// The number of steps from `other` forward to this position, which must follow it in the
  /// same container (counted one by one).
  difference_type operator-(const SelfType& other) const { return other.computeDistance(*this); }

  /// The member's key: an unsigned index, or a string (borrowing a static key's text).
  Value key() const;
  /// The member's index, or 4294967295 for an object member.
  UInt index() const;
  /// The member's name (all bytes), or the empty string for an array element.
  String name() const;
  /// The member's name as NUL-terminated text, or an empty text for an array element.
  const char* memberName() const;
  /// The member's name, with the address past its last byte stored in `*end`; for an array
  /// element returns null and stores null.
  const char* memberName(const char** end) const;

 protected:
  /// \cond internal
  ValueIteratorBase();
  explicit ValueIteratorBase(const Value::ObjectValues::iterator& current);

  const Value& deref() const;
  Value& deref();
  void increment();
  void decrement();
  difference_type computeDistance(const SelfType& other) const;
  bool isEqual(const SelfType& other) const;
  void copy(const SelfType& other);
  /// \endcond

 private:
  Value::ObjectValues::iterator current_;
  bool isNull_{true};
};

/// Read-only bidirectional iterator over the members of an array or object.
class GROVE_API ValueConstIterator : public ValueIteratorBase {
  friend class Value;

 public:
  using value_type = Value;             ///< the members are values
  using reference = const Value&;       ///< what `operator*` gives
  using pointer = const Value*;         ///< what `operator->` gives
  using SelfType = ValueConstIterator;  ///< this class

  /// An iterator without a position.
  ValueConstIterator();
  /// A read-only iterator at the position of `other`.
  ValueConstIterator(const ValueIterator& other);

  /// Moves to the position of `other`.
  SelfType& operator=(const ValueIteratorBase& other);

  ///@{
  /// Steps to the next or the previous member, in key order; the postfix forms return the
  /// position before the step. Only an iterator with a position inside its range may step.
  SelfType operator++(int) {
    SelfType temp(*this);
    ++*this;
    return temp;
  }
  SelfType operator--(int) {
    SelfType temp(*this);
    --*this;
    return temp;
  }
  SelfType& operator--() {
    decrement();
    return *this;
  }
  SelfType& operator++() {
    increment();
    return *this;
  }
  ///@}
  ///@{
  /// The member at this position.
  reference operator*() const { return deref(); }
  pointer operator->() const { return &deref(); }
  ///@}

 private:
  explicit ValueConstIterator(const Value::ObjectValues::iterator& current);
};

/// Writable bidirectional iterator over the members of an array or object.
class GROVE_API ValueIterator : public ValueIteratorBase {
  friend class Value;

 public:
  using value_type = Value;        ///< the members are values
  using reference = Value&;        ///< what `operator*` gives
  using pointer = Value*;          ///< what `operator->` gives
  using SelfType = ValueIterator;  ///< this class

  /// An iterator without a position.
  ValueIterator();
  /// Always throws `RuntimeError` "ConstIterator to Iterator should never be allowed.".
  explicit ValueIterator(const ValueConstIterator& other);
  /// An iterator at the position of `other`.
  ValueIterator(const ValueIterator& other);

  /// Moves to the position of `other`.
  SelfType& operator=(const SelfType& other);

  ///@{
  /// Steps to the next or the previous member, in key order; the postfix forms return the
  /// position before the step. Only an iterator with a position inside its range may step.
  SelfType operator++(int) {
    SelfType temp(*this);
    ++*this;
    return temp;
  }
  SelfType operator--(int) {
    SelfType temp(*this);
    --*this;
    return temp;
  }
  SelfType& operator--() {
    decrement();
    return *this;
  }
  SelfType& operator++() {
    increment();
    return *this;
  }
  ///@}
  ///@{
  /// The member at this position.
  reference operator*() const { return const_cast<Value&>(deref()); }
  pointer operator->() const { return &const_cast<Value&>(deref()); }
  ///@}

 private:
  explicit ValueIterator(const Value::ObjectValues::iterator& current);
};

}  // namespace Json

#endif  // GROVE_VALUE_H
