// The JSON value tree: Value, its keys and comments, iterators and paths.
#ifndef GROVE_VALUE_H
#define GROVE_VALUE_H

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
  explicit StaticString(const char* czstring) : c_str_(czstring) {}
  operator const char*() const { return c_str_; }
  const char* c_str() const { return c_str_; }

 private:
  const char* c_str_;
};

namespace detail {

/// Storage for one member map node of `size` bytes, from a pool of blocks shared by all
/// threads (or from operator new in a build with GROVE_NODE_POOL off). Throws std::bad_alloc
/// when there is no memory.
GROVE_API void* allocateMapNode(std::size_t size);
/// Gives back storage from `allocateMapNode`; any thread may give back any block.
GROVE_API void deallocateMapNode(void* node, std::size_t size) noexcept;

/// The allocator of member maps. It holds no state and all of them compare equal, so any map
/// can take over, copy or release the nodes of any other, in any thread.
template <typename T>
struct MemberAllocator {
  using value_type = T;
  MemberAllocator() = default;
  template <typename U>
  MemberAllocator(const MemberAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) { return static_cast<T*>(allocateMapNode(count * sizeof(T))); }
  void deallocate(T* node, std::size_t count) noexcept {
    deallocateMapNode(node, count * sizeof(T));
  }
};
template <typename T, typename U>
bool operator==(const MemberAllocator<T>&, const MemberAllocator<U>&) {
  return true;
}
template <typename T, typename U>
bool operator!=(const MemberAllocator<T>&, const MemberAllocator<U>&) {
  return false;
}

}  // namespace detail

class ValueIteratorBase;
class ValueIterator;
class ValueConstIterator;

namespace detail {
struct ValueAccess;
}  // namespace detail

/// One node of a JSON tree: null, a signed or unsigned 64-bit integer, a double, a byte string,
/// a boolean, an array or an object. Arrays and objects own their members; copying is deep.
///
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
    CZString(ArrayIndex index);
    /// A text key over `length` bytes at `str`; copies nothing, whatever the policy.
    CZString(const char* str, unsigned length, DuplicationPolicy allocate);
    /// Index keys and borrowed keys copy as they are; other text keys copy their text (`ownText`).
    /// Throws `RuntimeError` "in Json::Value::duplicateStringValue(): Failed to allocate string
    /// value buffer" when the copy cannot be allocated.
    CZString(const CZString& other);
    CZString(CZString&& other) noexcept;
    ~CZString();
    /// Assignment keeps ownership sound by the copy rules above.
    CZString& operator=(const CZString& other);
    CZString& operator=(CZString&& other) noexcept;

    /// Index keys compare by index, text keys bytewise (shorter first on a common prefix).
    /// Throws `LogicError` "assert json failed" for a text key compared with an index key.
    bool operator<(const CZString& other) const {
      if (cstr_ == nullptr) return word() < other.word();
      if (other.cstr_ == nullptr) throwLogicError("assert json failed");
      const unsigned thisLength = textLength();
      const unsigned otherLength = other.textLength();
      const int order =
          compareText(cstr_, other.cstr_, thisLength < otherLength ? thisLength : otherLength);
      return order != 0 ? order < 0 : thisLength < otherLength;
    }
    bool operator==(const CZString& other) const {
      if (cstr_ == nullptr) return word() == other.word();
      if (textLength() != other.textLength()) return false;
      if (other.cstr_ == nullptr) throwLogicError("assert json failed");
      return compareText(cstr_, other.cstr_, textLength()) == 0;
    }
    ArrayIndex index() const;
    const char* data() const;
    unsigned length() const;
    bool isStaticString() const;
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
    // memcmp's order over `count` bytes: keys are short, and this keeps every lookup's
    // comparisons free of calls. Where the machine allows, words of eight or four bytes are
    // compared, the last one overlapping the bytes before it (found equal already), each read
    // in the byte order in which its first byte weighs most.
    static int compareText(const char* left, const char* right, unsigned count) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      if (count >= 8) {
        for (unsigned at = 0; count - at > 8; at += 8) {
          if (const int order = compareWords<std::uint64_t>(left + at, right + at)) return order;
        }
        return compareWords<std::uint64_t>(left + count - 8, right + count - 8);
      }
      if (count >= 4) {
        if (const int order = compareWords<std::uint32_t>(left, right)) return order;
        return compareWords<std::uint32_t>(left + count - 4, right + count - 4);
      }
