// Paths: compiling the text with placeholders, looking up without change, and creating.
#include <grove/value.h>

#include "test_support.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

using Json::Path;
using Json::PathArgument;
using Json::Value;

// The steps a path compiled to, read back from what `make` builds on a null root: each
// created container holds exactly the one member its step named.
std::string makeSteps(const Path& path) {
  Value root;
  Value& made = path.make(root);
  std::string steps;
  const Value* node = &root;
  // Walks down until a node is neither array nor object, which in a freshly made tree is the null
  // leaf. For "a[1].b" it collects "<a>", "[1]" and "<b>"; for an empty text the root stays null,
  // the body is skipped and the result is "".
  while (node->isArray() || node->isObject()) {
    // Iteration visits stored elements and passes over gaps, so the array made by "[2]" counts one
    // here although its size() is 3.
    EXPECT_EQ(std::distance(node->begin(), node->end()), 1) << steps;
    const auto it = node->begin();
    steps += node->isArray() ? "[" + std::to_string(it.index()) + "]" : "<" + it.name() + ">";
    node = &*it;
  }
  EXPECT_TRUE(node->isNull()) << steps;
  // Addresses are compared because an equal null elsewhere would pass a comparison by value:
  // `make` has to hand back the leaf inside `root` itself.
  EXPECT_EQ(node, &made) << steps;
  EXPECT_EQ(&path.resolve(root), &made) << steps;
  return steps;
}

