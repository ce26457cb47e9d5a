// Typed conversions of the standard containers, optional, pair and tuple, nested three deep, the
// pointers their failures name, and the one-expression factories array and object.
#include <grove/convert.h>

#include "test_support.h"
#include "typed_support.h"

#include <array>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using grove_test::compactText;
using grove_test::parse;
using Json::ConversionError;
using Json::Value;

// One family: a JSON text that reads into the type and writes back as the same value, and texts
// that fail with the exact message.
struct FamilyCase {
  const char* name;
  // The result is compared with this text as it stands, so set elements in it have to be distinct
  // and in ascending order.
  const char* text;
  // Reads the value into the family's type and writes that back; made by through<T>().
  std::function<Value(const Value&)> roundTrip;
  std::vector<std::pair<const char*, const char*>> failures;  // text, message
};

// Hides T behind one std::function signature, so that rows for unrelated types fit in the same
// table.
template <class T>
std::function<Value(const Value&)> through() {
  return [](const Value& value) { return Json::toValue(Json::fromValue<T>(value)); };
}

// Only reads and drops the result, so an exception can come from nowhere but fromValue.
template <class T>
std::function<void(const Value&)> reading() {
  return [](const Value& value) { Json::fromValue<T>(value); };
}

using Deep = std::map<std::string, std::vector<std::optional<std::tuple<int, std::string>>>>;
using DeepList = std::list<std::deque<std::set<unsigned char>>>;
using DeepArray =
    std::array<std::pair<bool, std::unordered_map<std::string, std::vector<double>>>, 2>;

TEST(TypedContainersTest, EachFamilyNestedThreeDeep) {
  struct Row {
    FamilyCase family;
    std::function<void(const Value&)> read;
  };
  // The messages locate a failure by JSON Pointer. In a member name `/` becomes `~1` and `~`
  // becomes `~0`, so "b/c~d" appears as /b~1c~0d. An empty name adds an empty step: element 1 of
  // tuple 0 under "" is //0/1. A failure of the outermost value is shown as (root), as when
  // DeepArray gets one pair instead of two.
  const std::vector<Row> rows = {
      {{"map of vectors of optional tuples",
        R"({"a": [[1, "x"], null], "b/c~d": [], "": [[-2, ""]]})",
        through<Deep>(),
        {{R"({"a": [[1, "x"], [2]]})",
          "in Json::fromValue: /a/1: expected an array of 2 elements, found an array of 1 "
          "element"},
         {R"({"b/c~d": [null, ["1", "x"]]})",
          "in Json::fromValue: /b~1c~0d/1/0: expected an integer from -2147483648 to "
          "2147483647, found the string \"1\""},
         {R"({"": [[1, 2]]})", "in Json::fromValue: //0/1: expected a string, found the integer 2"},
         {R"([])", "in Json::fromValue: (root): expected an object, found an empty array"}}},
       reading<Deep>()},
      {{"list of deques of sets",
        "[[[1, 2, 3], []], [], [[255]]]",
        through<DeepList>(),
        {{"[[[3, 1, 256]]]",
          "in Json::fromValue: /0/0/2: expected an integer from 0 to 255, found the integer "
          "256"},
         {"[[{}]]", "in Json::fromValue: /0/0: expected an array, found an empty object"},
         {"[7]", "in Json::fromValue: /0: expected an array, found the integer 7"}}},
       reading<DeepList>()},
      {{"array of pairs of unordered maps",
        R"([[true, {"x": [0.5, 1e300]}], [false, {}]])",
        through<DeepArray>(),
        {{R"([[true, {}]])",
          "in Json::fromValue: (root): expected an array of 2 elements, found an array of 1 "
          "element"},
         {R"([[true, {"x": [0.5, true]}], [false, {}]])",
          "in Json::fromValue: /0/1/x/1: expected a number, found the boolean true"},
         {R"([[1, {}], [false, {}]])",
          "in Json::fromValue: /0/0: expected a boolean, found the integer 1"}}},
       reading<DeepArray>()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.family.name);
    const Value value = parse(row.family.text);
    // Both sides go through the same compact writer, so the spacing of the row's text plays no
    // part.
    EXPECT_EQ(compactText(row.family.roundTrip(value)), compactText(value));
    for (const auto& [text, message] : row.family.failures) {
      // Adds the failing text to the family name in the trace, since one family has several
      // failing texts.
      SCOPED_TRACE(text);
      EXPECT_THROW_MSG(row.read(parse(text)), ConversionError, message);
    }
  }
}

