// Typed values: conversions between C++ types and Value, documents built in one expression, and
// updates of a tree from a C++ object that keep the tree's comments.
#ifndef GROVE_CONVERT_H
#define GROVE_CONVERT_H

#include <grove/types.h>
#include <grove/value.h>

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>

// clang-format off
/// \file
/// Conversions between C++ types and `Json::Value`.
///
/// `toValue(x)` makes a value of `x`, `fromValue<T>(value)` a `T` of a value, and
/// `updateValue(target, x)` writes `x` into an existing tree, keeping its comments. They take:
///
/// | C++ type | JSON | notes |
/// |---|---|---|
/// | `bool` | boolean | only a boolean converts to `bool` |
/// | every integer type (`char` and its kin too) | integer | range-checked when read: an integer number of any kind (a double only when it holds an integer exactly) inside the type's range; unsigned types are written as unsigned values, as `Value(unsigned)` makes them |
/// | `float`, `double`, `long double` | number | any number is read (rounded to the nearest); `float` refuses a finite number beyond its range; `long double` goes through `double` |
/// | `std::string` | string | all bytes, NUL bytes included |
/// | `std::string_view` | string | read: borrows the value's text, valid while the value keeps its payload |
/// | `const char*`, `char*`, string literals | string | written only (the bytes before the first NUL) |
/// | `StaticString` | string | written only, borrowing the text as `Value(StaticString)` does |
/// | `std::nullptr_t`, `std::nullopt_t` | null | written only |
/// | `std::optional<T>` | null or `T`'s form | null is empty |
/// | `std::vector`, `std::deque`, `std::list`, `std::set`, `std::array` | array | `std::array` reads only an array of exactly its size; a set keeps one of equal elements; an absent index of a sparse array reads as null |
/// | `std::pair`, `std::tuple` | array of exactly that many elements | |
/// | `std::map`, `std::unordered_map` with `std::string` keys | object | |
/// | enumerations | their underlying integer | unless the type's own hooks say otherwise |
/// | `Value` | itself | copied whole |
/// | types declared with `GROVE_DEFINE_FIELDS` | object, one member per field | see `ConvertOptions` for missing and extra members |
/// | types with the hooks `toJsonValue` / `fromJsonValue` | what the hooks make | see below |
///
/// Everything nests freely. A type of your own joins in one of two ways, both written beside the
/// type, in its namespace, where argument-dependent lookup finds them:
///
/// - `GROVE_DEFINE_FIELDS(Type, member1, member2, ...)` lists public data members; each becomes
///   an object member named as the data member.
/// - A pair of hooks, each optional (write the direction you need):
///   `void toJsonValue(Json::Value& target, const Type& in)` and
///   `void fromJsonValue(const Json::Value& value, Type& out)`. A third parameter
///   `const Json::ConvertOptions&` may be added to either to receive the caller's options. The
///   library declares no function of these names, so yours never collide with its own. Inside,
///   use `fromMember` and `updateMember` for the members, so errors name them and updates keep
///   their comments. The hooks take precedence over everything else, enumerations included.
///
/// Reading failures throw `ConversionError`, a `LogicError` whose message names the JSON Pointer
/// of the value that failed, what was expected and what was found:
/// "in Json::fromValue: /servers/2/port: expected an integer from 0 to 65535, found the string
/// "80"". The root is shown as "(root)"; member names are escaped as JSON Pointer steps ("~0"
/// for '~', "~1" for '/').
// clang-format on

namespace Json {

/// How the conversions treat members that a struct declares and an object lacks, or the other
/// way round. The defaults are strict.
struct ConvertOptions {
  /// Reading a struct or calling `fromMember`: a declared member absent from the object keeps
  /// the value it had (the default-constructed value in `fromValue<T>` and inside containers).
  /// Off: an error, "expected a member, found none" at the member's pointer.
  bool allowMissingMembers = false;
  /// Reading a struct: members of the object that the struct does not declare are ignored. Off:
  /// an error at the first of them (in key order), "expected no such member (known members:
  /// NAME, NAME), found ..." naming what it holds.
  bool allowExtraMembers = false;
  /// Updating from a struct: members of the target object that the struct does not declare are
  /// removed, with their comments. Off: they are left as they are.
  bool removeUnknownMembers = false;
};

/// A failed conversion of a `Value` to a C++ type: a `LogicError` whose message is
/// "in Json::fromValue: POINTER: expected EXPECTED, found FOUND", POINTER being the JSON Pointer
/// of the value that failed, relative to the value given to the call, or "(root)" for that value
/// itself.
class GROVE_API ConversionError : public LogicError {
 public:
  /// A failure at the root: `expected` and `found` as the message shows them.
  ConversionError(String expected, String found);
  ~ConversionError() noexcept override;

