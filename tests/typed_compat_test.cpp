// Including grove/convert.h changes no existing call: every constructor, subscript and get with
// literals, std::string and const char* picks the same overload and gives the same value as in
// a translation unit compiled without it.
#include <grove/convert.h>

#include <grove/grove.h>

#include "test_support.h"

#define GROVE_EXISTING_CALLS existingCallsWithConversions
#include "existing_calls.h"

std::vector<std::string> existingCallsWithoutConversions();

namespace {

using Json::Value;

// The overloads chosen, as types: the same as the declarations in value.h.
Value probe;
const Value constProbe;
static_assert(std::is_same_v<decltype(probe["k"]), Value&>);
static_assert(std::is_same_v<decltype(probe[std::string("k")]), Value&>);
static_assert(std::is_same_v<decltype(constProbe["k"]), const Value&>);
static_assert(std::is_same_v<decltype(probe[0]), Value&>);
static_assert(std::is_same_v<decltype(constProbe[0u]), const Value&>);
static_assert(std::is_same_v<decltype(probe.get("k", 1)), Value>);
static_assert(std::is_same_v<decltype(probe.get(std::string("k"), "d")), Value>);
static_assert(std::is_same_v<decltype(probe.append("a")), Value&>);
static_assert(std::is_same_v<decltype(Json::Value{1}), Value>);
// No new ways to make a value: the conversions are free functions only.
static_assert(!std::is_constructible_v<Value, std::vector<int>>);
static_assert(!std::is_constructible_v<Value, std::nullptr_t>);
static_assert(!std::is_convertible_v<std::initializer_list<int>, Value>);
static_assert(!std::is_constructible_v<Value, Json::Converted>);

TEST(TypedCompatTest, ExistingCallsChooseTheSameOverloads) {
  const std::vector<std::string> with = existingCallsWithConversions();
  const std::vector<std::string> without = existingCallsWithoutConversions();
  EXPECT_EQ(with, without);
  // And what they choose is what value.h declares.
  const std::vector<std::string> expected = {
      "Value{1}: kind 1 1\n",
      "Value = \"a\": kind 4 \"a\"\n",
      "Value(std::string): kind 4 \"text\"\n",
      "Value(const char*): kind 4 \"pointer\"\n",
      "Value{begin, end}: kind 4 \"range\"\n",
      "Value{true}: kind 5 true\n",
      "Value{1u}: kind 2 1\n",
      "Value{-1L}: kind 1 -1\n",
      "Value{2.5}: kind 3 2.5\n",
      "Value{'c'}: kind 1 99\n",
      "Value{objectValue}: kind 7 {}\n",
      "Value{StaticString}: kind 4 \"static\"\n",
      "object: kind 7 "
      "{\"array\":[\"inserted\",\"first\",\"text\",\"appended\",\"pointer\"],\"k\":1,\"pointer\":2."
      "5,\"st\":true,\"text\":\"s\"}\n",
      "const [\"k\"]: kind 1 1\n",
      "const [std::string]: kind 4 \"s\"\n",
      "get literal: kind 1 1\n",
      "get missing literal: kind 4 \"default\"\n",
      "get std::string: kind 4 \"s\"\n",
      "get const char*: kind 3 2.5\n",
      "get range: kind 1 7\n",
      "array get: kind 4 \"first\"\n",
      "isMember 111",
      "after removals: kind 7 "
      "{\"array\":[\"inserted\",\"first\",\"text\",\"appended\",\"pointer\"],\"pointer\":2.5,"
      "\"st\":true}\n",
      "compare: kind 5 false\n",
      "int constructible 1 convertible 1",
      "const char* constructible 1 convertible 1",
      "char[2] constructible 1 convertible 1",
      "std::string constructible 1 convertible 1",
      "nullptr_t constructible 0 convertible 0",
      "std::vector<int> constructible 0 convertible 0",
      "initializer_list<int> constructible 0 convertible 0",
      "long long constructible 0 convertible 0",
      "float constructible 1 convertible 1",
  };
  EXPECT_EQ(with, expected);
  EXPECT_EQ(Value{1}.type(), Json::intValue);
  EXPECT_EQ(Value{1u}.type(), Json::uintValue);
  EXPECT_EQ(Value{'c'}, Value(99));
}

}  // namespace