TEST(TypedContainersTest, SetsKeepOneOfEqualElementsInOrder) {
  // The second 3 is dropped without an error, and the output follows the order of the set, not
  // that of the input.
  EXPECT_EQ(compactText(Json::toValue(Json::fromValue<std::set<int>>(parse("[3, 1, 3]")))),
            "[1,3]\n");
}

TEST(TypedContainersTest, VectorOfBoolAndSparseArrays) {
  // Elements of std::vector<bool> are proxies, so code that binds a bool& to each element cannot
  // serve this type.
  const std::vector<bool> flags{true, false, true};
  EXPECT_EQ(Json::toValue(flags), parse("[true, false, true]"));
  EXPECT_EQ(Json::fromValue<std::vector<bool>>(parse("[false, true]")),
            (std::vector<bool>{false, true}));
  // An absent index reads as null.
  Value sparse;
  // Assigning index 2 to a null value makes an array of length 3 in which 0 and 1 are absent.
  sparse[2] = 5;
  EXPECT_EQ(Json::fromValue<std::vector<std::optional<int>>>(sparse),
            (std::vector<std::optional<int>>{std::nullopt, std::nullopt, 5}));
  // int has no form for null, so the gap that optional accepted is now a failure. Reading stops at
  // the first one, hence /0 although index 1 is absent too.
  EXPECT_THROW_MSG(Json::fromValue<std::vector<int>>(sparse), ConversionError,
                   "in Json::fromValue: /0: expected an integer from -2147483648 to 2147483647, "
                   "found null");
}

TEST(TypedContainersTest, ReadingReplacesTheContainerAndFailureKeepsIt) {
  // Four elements, more than the text holds, so that leftovers would show.
  std::vector<int> out{9, 9, 9, 9};
  Json::fromValue(parse("[1, 2]"), out);
  EXPECT_EQ(out, (std::vector<int>{1, 2}));
  // The failure comes at the second element, after the first has been read. Clearing or filling
  // `out` directly would have lost {1, 2} by then.
  EXPECT_THROW(Json::fromValue(parse("[1, \"x\"]"), out), ConversionError);
  EXPECT_EQ(out, (std::vector<int>{1, 2}));
  std::map<std::string, int> counts{{"old", 1}};
  // The old key is gone afterwards: reading replaces the map and does not merge into it.
  Json::fromValue(parse(R"({"new": 2})"), counts);
  EXPECT_EQ(counts, (std::map<std::string, int>{{"new", 2}}));
}

TEST(TypedContainersTest, UpdatingAnArrayKeepsTheCommentsOfTheElementsThatStay) {
  // The line breaks matter, since a // comment runs to the end of its line and would otherwise
  // swallow the elements.
  Value target = parse("[\n// first\n1,\n// second\n2,\n3]");
  // Elements are matched by index: 0 and 1 get new values under their old comments, and the third
  // is removed.
  Json::updateValue(target, std::vector<int>{10, 20});
  EXPECT_EQ(target, parse("[10, 20]"));
  EXPECT_EQ(target[0].getComment(Json::commentBefore), "// first");
  EXPECT_EQ(target[1].getComment(Json::commentBefore), "// second");
  // Growing works the same way: the two present elements are updated in place and 30 and 40 are
  // added behind them.
  Json::updateValue(target, std::vector<int>{10, 20, 30, 40});
  EXPECT_EQ(target, parse("[10, 20, 30, 40]"));
  EXPECT_EQ(target[1].getComment(Json::commentBefore), "// second");
  // An empty tuple is an array of no elements, so every element goes.
  Json::updateValue(target, std::tuple<>());
  EXPECT_EQ(target, parse("[]"));
}