  /// The JSON Pointer of the value that failed; empty for the root.
  const String& pointer() const noexcept { return pointer_; }
  /// What was expected, as in the message ("an integer from 0 to 65535").
  const String& expected() const noexcept { return expected_; }
  /// What was found, as in the message ("the string \"80\"").
  const String& found() const noexcept { return found_; }

  /// What a message says it found: "null", "the boolean true", "the integer 80", "the number
  /// 2.5", "the string \"80\"" (quoted as JSON text; past 40 bytes "a string of N bytes
  /// beginning \"...\""), "an array of 3 elements", "an empty object" and the like. For hooks
  /// that throw their own `ConversionError`.
  static String describe(const Value& found);

  /// \cond internal
  // Steps added while the failure unwinds out of the containers, innermost first.
  void prependMember(const char* name, std::size_t length);
  void prependIndex(ArrayIndex index);

  // The throws of the conversions, kept out of line.
  [[noreturn]] static void fail(const char* expected, const Value& found);
  [[noreturn]] static void failInteger(bool isSigned, LargestInt min, LargestUInt max,
                                       const Value& found);
  [[noreturn]] static void failSize(std::size_t size, const Value& found);
  [[noreturn]] static void failMissing(const char* name, std::size_t length);
  [[noreturn]] static void failExtra(const Value& object, const char* const* names,
                                     std::size_t count);
  /// \endcond

 private:
  void compose();

  String pointer_;
  String expected_;
  String found_;
};

/// \cond internal
// The steps of the conversions that work on a value's representation, out of line in the
// library so that each costs one call and no temporary value. Comments and offsets stay.
class GROVE_API ConvertSteps {
 public:
  static void setInt(Value& target, LargestInt payload);
  static void setUInt(Value& target, LargestUInt payload);
  static void setReal(Value& target, double payload);
  static void setBool(Value& target, bool payload);
  static void setString(Value& target, const char* begin, const char* end);
  static void setNull(Value& target);
  // An empty array or object, unless `target` is one already.
  static void makeArray(Value& target);
  static void makeObject(Value& target);
  // A new null element after the last one of the array `array`.
  static Value& appendNull(Value& array);
  // Copies of `count` names, kept until the process ends, so that member keys may borrow them
  // (no copy per member) and outlive the code that declared them.
  static const char* const* keepNames(const char* const* names, std::size_t count);
  // For the object `object` and `count` distinct names in bytewise order, kept by `keepNames`:
  // `slots[i]` is the member names[i], created null when absent, its key borrowing the name.
  static void demandMembers(Value& object, const char* const* names, const unsigned* lengths,
                            std::size_t count, Value** slots);
  // For the object `object` and `count` distinct names in bytewise order: `found[i]` is the
  // member names[i] or null. Returns how many members of the object are not named.
  static std::size_t findMembers(const Value& object, const char* const* names,
                                 const unsigned* lengths, std::size_t count, const Value** found);
  using ElementVisit = void (*)(void* context, ArrayIndex index, const Value& element);
  using MemberVisit = void (*)(void* context, const char* name, std::size_t length,
                               const Value& member);
  // Every index of the array `array` below its size, in order, absent ones as null.
  static void forEachElement(const Value& array, ElementVisit visit, void* context);
  // Every member of the object `object`, in key order.
  static void forEachMember(const Value& object, MemberVisit visit, void* context);
};
/// \endcond

/// Reads the member `name` (NUL-terminated) of the object `object` into `out`, for
/// `fromJsonValue` hooks and the fields of `GROVE_DEFINE_FIELDS`. Returns true when the member
/// was there; false, leaving `out` as it was, when it is absent and
/// `options.allowMissingMembers` is set. Throws `ConversionError` when `object` is not an object
/// ("expected an object"), when the member is absent ("expected a member, found none") and when
/// it does not convert, its name added to the pointer; `out` may then be partly written.
template <class T>
bool fromMember(const Value& object, const char* name, T& out,
                const ConvertOptions& options = ConvertOptions());

/// Writes `in` into the member `name` (NUL-terminated) of `target`, for `toJsonValue` hooks and
/// the fields of `GROVE_DEFINE_FIELDS`: a member that exists keeps its comments and changes only
/// its payload, a new member is added. A `target` that is not an object becomes an empty object
/// first, keeping its own comments. Throws what `updateValue` throws.
template <class T>
void updateMember(Value& target, const char* name, const T& in,
                  const ConvertOptions& options = ConvertOptions());

}  // namespace Json

#include <grove/detail/convert.h>

/// Declares the public data members of the struct or class `Type` (up to 48), in its namespace:
/// `GROVE_DEFINE_FIELDS(Server, host, port)` makes `Server` an object with the members "host"
/// and "port" for every conversion of this header. Reading takes the members in the order given
/// and reports the first that fails; missing and extra members are errors unless
/// `ConvertOptions` says otherwise. Updating writes them in that order, as `updateMember` does;
/// the keys of the members it creates borrow copies of the names that the library keeps until the
/// process ends (made once per type and never freed), so no member costs a copy of its name.
#define GROVE_DEFINE_FIELDS(Type, ...)                              \
  constexpr auto groveFields(const Type*) {                         \
    return ::std::make_tuple(GROVE_FIELDS_EACH(Type, __VA_ARGS__)); \
  }

