// The machinery behind grove/convert.h: type dispatch, containers, struct fields and the
// member-list macros. Included by grove/convert.h only; nothing here is API.
#ifndef GROVE_DETAIL_CONVERT_H
#define GROVE_DETAIL_CONVERT_H

#ifndef GROVE_CONVERT_H
#error "include <grove/convert.h> instead"
#endif

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Json {
namespace detail {

// False, but dependent on T: a static_assert on it fires when the branch holding it is
// instantiated for some type. A plain false could be rejected as soon as the template is defined,
// for supported types too.
template <class T>
inline constexpr bool kDependentFalse = false;

// ---- which family a type belongs to ----

template <class T>
struct IsSequence : std::false_type {};
// The family traits match the exact container template with whatever allocator it has; a class
// derived from std::vector is not matched and needs fields or hooks.
template <class E, class A>
struct IsSequence<std::vector<E, A>> : std::true_type {};
template <class E, class A>
struct IsSequence<std::deque<E, A>> : std::true_type {};
template <class E, class A>
struct IsSequence<std::list<E, A>> : std::true_type {};

// Kept apart from IsSequence because reading differs: set elements are const once inserted, so
// they cannot be converted in place.
template <class T>
struct IsSet : std::false_type {};
template <class K, class C, class A>
struct IsSet<std::set<K, C, A>> : std::true_type {};

// Kept apart as well: its length is fixed, so reading can neither clear it nor append to it.
template <class T>
struct IsStdArray : std::false_type {};
template <class E, std::size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {};

template <class T>
struct IsTuple : std::false_type {};
template <class A, class B>
struct IsTuple<std::pair<A, B>> : std::true_type {};
template <class... E>
struct IsTuple<std::tuple<E...>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

// The key must be String. A map with other keys matches no family and ends in the static_assert of
// write or read.
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<String, V, C, A>> : std::true_type {};
template <class V, class H, class E, class A>
struct IsStringMap<std::unordered_map<String, V, H, E, A>> : std::true_type {};

// A string literal reaches write as an array: for "abc" T is char[4], not const char*.
template <class T>
inline constexpr bool kIsCharArray =
    std::is_array_v<T>&& std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>;

// ---- the user's hooks, found by argument-dependent lookup ----

template <class T, class = void>
struct HasToHookWithOptions : std::false_type {};
// The unqualified call is looked up when the trait is instantiated, so a hook declared after this
// header is found too. It has to be declared before the first conversion of its type, because the
// answer is then fixed. An ill-formed call selects the false primary template.
template <class T>
struct HasToHookWithOptions<
    T, std::void_t<decltype(toJsonValue(std::declval<Value&>(), std::declval<const T&>(),
                                        std::declval<const ConvertOptions&>()))>> : std::true_type {
};

template <class T, class = void>
struct HasToHook : std::false_type {};
template <class T>
struct HasToHook<
    T, std::void_t<decltype(toJsonValue(std::declval<Value&>(), std::declval<const T&>()))>>
    : std::true_type {};

template <class T, class = void>
struct HasFromHookWithOptions : std::false_type {};
template <class T>
struct HasFromHookWithOptions<
    T, std::void_t<decltype(fromJsonValue(std::declval<const Value&>(), std::declval<T&>(),
                                          std::declval<const ConvertOptions&>()))>>
    : std::true_type {};

template <class T, class = void>
struct HasFromHook : std::false_type {};
template <class T>
struct HasFromHook<
    T, std::void_t<decltype(fromJsonValue(std::declval<const Value&>(), std::declval<T&>()))>>
    : std::true_type {};

// GROVE_DEFINE_FIELDS defines groveFields(const T*) beside the type.
template <class T, class = void>
struct HasFields : std::false_type {};
// The null pointer carries only the type; no object is needed. Since a pointer to a derived class
// converts to one to its base, a struct derived from a declared one, without fields of its own, is
// converted with the base's fields.
template <class T>
struct HasFields<T, std::void_t<decltype(groveFields(static_cast<const T*>(nullptr)))>>
    : std::true_type {};

// One member of a struct declared with GROVE_DEFINE_FIELDS.
template <class T, class M>
struct Field {
  // Points at the literal made by #member, so it lives as long as the program.
  const char* name;
  M T::*member;
};

template <class T, class M>
constexpr Field<T, M> makeField(const char* name, M T::*member) {
  return {name, member};
}

// The member names of a struct, sorted as the member map sorts them, so that the library finds
// or creates them all in one pass.
template <std::size_t N>
struct FieldTable {
  const char* names[N];     // in bytewise order
  unsigned lengths[N];      // of names[]
  std::size_t rank[N];      // rank[d]: the place in names[] of the field declared d-th
  const char* declared[N];  // in declaration order
};

// Bytewise, the shorter first on a common prefix, as member keys are ordered.
constexpr bool nameBefore(const char* a, const char* b) {
  // No length is needed, as both names end in NUL. "ab" against "abc" stops at the third byte, 0 <
  // 'c', and gives true; equal names stop at the shared NUL and give false, which keeps the order
  // strict.
  for (;; ++a, ++b) {
    // Compared unsigned, so that bytes above 127 sort after ASCII whether or not plain char is
    // signed.
    const unsigned char x = static_cast<unsigned char>(*a);
    const unsigned char y = static_cast<unsigned char>(*b);
    if (x != y || x == 0) return x < y;
  }
}

// A counting loop because std::strlen is not guaranteed to work in constant expressions.
constexpr unsigned nameLength(const char* name) {
  unsigned length = 0;
  while (name[length] != '\0') ++length;
  return length;
}

// Sorts places instead of the names themselves: order[p] ends up as the declaration index of the
// p-th name in bytewise order, and the table is filled from it. Everything here must stay usable
// at compile time.
template <class Fields, std::size_t... I>
constexpr auto makeFieldTable(const Fields& fields, std::index_sequence<I...>) {
  constexpr std::size_t count = sizeof...(I);
  // The braces are needed: a constexpr function may not leave a variable uninitialized in C++17.
  FieldTable<count> table{};
  std::size_t order[count] = {I...};
  const char* const declared[count] = {std::get<I>(fields).name...};
  // Insertion sort: each name moves left while it sorts before its neighbour. Declared as port,
  // host, name, the order goes from 0, 1, 2 to 1, 2, 0.
  for (std::size_t i = 1; i < count; ++i) {
    for (std::size_t j = i; j > 0 && nameBefore(declared[order[j]], declared[order[j - 1]]); --j) {
      // Swapped by hand, since std::swap is not constexpr before C++20.
      const std::size_t swapped = order[j];
      order[j] = order[j - 1];
      order[j - 1] = swapped;
    }
  }
  for (std::size_t place = 0; place < count; ++place) {
    table.names[place] = declared[order[place]];
    table.lengths[place] = nameLength(declared[order[place]]);
    // Inverts the order: with port, host, name and the order 1, 2, 0, rank becomes 2, 0, 1, so
    // port, declared first, is found at place 2.
    table.rank[order[place]] = place;
    table.declared[place] = declared[place];
  }
  return table;
}

// Takes the field tuple from the user's groveFields and computes the table at compile time;
// writeFields and readFields each hold the result in a static constexpr variable.
template <class T>
constexpr auto fieldTableOf() {
  constexpr auto fields = groveFields(static_cast<const T*>(nullptr));
  return makeFieldTable(fields,
                        std::make_index_sequence<std::tuple_size<decltype(fields)>::value>());
}

// ---- writing ----

template <class T>
void write(Value& target, const T& in, const ConvertOptions& options);

// Elements that exist keep their comments; new ones are appended, surplus ones removed.
template <class Range>
void writeArray(Value& target, const Range& in, const ConvertOptions& options) {
  // Comes before size() is read: another kind is turned into an empty array first, so that an
  // object's member count is not mistaken for a number of elements.
  ConvertSteps::makeArray(target);
  const ArrayIndex old = target.size();
  ArrayIndex index = 0;
  for (const auto& element : in) {
    // With 3 old elements and 5 new ones, indices 0 to 2 are written in place and 2 elements are
    // appended; with 2 new ones the third old element is cut off below.
    write(index < old ? target[index] : ConvertSteps::appendNull(target), element, options);
    ++index;
  }
  if (index < old) target.resize(index);
}

template <class Tuple, std::size_t... I>
void writeTuple(Value& target, const Tuple& in, const ConvertOptions& options,
                std::index_sequence<I...>) {
  // The fold below runs left to right, so elements that do not exist yet are created in index
  // order. Surplus ones go afterwards, which leaves exactly as many as the tuple has.
  ConvertSteps::makeArray(target);
  (write(target[ArrayIndex(I)], std::get<I>(in), options), ...);
  if (target.size() > sizeof...(I)) target.resize(ArrayIndex(sizeof...(I)));
}

// The map is the whole object: members it does not hold are removed.
template <class Map>
void writeMap(Value& target, const Map& in, const ConvertOptions& options) {
  // Stale members go first, and the survivors are then overwritten in place, which is what keeps
  // their comments. A target of another kind has no members to sort out and is replaced by
  // makeObject.
  if (target.isObject() && !target.empty()) {
    for (const String& name : target.getMemberNames()) {
      if (in.find(name) == in.end()) {
        // The name is passed as a range, so one with a NUL byte inside is matched whole; the null
        // pointer says that the removed value is not wanted.
        target.removeMember(name.data(), name.data() + name.size(), nullptr);
      }
    }
  }
  ConvertSteps::makeObject(target);
  for (const auto& member : in) write(target[member.first], member.second, options);
}

// Compares up to the first NUL, so a name with a NUL inside would match its own beginning. The
// caller has to rule that out.
inline bool isFieldName(const char* const* names, std::size_t count, const char* name) {
  for (std::size_t i = 0; i < count; ++i) {
    if (std::strcmp(names[i], name) == 0) return true;
  }
  return false;
}

// Removes the members of `target` whose names are not among `names`.
inline void removeMembersExcept(Value& target, const char* const* names, std::size_t count) {
  for (const String& name : target.getMemberNames()) {
    // The length test catches a name with a NUL inside: "host", NUL, "x" has 6 bytes but a strlen
    // of 4, so it is removed instead of passing for "host".
    if (name.size() != std::strlen(name.c_str()) || !isFieldName(names, count, name.c_str())) {
      target.removeMember(name.data(), name.data() + name.size(), nullptr);
    }
  }
}

// Fetches all member slots in one call, in sorted order, then writes the fields in declaration
// order, using rank to get from one order to the other. If a write throws, the fields after it are
// not written, and new members among them stay null.
template <class T, class Fields, std::size_t... I>
void writeFields(Value& target, const T& in, const Fields& fields, const ConvertOptions& options,
                 std::index_sequence<I...>) {
  static constexpr auto table = fieldTableOf<T>();
  constexpr std::size_t count = sizeof...(I);
  ConvertSteps::makeObject(target);
  // Done before the slots are fetched, so that nothing is removed from the object while pointers
  // to its members are held.
  if (options.removeUnknownMembers && !target.empty()) {
    removeMembersExcept(target, table.names, count);
  }
  // A local static, so the names are copied once per instantiation, on the first write. The keys
  // of new members borrow these copies rather than the table's own strings.
  static const char* const* const kept = ConvertSteps::keepNames(table.names, count);
  // Pointers into target, all filled by demandMembers. They serve for the writes below, which
  // change the members' values but neither add nor remove members of this object.
  Value* slots[count];
  ConvertSteps::demandMembers(target, kept, table.lengths, count, slots);
  (write(*slots[table.rank[I]], in.*(std::get<I>(fields).member), options), ...);
}

// A Value is copied whole, except that a target with comments keeps them.
inline void writeValue(Value& target, const Value& in) {
  // A comment in any one of the three places is enough to make the target keep its own.
  const bool hasComments = target.hasComment(commentBefore) ||
                           target.hasComment(commentAfterOnSameLine) ||
                           target.hasComment(commentAfter);
  if (hasComments) {
    target.copyPayload(in);
  } else {
    target = in;
  }
}

// The first branch that matches wins, so their order is part of the contract: hooks come before
// everything, and of two hooks the one taking options is preferred. Containers call back into
// write for their elements, which lets hooks and fields work at any depth.
template <class T>
void write(Value& target, const T& in, const ConvertOptions& options) {
  if constexpr (HasToHookWithOptions<T>::value) {
    toJsonValue(target, in, options);
  } else if constexpr (HasToHook<T>::value) {
    toJsonValue(target, in);
  } else if constexpr (std::is_same_v<T, Value>) {
    writeValue(target, in);
  } else if constexpr (HasFields<T>::value) {
    constexpr auto fields = groveFields(static_cast<const T*>(nullptr));
    writeFields(target, in, fields, options,
                std::make_index_sequence<std::tuple_size<decltype(fields)>::value>());
  } else if constexpr (std::is_same_v<T, bool>) {
    // Tested before the integers because std::is_integral holds for bool too; further down it
    // would be written as a number.
    ConvertSteps::setBool(target, in);
  } else if constexpr (std::is_integral_v<T>) {
    // The signedness of the C++ type picks the kind, not the sign of the number. Plain char
    // therefore follows the platform.
    if constexpr (std::is_signed_v<T>) {
      ConvertSteps::setInt(target, LargestInt(in));
    } else {
      ConvertSteps::setUInt(target, LargestUInt(in));
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    ConvertSteps::setReal(target, static_cast<double>(in));
  } else if constexpr (std::is_enum_v<T>) {
    // Goes through write again, so the signedness of the underlying type decides between the two
    // integer kinds.
    write(target, static_cast<std::underlying_type_t<T>>(in), options);
  } else if constexpr (std::is_same_v<T, String> || std::is_same_v<T, std::string_view>) {
    ConvertSteps::setString(target, in.data(), in.data() + in.size());
  } else if constexpr (std::is_same_v<T, StaticString> || std::is_same_v<T, const char*> ||
                       std::is_same_v<T, char*> || kIsCharArray<T>) {
    // Through the constructor, which refuses a null pointer.
    Value text(in);
    // Swaps the payload alone, so the target's comments stay; the old payload ends with the
    // temporary.
    target.swapPayload(text);
  } else if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::nullopt_t>) {
    ConvertSteps::setNull(target);
  } else if constexpr (IsOptional<T>::value) {
    if (in) {
      write(target, *in, options);
    } else {
      ConvertSteps::setNull(target);
    }
  } else if constexpr (IsSequence<T>::value || IsSet<T>::value || IsStdArray<T>::value) {
    writeArray(target, in, options);
  } else if constexpr (IsTuple<T>::value) {
    writeTuple(target, in, options, std::make_index_sequence<std::tuple_size<T>::value>());
  } else if constexpr (IsStringMap<T>::value) {
    writeMap(target, in, options);
  } else {
    static_assert(kDependentFalse<T>,
                  "no conversion of this type to Json::Value: declare its members with "
                  "GROVE_DEFINE_FIELDS, or write toJsonValue(Json::Value&, const T&) beside it");
  }
}

// ---- reading ----

template <class T>
void read(const Value& value, T& out, const ConvertOptions& options);

// Adds one step of the pointer while the failure unwinds. For "/servers/2/port", "port" is put in
// front first, then 2, then "servers". The error is caught by reference and rethrown with a bare
// throw, so each level extends the same object; other exceptions pass untouched.
template <class T>
void readElement(const Value& element, ArrayIndex index, T& out, const ConvertOptions& options) {
  try {
    read(element, out, options);
  } catch (ConversionError& error) {
    error.prependIndex(index);
    throw;
  }
}

// Calls visit(index, element) for every index below size(), absent ones as null.
template <class Visit>
void forEachElement(const Value& array, Visit& visit) {
  // A lambda without captures converts to the plain function pointer the library takes, and the
  // visitor travels as the void pointer. This keeps the library function out of the templates; the
  // visitor need live only for the duration of the call.
  ConvertSteps::forEachElement(
      array,
      [](void* context, ArrayIndex index, const Value& element) {
        (*static_cast<Visit*>(context))(index, element);
      },
      &visit);
}

// Reads a member found by name (null when absent), naming it in any failure.
template <class T>
bool readFound(const Value* member, const char* name, T& out, const ConvertOptions& options) {
  // Absent and null are different: a member holding null goes on to read, where an optional
  // becomes empty. An absent member is an error even for an optional field, unless missing members
  // are allowed.
  if (member == nullptr) {
    if (options.allowMissingMembers) return false;
    // Stays outside the try block: failMissing is given the name already, and the handler below
    // would add it a second time. It does not return, so member is not null from here on.
    ConversionError::failMissing(name, std::strlen(name));
  }
  try {
    read(*member, out, options);
  } catch (ConversionError& error) {
    error.prependMember(name, std::strlen(name));
    throw;
  }
  return true;
}

// Accepts a number of any kind that the type holds exactly. Each success returns; each number out
// of range breaks out of the switch to the one failure at the end, which states the limits.
template <class I>
void readInteger(const Value& value, I& out) {
  using Limits = std::numeric_limits<I>;
  switch (value.type()) {
    case intValue: {
      const LargestInt x = value.asLargestInt();
      if constexpr (Limits::is_signed) {
        // A type as wide as LargestInt holds every x, so the comparison is left out for it.
        if constexpr (sizeof(I) < sizeof(LargestInt)) {
          if (x < LargestInt(Limits::min()) || x > LargestInt(Limits::max())) break;
        }
      } else {
        // Negative numbers are refused before the cast to unsigned, which would turn -1 into the
        // largest value.
        if (x < 0) break;
        if constexpr (sizeof(I) < sizeof(LargestInt)) {
          if (LargestUInt(x) > LargestUInt(Limits::max())) break;
        }
      }
      out = static_cast<I>(x);
      return;
    }
    case uintValue: {
      const LargestUInt x = value.asLargestUInt();
      // Skipped only for unsigned types of full width, which hold every x. A signed type of the
      // same width still needs it, as its maximum is about half as large.
      if constexpr (sizeof(I) < sizeof(LargestUInt) || Limits::is_signed) {
        if (x > LargestUInt(Limits::max())) break;
      }
      out = static_cast<I>(x);
      return;
    }
    case doubleValue: {
      const double x = value.asDouble();
      // One past the maximum, as a power of two that a double holds exactly; the maximum of a
      // 64-bit type would itself be rounded up. For a 32-bit int, high is 2147483648 and low is
      // -2147483648.
      const double high = std::ldexp(1.0, Limits::digits);
      const double low = Limits::is_signed ? -high : 0.0;
      // The range is tested before the cast, which is undefined for numbers outside it. For int
      // 3.0 passes, while 2.5 and 2147483648.0 fail; NaN fails both comparisons, and infinities
      // lie outside the range.
      if (x >= low && x < high && std::trunc(x) == x) {
        out = static_cast<I>(x);
        return;
      }
      break;
    }
    default:
      break;
  }
  ConversionError::failInteger(Limits::is_signed, LargestInt(Limits::min()),
                               LargestUInt(Limits::max()), value);
}

template <class F>
void readFloating(const Value& value, F& out) {
  switch (value.type()) {
    case intValue:
    case uintValue:
    case doubleValue: {
      const double x = value.asDouble();
      if constexpr (sizeof(F) < sizeof(double)) {
        // Infinities and NaN are let through, since float has them too. A finite 1e39 is beyond
        // the float maximum of about 3.4e38 and is refused before the cast.
        if (std::isfinite(x) && std::fabs(x) > double(std::numeric_limits<F>::max())) {
          ConversionError::fail("a number in the range of float", value);
        }
      }
      out = static_cast<F>(x);
      return;
    }
    default:
      ConversionError::fail("a number", value);
  }
}

// The bytes of a string value; a string made from a null StaticString has none.
inline std::string_view stringBytes(const Value& value) {
  if (!value.isString()) ConversionError::fail("a string", value);
  const char* begin = nullptr;
  const char* end = nullptr;
  // No bytes to point at is read as the empty string, not as a failure.
  if (!value.getString(&begin, &end)) return std::string_view();
  // Borrows the text of value without copying; the String branch of read copies it, the
  // string_view branch hands the borrowing on.
  return std::string_view(begin, std::size_t(end - begin));
}

inline void requireArray(const Value& value) {
  if (!value.isArray()) ConversionError::fail("an array", value);
}

inline void requireArrayOf(const Value& value, std::size_t size) {
  // The kind is tested first, so an object with the right number of members does not pass as an
  // array.
  if (!value.isArray() || value.size() != size) ConversionError::failSize(size, value);
}

template <class Seq>
void readSequence(const Value& value, Seq& out, const ConvertOptions& options) {
  using Element = typename Seq::value_type;
  requireArray(value);
  // Cleared after the kind check, so a value that is no array leaves out as it was. Starting empty
  // also means that elements begin default-constructed and inherit nothing from old ones.
  out.clear();
  auto visit = [&](ArrayIndex index, const Value& element) {
    // True when the container hands out real references, as vector, deque and list do. The element
    // is then created at the end and converted in place, with no copy; if its conversion fails, it
    // stays there partly written.
    if constexpr (std::is_same_v<typename Seq::reference, Element&>) {
      readElement(element, index, out.emplace_back(), options);
    } else {
      // std::vector<bool> has no element to convert into.
      Element converted{};
      readElement(element, index, converted, options);
      out.push_back(converted);
    }
  };
  forEachElement(value, visit);
}

template <class Set>
void readSet(const Value& value, Set& out, const ConvertOptions& options) {
  requireArray(value);
  out.clear();
  auto visit = [&](ArrayIndex index, const Value& element) {
    // Converted outside the set, because its place depends on the finished value and it is const
    // once inside.
    typename Set::value_type converted{};
    readElement(element, index, converted, options);
    // An element equal to an earlier one is dropped here: [1, 1, 2] gives a set of 2 elements.
    out.insert(std::move(converted));
  };
  forEachElement(value, visit);
}

template <class A>
void readStdArray(const Value& value, A& out, const ConvertOptions& options) {
  requireArrayOf(value, out.size());
  for (ArrayIndex index = 0; index < out.size(); ++index) {
    // Reset first, so that struct members missing from the JSON get their defaults and not what
    // this slot held before.
    out[index] = typename A::value_type{};
    readElement(value[index], index, out[index], options);
  }
}

template <class Tuple, std::size_t... I>
void readTuple(const Value& value, Tuple& out, const ConvertOptions& options,
               std::index_sequence<I...>) {
  // After this check the indices below match the elements one to one. Each element is reset, then
  // read, from left to right, so the first that fails is the one reported.
  requireArrayOf(value, sizeof...(I));
  ((std::get<I>(out) = std::tuple_element_t<I, Tuple>{},
    readElement(value[ArrayIndex(I)], ArrayIndex(I), std::get<I>(out), options)),
   ...);
}

template <class Map>
void readMap(const Value& value, Map& out, const ConvertOptions& options) {
  if (!value.isObject()) ConversionError::fail("an object", value);
  out.clear();
  auto visit = [&](const char* name, std::size_t length, const Value& member) {
    // Members come in bytewise order, which is std::string's: the hint is the right place.
    auto slot = out.emplace_hint(out.end(), std::piecewise_construct,
                                 std::forward_as_tuple(name, length), std::forward_as_tuple());
    try {
      // The entry is already in the map and is filled in place, so a failure leaves it there
      // partly converted.
      read(member, slot->second, options);
    } catch (ConversionError& error) {
      error.prependMember(name, length);
      throw;
    }
  };
  using Visit = decltype(visit);
  ConvertSteps::forEachMember(
      value,
      [](void* context, const char* name, std::size_t length, const Value& member) {
        (*static_cast<Visit*>(context))(name, length, member);
      },
      &visit);
}

// Looks all declared names up in one call, then converts them in declaration order. The search
// also counts undeclared members, so no second pass is needed to detect them.
template <class T, class Fields, std::size_t... I>
void readFields(const Value& value, T& out, const Fields& fields, const ConvertOptions& options,
                std::index_sequence<I...>) {
  static constexpr auto table = fieldTableOf<T>();
  constexpr std::size_t count = sizeof...(I);
  if (!value.isObject()) ConversionError::fail("an object", value);
  // Filled by findMembers for each declared name, with null for an absent one. The table's names
  // are passed directly, without keepNames, because a lookup leaves no key behind that borrows
  // them.
  const Value* found[count];
  const std::size_t unknown =
      ConvertSteps::findMembers(value, table.names, table.lengths, count, found);
  // In declaration order, so that the first failing member is the one reported.
  (readFound(found[table.rank[I]], std::get<I>(fields).name, out.*(std::get<I>(fields).member),
             options),
   ...);
  // Judged after the declared fields, so their failures come first: an object with "hots" in place
  // of "host" is reported as lacking "host", unless missing members are allowed.
  if (unknown != 0 && !options.allowExtraMembers) {
    ConversionError::failExtra(value, table.declared, count);
  }
}

// The counterpart of write, with the same precedence: hooks, then Value, then fields, then the
// built-in families. Arrays, maps, fields and optionals come back here for what they hold, and the
// callers add the step to any failure.
template <class T>
void read(const Value& value, T& out, const ConvertOptions& options) {
  if constexpr (HasFromHookWithOptions<T>::value) {
    fromJsonValue(value, out, options);
  } else if constexpr (HasFromHook<T>::value) {
    fromJsonValue(value, out);
  } else if constexpr (std::is_same_v<T, Value>) {
    out = value;
  } else if constexpr (HasFields<T>::value) {
    constexpr auto fields = groveFields(static_cast<const T*>(nullptr));
    readFields(value, out, fields, options,
               std::make_index_sequence<std::tuple_size<decltype(fields)>::value>());
  } else if constexpr (std::is_same_v<T, bool>) {
    // Nothing is coerced: the number 1 and the string "true" are refused.
    if (!value.isBool()) ConversionError::fail("a boolean", value);
    out = value.asBool();
  } else if constexpr (std::is_integral_v<T>) {
    readInteger(value, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    readFloating(value, out);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    // Checks the range of the underlying type, not whether the number belongs to a named
    // enumerator.
    readInteger(value, raw);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_same_v<T, String>) {
    const std::string_view bytes = stringBytes(value);
    out.assign(bytes.data(), bytes.size());
  } else if constexpr (std::is_same_v<T, std::string_view>) {
    out = stringBytes(value);
  } else if constexpr (IsOptional<T>::value) {
    if (value.isNull()) {
      out.reset();
    } else {
      // emplace makes a fresh object even when out held one, so missing members fall back to
      // defaults and not to earlier contents.
      read(value, out.emplace(), options);
    }
  } else if constexpr (IsSequence<T>::value) {
    readSequence(value, out, options);
  } else if constexpr (IsSet<T>::value) {
    readSet(value, out, options);
  } else if constexpr (IsStdArray<T>::value) {
    readStdArray(value, out, options);
  } else if constexpr (IsTuple<T>::value) {
    readTuple(value, out, options, std::make_index_sequence<std::tuple_size<T>::value>());
  } else if constexpr (IsStringMap<T>::value) {
    readMap(value, out, options);
  } else if constexpr (std::is_pointer_v<T>) {
    // Has its own branch for the sake of its message; a pointer would leave open who owns the
    // text.
    static_assert(kDependentFalse<T>,
                  "a pointer cannot hold a converted value: convert strings to std::string, "
                  "or to std::string_view, which borrows the text of the value");
  } else {
    static_assert(kDependentFalse<T>,
                  "no conversion of Json::Value to this type: declare its members with "
                  "GROVE_DEFINE_FIELDS, or write fromJsonValue(const Json::Value&, T&) beside it");
  }
}

}  // namespace detail
}  // namespace Json

// ---- the member list of GROVE_DEFINE_FIELDS: one field descriptor per name ----

#define GROVE_FIELDS_ONE(Type, member) ::Json::detail::makeField(#member, &Type::member)
// Ends the chain. Macros cannot recurse, so each count has its own: it describes the first name
// and hands the rest to the macro one lower. The last adds no comma, which leaves a clean argument
// list for make_tuple.
#define GROVE_FIELDS_1(Type, m) GROVE_FIELDS_ONE(Type, m)
#define GROVE_FIELDS_2(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_1(Type, __VA_ARGS__)
#define GROVE_FIELDS_3(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_2(Type, __VA_ARGS__)
#define GROVE_FIELDS_4(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_3(Type, __VA_ARGS__)
#define GROVE_FIELDS_5(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_4(Type, __VA_ARGS__)
#define GROVE_FIELDS_6(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_5(Type, __VA_ARGS__)
#define GROVE_FIELDS_7(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_6(Type, __VA_ARGS__)
#define GROVE_FIELDS_8(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_7(Type, __VA_ARGS__)
#define GROVE_FIELDS_9(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_8(Type, __VA_ARGS__)
#define GROVE_FIELDS_10(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_9(Type, __VA_ARGS__)
#define GROVE_FIELDS_11(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_10(Type, __VA_ARGS__)
#define GROVE_FIELDS_12(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_11(Type, __VA_ARGS__)
#define GROVE_FIELDS_13(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_12(Type, __VA_ARGS__)
#define GROVE_FIELDS_14(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_13(Type, __VA_ARGS__)
#define GROVE_FIELDS_15(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_14(Type, __VA_ARGS__)
#define GROVE_FIELDS_16(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_15(Type, __VA_ARGS__)
#define GROVE_FIELDS_17(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_16(Type, __VA_ARGS__)
#define GROVE_FIELDS_18(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_17(Type, __VA_ARGS__)
#define GROVE_FIELDS_19(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_18(Type, __VA_ARGS__)
#define GROVE_FIELDS_20(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_19(Type, __VA_ARGS__)
#define GROVE_FIELDS_21(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_20(Type, __VA_ARGS__)
#define GROVE_FIELDS_22(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_21(Type, __VA_ARGS__)
#define GROVE_FIELDS_23(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_22(Type, __VA_ARGS__)
#define GROVE_FIELDS_24(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_23(Type, __VA_ARGS__)
#define GROVE_FIELDS_25(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_24(Type, __VA_ARGS__)
#define GROVE_FIELDS_26(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_25(Type, __VA_ARGS__)
#define GROVE_FIELDS_27(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_26(Type, __VA_ARGS__)
#define GROVE_FIELDS_28(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_27(Type, __VA_ARGS__)
#define GROVE_FIELDS_29(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_28(Type, __VA_ARGS__)
#define GROVE_FIELDS_30(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_29(Type, __VA_ARGS__)
#define GROVE_FIELDS_31(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_30(Type, __VA_ARGS__)
#define GROVE_FIELDS_32(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_31(Type, __VA_ARGS__)
#define GROVE_FIELDS_33(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_32(Type, __VA_ARGS__)
#define GROVE_FIELDS_34(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_33(Type, __VA_ARGS__)
#define GROVE_FIELDS_35(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_34(Type, __VA_ARGS__)
#define GROVE_FIELDS_36(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_35(Type, __VA_ARGS__)
#define GROVE_FIELDS_37(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_36(Type, __VA_ARGS__)
#define GROVE_FIELDS_38(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_37(Type, __VA_ARGS__)
#define GROVE_FIELDS_39(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_38(Type, __VA_ARGS__)
#define GROVE_FIELDS_40(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_39(Type, __VA_ARGS__)
#define GROVE_FIELDS_41(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_40(Type, __VA_ARGS__)
#define GROVE_FIELDS_42(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_41(Type, __VA_ARGS__)
#define GROVE_FIELDS_43(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_42(Type, __VA_ARGS__)
#define GROVE_FIELDS_44(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_43(Type, __VA_ARGS__)
#define GROVE_FIELDS_45(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_44(Type, __VA_ARGS__)
#define GROVE_FIELDS_46(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_45(Type, __VA_ARGS__)
#define GROVE_FIELDS_47(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_46(Type, __VA_ARGS__)
#define GROVE_FIELDS_48(Type, m, ...) GROVE_FIELDS_ONE(Type, m), GROVE_FIELDS_47(Type, __VA_ARGS__)
// Counts by shifting: the names push the falling numbers to the right, and PICK returns its 49th
// argument. Two names leave room for 46 numbers, 48 down to 3, before it, so the 49th is 2. The
// closing 0 keeps the variadic part of PICK from being empty when there is one name.
#define GROVE_FIELDS_COUNT(...)                                                                  \
  GROVE_FIELDS_PICK(__VA_ARGS__, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, \
                    32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,  \
                    13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
// Raising the limit means extending three things together: these placeholders, the numbers in
// GROVE_FIELDS_COUNT and the chain above. With 49 names the last name itself would be picked as
// the count.
#define GROVE_FIELDS_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, \
                          _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30,  \
                          _31, _32, _33, _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44,  \
                          _45, _46, _47, _48, N, ...)                                            \
  N
// The extra level is needed because operands of ## are not expanded: called directly, the inner
// macro would paste the name GROVE_FIELDS_COUNT and not the number it yields.
#define GROVE_FIELDS_GLUE(a, b) GROVE_FIELDS_GLUE_(a, b)
#define GROVE_FIELDS_GLUE_(a, b) a##b
// For (Server, host, port) the count is 2, so this becomes GROVE_FIELDS_2(Server, host, port) and
// then makeField("host", &Server::host), makeField("port", &Server::port).
#define GROVE_FIELDS_EACH(Type, ...) \
  GROVE_FIELDS_GLUE(GROVE_FIELDS_, GROVE_FIELDS_COUNT(__VA_ARGS__))(Type, __VA_ARGS__)

#endif  // GROVE_DETAIL_CONVERT_H