TEST(TypedContainersTest, UpdatingFromAMapLeavesExactlyItsMembers) {
  // The doubled backslash hands the parser an escape, which gives a member name with a NUL inside.
  // Removing that member takes the full length of the name; treated as a C string it would end at
  // "with" and the member would stay.
  Value target = parse("// object\n{\n// kept\n\"a\": 1, \"gone\": 2, \"with\\u0000nul\": 3}");
  // "a" is updated where it is, "b" is added, and the two names missing from the map are removed.
  Json::updateValue(target, std::map<std::string, int>{{"a", 5}, {"b", 6}});
  EXPECT_EQ(target, parse(R"({"a": 5, "b": 6})"));
  EXPECT_EQ(target.getComment(Json::commentBefore), "// object");
  EXPECT_EQ(target["a"].getComment(Json::commentBefore), "// kept");
  // A value of another kind becomes the new kind and keeps its comments.
  Value scalar = parse("// note\n5");
  // The integer turns into an object here, yet the comment belongs to the value and not to its
  // kind.
  Json::updateValue(scalar, std::unordered_map<std::string, std::string>{{"k", "v"}});
  EXPECT_EQ(scalar, parse(R"({"k": "v"})"));
  EXPECT_EQ(scalar.getComment(Json::commentBefore), "// note");
}

TEST(TypedContainersTest, OptionalNullptrAndValues) {
  // An empty optional and nullptr both write null, and null reads back as an empty optional.
  EXPECT_EQ(Json::toValue(std::optional<int>()), Value());
  EXPECT_EQ(Json::toValue(std::optional<int>(3)), Value(3));
  EXPECT_EQ(Json::toValue(nullptr), Value());
  EXPECT_EQ(Json::fromValue<std::optional<std::string>>(Value()), std::nullopt);
  EXPECT_EQ(Json::fromValue<std::optional<std::string>>(Value("s")), "s");
  // A Value converts as itself, comments included.
  Value commented(1);
  commented.setComment("// c", Json::commentAfterOnSameLine);
  EXPECT_EQ(Json::toValue(commented).getComment(Json::commentAfterOnSameLine), "// c");
  EXPECT_EQ(Json::fromValue<Value>(commented).getComment(Json::commentAfterOnSameLine), "// c");
  // The comment also survives one level down, on the element of the new array.
  const Value inVector = Json::toValue(std::vector<Value>{commented});
  EXPECT_EQ(inVector[0].getComment(Json::commentAfterOnSameLine), "// c");
}

TEST(TypedContainersTest, FactoriesBuildDocumentsInOneExpression) {
  const std::string name = "grove";
  // Each inner pair is a member name and anything convertible to a value. Of the five pairs two
  // share a name, so the object has four members and the later "name" holds.
  const Value document = Json::object({
      {"name", name},
      {"sizes", Json::array({1, 2u, 3.5, -4})},
      {"mixed", Json::array({"two", nullptr, true, std::vector<int>{7}, std::optional<int>()})},
      {"nested", Json::object({{"empty", Json::array({})}, {"none", Json::object({})}})},
      {"name", "last wins"},
  });
  EXPECT_EQ(compactText(document),
            compactText(parse(R"({"name": "last wins", "sizes": [1, 2, 3.5, -4],
      "mixed": ["two", null, true, [7], null], "nested": {"empty": [], "none": {}}})")));
  // The text comparison cannot tell 2 from 2u, as both print alike, so the kinds are checked
  // separately.
  EXPECT_EQ(document["sizes"][1].type(), Json::uintValue);
  EXPECT_EQ(document["sizes"][3].type(), Json::intValue);
}

}  // namespace