namespace Json {

/// Makes a new value of `in` (see the table in this header); a `Value` is copied with its
/// comments. Throws `LogicError` "Null Value Passed to Value Constructor" for a null
/// `const char*`, and the errors of `Value::append` for a sequence of 4294967295 elements or
/// more.
template <class T>
Value toValue(const T& in, const ConvertOptions& options = ConvertOptions()) {
  if constexpr (std::is_same_v<T, Value>) {
    return in;
  } else {
    Value result;
    detail::write(result, in, options);
    return result;
  }
}

/// Writes `in` into `target`, keeping the comments of every value that stays: a scalar keeps its
/// comments and changes its payload (as `copyPayload` does); an object from a struct updates the
/// members the struct declares in place, adds the missing ones and leaves the others
/// (`options.removeUnknownMembers` removes them); an object from a map ends up with exactly the
/// map's members; an array updates its first elements in place, then appends or removes
/// elements to match. A value of another kind than the new one becomes that kind, keeping its
/// comments. Hooks decide for themselves. Throws what `toValue` throws; `target` may then hold
/// part of the update: every value in it old or new, new members of a struct possibly null.
template <class T>
void updateValue(Value& target, const T& in, const ConvertOptions& options = ConvertOptions()) {
  detail::write(target, in, options);
}

/// Reads `value` into `out` (see the table in this header). Members of a struct that
/// `options.allowMissingMembers` lets be absent keep the values `out` had. Throws
/// `ConversionError` naming the value that failed; when `T` is copy constructible, `out` is then
/// unchanged (the conversion works on a copy), otherwise it may be partly written.
template <class T>
void fromValue(const Value& value, T& out, const ConvertOptions& options = ConvertOptions()) {
  if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
    T converted(out);
    detail::read(value, converted, options);
    out = std::move(converted);
  } else {
    detail::read(value, out, options);
  }
}

/// Reads `value` into a default-constructed `T` and returns it. Throws `ConversionError` naming
/// the value that failed.
template <class T>
T fromValue(const Value& value, const ConvertOptions& options = ConvertOptions()) {
  T converted{};
  detail::read(value, converted, options);
  return converted;
}

template <class T>
bool fromMember(const Value& object, const char* name, T& out, const ConvertOptions& options) {
  if (!object.isObject()) ConversionError::fail("an object", object);
  return detail::readFound(object.find(name, name + std::strlen(name)), name, out, options);
}

template <class T>
void updateMember(Value& target, const char* name, const T& in, const ConvertOptions& options) {
  ConvertSteps::makeObject(target);
  detail::write(target[name], in, options);
}

/// A value converted from anything `toValue` takes: the element type of `array` and `object`.
/// A `Value` rvalue is moved in, not copied.
class Converted {
 public:
  /// Converts `in` (a `Value` rvalue is moved).
  template <class T, std::enable_if_t<!std::is_same_v<std::decay_t<T>, Converted>, int> = 0>
  Converted(T&& in)  // NOLINT: implicit, so that braced lists of mixed types work
      : value_(make(std::forward<T>(in))) {}

  /// Moves the converted value out; the element is left null.
  Value take() const { return std::move(value_); }

 private:
  template <class T>
  static Value make(T&& in) {
    if constexpr (std::is_same_v<std::decay_t<T>, Value> && !std::is_lvalue_reference_v<T>) {
      return std::move(in);
    } else {
      return toValue(in);
    }
  }

  // Mutable because initializer lists hand out their elements as const: moving out avoids a
  // deep copy of every nested document.
  mutable Value value_;
};

/// A member name and its converted value: the element type of `object`.
struct ConvertedMember {
  /// The member `memberName` holding `memberValue`.
  ConvertedMember(String memberName, Converted memberValue)
      : name(std::move(memberName)), value(std::move(memberValue)) {}
  /// The member name, all bytes.
  String name;
  /// The member's value.
  Converted value;
};

/// An array of the given elements, in order, each converted as `toValue` converts it:
/// `Json::array({1, "two", 3.0, nullptr})`. Throws what `toValue` throws.
inline Value array(std::initializer_list<Converted> elements) {
  Value result(arrayValue);
  for (const Converted& element : elements) result.append(element.take());
  return result;
}

/// An object of the given members, each value converted as `toValue` converts it:
/// `Json::object({{"name", "grove"}, {"sizes", Json::array({1, 2})}})`. Of a repeated name the
/// last value is kept. Throws what `toValue` throws.
inline Value object(std::initializer_list<ConvertedMember> members) {
  Value result(objectValue);
  for (const ConvertedMember& member : members) result[member.name] = member.value.take();
  return result;
}

}  // namespace Json

#endif  // GROVE_CONVERT_H