#endif
      for (unsigned at = 0; at != count; ++at) {
        const unsigned char a = static_cast<unsigned char>(left[at]);
        const unsigned char b = static_cast<unsigned char>(right[at]);
        if (a != b) return a < b ? -1 : 1;
      }
      return 0;
    }
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    template <typename Word>
    static int compareWords(const char* left, const char* right) {
      Word a;
      Word b;
      std::memcpy(&a, left, sizeof a);
      std::memcpy(&b, right, sizeof b);
      if (a == b) return 0;
      return byteSwapped(a) < byteSwapped(b) ? -1 : 1;
    }
    static std::uint64_t byteSwapped(std::uint64_t word) { return __builtin_bswap64(word); }
    static std::uint32_t byteSwapped(std::uint32_t word) { return __builtin_bswap32(word); }
#endif
  };

  /// The ordered map shared by arrays (index keys) and objects (text keys).
  using ObjectValues = std::map<CZString, Value, std::less<CZString>,
                                detail::MemberAllocator<std::pair<const CZString, Value>>>;
  using MemberMap = ObjectValues;
  using Members = std::vector<String>;
  using iterator = ValueIterator;
  using const_iterator = ValueConstIterator;

  /// Up to three comment texts of a value, one per `CommentPlacement`.
  class GROVE_API Comments {
    friend struct detail::ValueAccess;

   public:
    Comments() = default;
    Comments(const Comments& that);
    Comments(Comments&& that) noexcept;
    Comments& operator=(const Comments& that);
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
  /// Both bound to `nullSingleton()`.
  static const Value& null;
  static const Value& nullRef;

  static constexpr LargestInt minLargestInt = LargestInt(~(LargestUInt(-1) / 2));
  static constexpr LargestInt maxLargestInt = LargestInt(LargestUInt(-1) / 2);
  static constexpr LargestUInt maxLargestUInt = LargestUInt(-1);
  static constexpr Int minInt = Int(~(UInt(-1) / 2));
  static constexpr Int maxInt = Int(UInt(-1) / 2);
  static constexpr UInt maxUInt = UInt(-1);
  static constexpr Int64 minInt64 = Int64(~(UInt64(-1) / 2));
  static constexpr Int64 maxInt64 = Int64(UInt64(-1) / 2);
  static constexpr UInt64 maxUInt64 = UInt64(-1);

  // ---- construction, copy, move (the value core) ----

  /// A value of the given kind holding its zero: 0, 0.0, false, the empty text (borrowed, no
  /// allocation), or an empty array or object.
  Value(ValueType type = nullValue);
  Value(Int value);
  Value(UInt value);
  Value(Int64 value);
  Value(UInt64 value);
  Value(double value);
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
  Value(bool value);
  Value(std::nullptr_t) = delete;
  /// Deep copy of payload, comments and offsets.
  Value(const Value& other);
  /// Takes everything over; `other` is left a null value without comments, offsets 0.
  Value(Value&& other) noexcept;
  ~Value();

  /// Builds a full copy first, then swaps it in: on an exception this value is unchanged.
  Value& operator=(const Value& other);
  /// Exchanges content with `other`, which then holds this value's previous content.
  Value& operator=(Value&& other) noexcept;

  /// Exchanges payload, kind, comments and offsets. Never throws.
  void swap(Value& other) noexcept;
  /// Exchanges payload and kind only; each value keeps its comments and offsets.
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

  ValueType type() const { return static_cast<ValueType>(bits_.value_type_); }

  // ---- ordering and equality (comments and offsets never take part) ----

  bool operator<(const Value& other) const;
  bool operator<=(const Value& other) const;
  bool operator>=(const Value& other) const;
  bool operator>(const Value& other) const;
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const;
  /// -1, 0 or 1 by the order of `operator<`.
  int compare(const Value& other) const;

  // ---- conversions ----

  /// The text of a string value, or null for a string made from a null `StaticString`.
  /// Throws `LogicError` "in Json::Value::asCString(): requires stringValue" for other kinds.
  const char* asCString() const;
  /// Null: "", booleans: "true"/"false", numbers: their JSON text, strings: all bytes.
  /// Throws `LogicError` "Type is not convertible to string" for arrays and objects.
  String asString() const;
  /// For a string value, stores its first byte and the address past its last and returns
  /// true; otherwise returns false and writes nothing.
  bool getString(const char** begin, const char** end) const;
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
  /// Numbers are true when non-zero (NaN is false). Throws `LogicError` "Value is not
  /// convertible to bool." for strings, arrays and objects.
  bool asBool() const;

  bool isNull() const { return type() == nullValue; }
  bool isBool() const { return type() == boolValue; }
  bool isInt() const;
  bool isInt64() const;
  bool isUInt() const;
  bool isUInt64() const;
  bool isIntegral() const;
  bool isDouble() const;
  bool isNumeric() const;
  bool isString() const { return type() == stringValue; }
  bool isArray() const { return type() == arrayValue; }
  bool isObject() const { return type() == objectValue; }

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
  /// "assert json failed" (after the erasures) when the index `newSize - 1` was absent.
  void resize(ArrayIndex newSize);

  /// The element at `index`, created as null when absent (gaps stay absent). Null becomes an
  /// array. Throws `LogicError` "in Json::Value::operator[](ArrayIndex): requires arrayValue".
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
  /// "in Json::Value::append: requires arrayValue" for other kinds.
  Value& append(const Value& value);
  /// Moves `value` in at index `size()`; `value` is left null.
  Value& append(Value&& value);

  /// Inserts at `index`, shifting later elements up; false (and no change) when `index` is
  /// above `size()`. Throws `LogicError` "in Json::Value::insert: requires arrayValue".
  bool insert(ArrayIndex index, const Value& newValue);
  bool insert(ArrayIndex index, Value&& newValue);

  /// The member named by the bytes before the first NUL, created as null when absent; a created
  /// key owns a copy. Null becomes an object. Throws `LogicError` "in
  /// Json::Value::resolveReference(key, end): requires objectValue" for other kinds.
  Value& operator[](const char* key);
  /// The member or the shared null value. Throws `LogicError` "in Json::Value::find(begin,
  /// end): requires objectValue or nullValue" unless null or object.
  const Value& operator[](const char* key) const;
  /// As the `const char*` forms, with all of the string's bytes as key.
  Value& operator[](const String& key);
  const Value& operator[](const String& key) const;
  /// The member named by the static text; a created key borrows the text. Throws `LogicError`
  /// "in Json::Value::resolveReference(): requires objectValue" unless null or object.
  Value& operator[](const StaticString& key);

  /// Copies of the member, or of `defaultValue` when absent (same errors as `find`).
  Value get(const char* key, const Value& defaultValue) const;
  Value get(const char* begin, const char* end, const Value& defaultValue) const;
  Value get(const String& key, const Value& defaultValue) const;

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
  /// Moves the member into `*removed` (when not null) and erases it. False, without error,
  /// when this is not an object or the member is absent.
  bool removeMember(const char* key, Value* removed);
  bool removeMember(const String& key, Value* removed);
  bool removeMember(const char* begin, const char* end, Value* removed);
  /// Copies the element into `*removed` (when not null), shifts later elements down and
  /// shrinks the array by one. False when this is not an array or the element is absent.
  bool removeIndex(ArrayIndex index, Value* removed);

  bool isMember(const char* key) const;
  bool isMember(const String& key) const;
  bool isMember(const char* begin, const char* end) const;

  /// Member names in key order, all bytes of each. Throws `LogicError` "in
  /// Json::Value::getMemberNames(), value must be objectValue" unless null or object.
  Members getMemberNames() const;

  // ---- comments and offsets ----

  /// Stores a comment; one trailing line feed is removed. Throws `LogicError` "assert json
  /// failed" for an empty comment, and "in Json::Value::setComment(): Comments must start
  /// with /" when the first byte is neither NUL nor '/'. A placement above 2 is ignored.
  void setComment(String comment, CommentPlacement placement);
  bool hasComment(CommentPlacement placement) const;
  String getComment(CommentPlacement placement) const;

  /// The default styled text of this value followed by a line feed (and preceded by one when
  /// it has a comment before it).
  String toStyledString() const;

  const_iterator begin() const;
  const_iterator end() const;
  iterator begin();
  iterator end();

  /// Byte offsets of the value's text in the parsed document (0 when not set).
  void setOffsetStart(ptrdiff_t start) { start_ = start; }
  void setOffsetLimit(ptrdiff_t limit) { limit_ = limit; }
  ptrdiff_t getOffsetStart() const { return start_; }
  ptrdiff_t getOffsetLimit() const { return limit_; }

  // ---- internal steps, exported for the readers ----

  /// The member named by [key, end), created when absent (its key owns a copy).
  Value& resolveReference(const char* key, const char* end);
  /// The member named by the NUL-terminated `key`, created when absent (its key borrows `key`).
  Value& resolveReference(const char* key);

  void initBasic(ValueType type, bool allocated = false);
  void dupPayload(const Value& other);
  void releasePayload();
  void dupMeta(const Value& other);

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

/// Common base of the value iterators: a position in a member map.
class GROVE_API ValueIteratorBase {
 public:
  using iterator_category = std::bidirectional_iterator_tag;
  using difference_type = int;
  using SelfType = ValueIteratorBase;

  bool operator==(const SelfType& other) const { return isEqual(other); }
  bool operator!=(const SelfType& other) const { return !isEqual(other); }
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
  ValueIteratorBase();
  explicit ValueIteratorBase(const Value::ObjectValues::iterator& current);

  const Value& deref() const;
  Value& deref();
  void increment();
  void decrement();
  difference_type computeDistance(const SelfType& other) const;
  bool isEqual(const SelfType& other) const;
  void copy(const SelfType& other);

 private:
  Value::ObjectValues::iterator current_;
  bool isNull_{true};
};

/// Read-only bidirectional iterator over the members of an array or object.
class GROVE_API ValueConstIterator : public ValueIteratorBase {
  friend class Value;

 public:
  using value_type = Value;
  using reference = const Value&;
  using pointer = const Value*;
  using SelfType = ValueConstIterator;

  ValueConstIterator();
  ValueConstIterator(const ValueIterator& other);

  SelfType& operator=(const ValueIteratorBase& other);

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
  reference operator*() const { return deref(); }
  pointer operator->() const { return &deref(); }

 private:
  explicit ValueConstIterator(const Value::ObjectValues::iterator& current);
};

/// Writable bidirectional iterator over the members of an array or object.
class GROVE_API ValueIterator : public ValueIteratorBase {
  friend class Value;

 public:
  using value_type = Value;
  using reference = Value&;
  using pointer = Value*;
  using SelfType = ValueIterator;

  ValueIterator();
  /// Always throws `RuntimeError` "ConstIterator to Iterator should never be allowed.".
  explicit ValueIterator(const ValueConstIterator& other);
  ValueIterator(const ValueIterator& other);

  SelfType& operator=(const SelfType& other);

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
  reference operator*() const { return const_cast<Value&>(deref()); }
  pointer operator->() const { return &const_cast<Value&>(deref()); }

 private:
  explicit ValueIterator(const Value::ObjectValues::iterator& current);
};

}  // namespace Json

#endif  // GROVE_VALUE_H