TEST(Path, CompilesEveryText) {
  struct Case {
    const char* name;
    // A std::string, because several texts contain NUL bytes and a plain `const char*` would lose
    // their length.
    std::string text;
    std::vector<PathArgument> args;
    const char* steps;
  };
  const PathArgument x("x");
  // A placeholder uses up an argument only of its own kind. For "[%][%].%" with 1, "x", 2, the
  // first "[%]" takes 1, the second meets "x", adds no step and leaves it, and the last "%" takes
  // it; 2 stays unused. An empty argument in front blocks the "x" behind it in the same way.
  // Indices wrap at 32 bits: 4294967297 is 4294967296 + 1 and gives 1. In "[abc]" the bracket
  // gives index 0, the "a" is passed over, and "bc]" becomes a name.
  const Case cases[] = {
      {"leading dot", ".a.b", {}, "<a><b>"},
      {"plain", "a.b", {}, "<a><b>"},
      {"double dot", "a..b", {}, "<a><b>"},
      {"mixed", "a[1].b", {}, "<a>[1]<b>"},
      {"index only", "[2]", {}, "[2]"},
      {"empty text", "", {}, ""},
      {"key placeholders", "%.%", {x, PathArgument("y")}, "<x><y>"},
      {"index placeholder", "[%]", {PathArgument(3u)}, "[3]"},
      {"index placeholder at end", "[%", {PathArgument(4u)}, "[4]"},
      {"index placeholder skips key", "[%]", {x}, ""},
      {"key taken by later placeholder", "[%].%", {x}, "<x>"},
      {"kinds out of turn", "[%][%].%", {PathArgument(1u), x, PathArgument(2u)}, "[1]<x>"},
      {"empty argument blocks", "%.%", {PathArgument(), x}, ""},
      {"more placeholders than arguments",
       "%%%%%%",
       {PathArgument("1"), PathArgument("2"), PathArgument("3"), PathArgument("4"),
        PathArgument(std::string("5"))},
       "<1><2><3><4><5>"},
      {"open bracket at end", "a[", {}, "<a>[0]"},
      {"empty brackets", "[]", {}, "[0]"},
      {"close bracket in name", "a]b", {}, "<a]b>"},
      {"percent and space in name", "a% b", {}, "<a% b>"},
      {"junk after digits", "[12x]", {}, "[12]"},
      {"digits to the end", "a[7", {}, "<a>[7]"},
      {"letters in brackets", "[abc]", {}, "[0]<bc]>"},
      {"index wraps", "[4294967297]", {}, "[1]"},
      {"nul ends a name", std::string("a\0b", 3), {}, "<a><b>"},
      {"nul alone", std::string("\0", 1), {}, ""},
      {"nuls around", std::string("\0a\0\0[1]\0", 8), {}, "<a>[1]"},
      {"nul after bracket", std::string("[\0b", 3), {}, "[0]<b>"},
      {"nul after digits", std::string("[3\0", 3), {}, "[3]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PathArgument> args = c.args;
    // Pads the list with default arguments, so that the five-argument call below can index it
    // whatever number the case supplies.
    args.resize(5);
    const Path path(c.text, args[0], args[1], args[2], args[3], args[4]);
    EXPECT_EQ(makeSteps(path), c.steps);
  }
}

TEST(Path, DefaultArgumentsAndCopiedArguments) {
  std::string name = "late";
  PathArgument argument(name);
  const Path path("%", argument);
  // The path was compiled before this assignment and has to keep "late", so it cannot refer to the
  // caller's argument object.
  argument = PathArgument("changed");
  EXPECT_EQ(makeSteps(path), "<late>");
  EXPECT_EQ(makeSteps(Path("[%]")), "");
}

// Index 2 is written before index 0 and index 1 is not written, so "servers" has size 3 with a gap
// in the middle. The gap and miss tests below depend on that shape.
Value sampleTree() {
  Value root;
  root["servers"][2]["name"] = "c";
  root["servers"][0]["name"] = "a";
  root["count"] = 2;
  return root;
}

TEST(Path, ResolveFindsWithoutChanging) {
  const Value root = sampleTree();
  const Value before = root;
  const Value& found = Path(".servers[2].name").resolve(root);
  // The path object is a temporary that is gone by now; the reference stays usable because it
  // points into `root`.
  EXPECT_EQ(&found, &root["servers"][2]["name"]);
  EXPECT_EQ(&Path("").resolve(root), &root);
  EXPECT_EQ(Path("servers[0].name").resolve(root, Value("dflt")), Value("a"));
  EXPECT_EQ(root, before);
  EXPECT_EQ(root["servers"].size(), 3u);
}

TEST(Path, ResolveMissesGiveSharedNullOrDefault) {
  struct Case {
    const char* name;
    const char* text;
  };
  // The misses fall into three kinds: a name or index that is not there, a step whose kind does
  // not fit the container, and a step below a scalar or a gap.
  const Case cases[] = {
      {"missing member", "servers[0].port"},          {"index at size", "servers[3]"},
      {"index far beyond size", "servers[100].name"}, {"index step on object", "[0]"},
      {"key step on array", "servers.name"},          {"key step on number", "count.x"},
      {"index step on number", "count[0]"},           {"key step on string", "servers[0].name.x"},
      {"step past gap", "servers[1].name"},
  };
  const Value root = sampleTree();
  const Value before = root;
  const Value fallback("dflt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Path path(c.text);
    // The one-argument form has no way to report a miss except the address of the shared null,
    // while the two-argument form gives the fallback.
    EXPECT_EQ(&path.resolve(root), &Value::nullSingleton());
    EXPECT_EQ(path.resolve(root, fallback), fallback);
  }
  EXPECT_EQ(root, before);
  // Looking up indices 3 and 100 must not have extended the array, whose size is still 3.
  EXPECT_FALSE(root["servers"].isValidIndex(3));
}

// Index 1 is below the size of 3, so the step counts as found even though nothing is stored there,
// and the default is not used. "servers[1].name" in the test above goes one step further and does
// miss.
TEST(Path, GapInsideArrayResolvesToNullNotDefault) {
  const Value root = sampleTree();
  const Path path("servers[1]");
  EXPECT_EQ(&path.resolve(root), &Value::nullSingleton());
  const Value result = path.resolve(root, Value("dflt"));
  EXPECT_TRUE(result.isNull());
}

TEST(Path, ResolveOnScalarsAndNullRoots) {
  const Value roots[] = {Value(), Value(1), Value("s"), Value(true), Value(2.5)};
  for (const Value& root : roots) {
    SCOPED_TRACE(root.type());
    EXPECT_EQ(&Path("a[0]").resolve(root), &Value::nullSingleton());
    EXPECT_EQ(&Path("[0].a").resolve(root), &Value::nullSingleton());
    EXPECT_EQ(Path("a").resolve(root, Value(9)), Value(9));
  }
}

TEST(Path, MakeCreatesOnlyWhatTheStepsName) {
  Value root;
  Value& made = Path("a[2]").make(root);
  ASSERT_TRUE(root.isObject());
  const Value& array = root["a"];
  ASSERT_TRUE(array.isArray());
  EXPECT_EQ(array.size(), 3u);
  // The size covers the gaps at 0 and 1, but iteration finds the single element that was created.
  EXPECT_EQ(std::distance(array.begin(), array.end()), 1);
  EXPECT_TRUE(made.isNull());
  EXPECT_EQ(&made, &array[2]);
  made = 5;
  // A second `make` over existing steps acts as a lookup: it returns the same element and leaves
  // the 5 in place.
  EXPECT_EQ(&Path("a[2]").make(root), &made);
  EXPECT_EQ(Path("a[2]").resolve(root, Value()), Value(5));
  Value existing = sampleTree();
  Path(".servers[0].port").make(existing) = 80;
  EXPECT_EQ(existing["servers"][0]["port"], Value(80));
  EXPECT_EQ(existing["servers"].size(), 3u);
}

// Which message appears depends on the kind of step, not on the value it meets: a name on a number
// or an array fails in resolveReference, an index on an object or a string in operator[].
TEST(Path, MakeRaisesTheSubscriptErrors) {
  Value root = sampleTree();
  EXPECT_THROW_MSG(Path("count.x").make(root), Json::LogicError,
                   "in Json::Value::resolveReference(key, end): requires objectValue");
  EXPECT_THROW_MSG(Path("servers.x").make(root), Json::LogicError,
                   "in Json::Value::resolveReference(key, end): requires objectValue");
  EXPECT_THROW_MSG(Path("[0]").make(root), Json::LogicError,
                   "in Json::Value::operator[](ArrayIndex): requires arrayValue");
  EXPECT_THROW_MSG(Path("servers[0].name[1]").make(root), Json::LogicError,
                   "in Json::Value::operator[](ArrayIndex): requires arrayValue");
  // In the four paths the steps before the failing one already exist, so nothing has been created
  // when the error is thrown.
  EXPECT_EQ(root, sampleTree());
}

}  // namespace
