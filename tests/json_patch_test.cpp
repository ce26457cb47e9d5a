// JSON Patch (RFC 6902) on trees: the conformance suite, the error texts, all or nothing,
// JSON's number equality in "test", and which comments a patch keeps.
#include <grove/patch.h>

#include "patch_support.h"

#include <string>

namespace {

using grove_test::parseJson;
using Json::Value;

// Every record with a patch and not disabled: an expected document must come out; an error
// must throw RuntimeError and leave the document as it was.
TEST(JsonPatch, ConformanceSuite) {
  int applied = 0;
  int refused = 0;
  for (const char* file : {"json-patch-tests/tests.json", "json-patch-tests/spec_tests.json"}) {
    const Value suite = grove_test::readJsonFile(file);
    ASSERT_TRUE(suite.isArray()) << file;
    for (Json::ArrayIndex index = 0; index < suite.size(); ++index) {
      const Value& record = suite[index];
      // Records without "patch" do not hold a case, and disabled ones are skipped before either
      // counter moves. The record is read through a const reference, so asking for a missing
      // "disabled" cannot add a member to it.
      if (!record.isMember("patch") || record["disabled"].asBool()) continue;
      const std::string name =
          std::string(file) + " #" + std::to_string(index) + " " + record["comment"].asString();
      // The patch works on a copy, so record["doc"] stays as the reference for the "unchanged"
      // check below.
      Value document = record["doc"];
      if (record.isMember("error")) {
        EXPECT_THROW(Json::applyPatch(document, record["patch"]), Json::RuntimeError) << name;
        EXPECT_EQ(document, record["doc"]) << name;
        ++refused;
        continue;
      }
      EXPECT_NO_THROW(Json::applyPatch(document, record["patch"])) << name;
      // A record without "expected" only has to apply without throwing; it still counts as
      // applied.
      if (record.isMember("expected")) {
        EXPECT_EQ(document, record["expected"]) << name;
      }
      ++applied;
    }
  }
  // Every enabled record ran: a file read short would pass with fewer.
  EXPECT_EQ(applied, 74);
  // Together with the 74 applied records this makes 108 that ran. Both numbers belong to the suite
  // files and must change with them.
  EXPECT_EQ(refused, 34);
}

// A message gives the zero-based index of the operation, then in parentheses whatever of its name
// and pointer could be read, then the reason. With no usable "op" only the pointer appears, as in
// (/a); with no usable "path" only the name, as in (add).
TEST(JsonPatch, ErrorsNameTheOperationAndItsPointer) {
  struct Case {
    const char* document;
    const char* patch;
    const char* message;
  };
  // In the "/01" case the first operation passes, so the failure is reported as operation 1. The
  // empty pointer is printed as "" to stay visible, and "/x~1y" keeps its escape instead of
  // showing the slash that ~1 stands for. An insertion at index 3 of a two-element array is
  // refused because index 2, the append position, is the last one allowed.
  const Case cases[] = {
      {"{}", R"({"op": "add"})", "in Json::applyPatch(): the patch must be an array of operations"},
      {"{}", "[7]", "in Json::applyPatch(): operation 0: must be an object"},
      {"{}", R"([{"path": "/a"}])", "in Json::applyPatch(): operation 0 (/a): missing \"op\""},
      {"{}", R"([{"op": 1, "path": "/a"}])",
       "in Json::applyPatch(): operation 0 (/a): \"op\" must be a string"},
      {"{}", R"([{"op": "spam", "path": "/a"}])",
       "in Json::applyPatch(): operation 0 (spam /a): unknown operation"},
      {"{}", R"([{"op": "add", "value": 1}])",
       "in Json::applyPatch(): operation 0 (add): missing \"path\""},
      {"{}", R"([{"op": "add", "path": null, "value": 1}])",
       "in Json::applyPatch(): operation 0 (add): \"path\" must be a string"},
      {"{}", R"([{"op": "add", "path": "/a"}])",
       "in Json::applyPatch(): operation 0 (add /a): missing \"value\""},
      {"{}", R"([{"op": "copy", "path": "/a"}])",
       "in Json::applyPatch(): operation 0 (copy /a): missing \"from\""},
      {"{}", R"([{"op": "add", "path": "a", "value": 1}])",
       "in Json::applyPatch(): operation 0 (add a): in Json::Pointer: \"a\": must be empty or "
       "begin with '/'"},
      {"[1]", R"([{"op": "test", "path": "/0", "value": 1}, {"op": "remove", "path": "/01"}])",
       "in Json::applyPatch(): operation 1 (remove /01): in Json::Pointer: \"/01\": step 1 "
       "(\"01\"): not an array index"},
      {R"({"a": {"b": 1}})", R"([{"op": "test", "path": "/a/b", "value": 2}])",
       "in Json::applyPatch(): operation 0 (test /a/b): the value differs"},
      {"{}", R"([{"op": "replace", "path": "/a", "value": 1}])",
       "in Json::applyPatch(): operation 0 (replace /a): no value at the path"},
      {"{}", R"([{"op": "remove", "path": ""}])",
       "in Json::applyPatch(): operation 0 (remove \"\"): cannot remove the document"},
      {"{}", R"([{"op": "move", "from": "/x~1y", "path": "/a"}])",
       "in Json::applyPatch(): operation 0 (move /a): no value at \"from\" /x~1y"},
      {R"({"a": {}})", R"([{"op": "move", "from": "/a", "path": "/a/b"}])",
       "in Json::applyPatch(): operation 0 (move /a/b): \"from\" /a is a parent of the path"},
      {"{}", R"([{"op": "add", "path": "/a/b", "value": 1}])",
       "in Json::applyPatch(): operation 0 (add /a/b): the parent does not exist"},
      {R"({"a": true})", R"([{"op": "add", "path": "/a/b", "value": 1}])",
       "in Json::applyPatch(): operation 0 (add /a/b): the parent is not an object or array"},
      {"[1, 2]", R"([{"op": "add", "path": "/3", "value": 1}])",
       "in Json::applyPatch(): operation 0 (add /3): cannot insert at index 3 of an array of "
       "size 2"},
  };
  for (const Case& c : cases) {
    Value document = parseJson(c.document);
    EXPECT_THROW_MSG(Json::applyPatch(document, parseJson(c.patch)), Json::RuntimeError, c.message);
    // The text is parsed a second time to get a reference that the patch never touched. The cases
    // have no names, so the patch text identifies the one that failed.
    EXPECT_EQ(document, parseJson(c.document)) << c.patch;
  }
}

// A patch whose third operation fails leaves the document as it was, comments included,
// although the first two had changed it.
TEST(JsonPatch, AFailingOperationLeavesTheDocumentUnchanged) {
  // The offset checked at the end depends on this exact text: "// head" and its newline take bytes
  // 0 to 7, the brace and newline 8 and 9, and after two spaces, the name, the colon and a space
  // the digit 1 stands at byte 17.
  const std::string text = "// head\n{\n  \"a\": 1, // one\n  \"b\": [true] /* list */\n}\n";
  Value document = parseJson(text);
  const std::string before = document.toStyledString();
  // By the third operation "a" is 2 and "b" is empty, so testing "a" against its old value 1
  // fails. The failure therefore also shows that an operation sees the results of those before it.
  const Value patch = parseJson(R"([{"op": "replace", "path": "/a", "value": 2},
                                {"op": "remove", "path": "/b/0"},
                                {"op": "test", "path": "/a", "value": 1}])");
  EXPECT_THROW_MSG(Json::applyPatch(document, patch), Json::RuntimeError,
                   "in Json::applyPatch(): operation 2 (test /a): the value differs");
  EXPECT_EQ(document.toStyledString(), before);
  // The source offset must survive too: equal text alone would not tell the parsed value from one
  // rebuilt with the same content.
  EXPECT_EQ(document["a"].getOffsetStart(), 17);
}

// "test" compares numbers by their values across the three kinds, and never rounds an integer
// to a double to do so.
TEST(JsonPatch, TestComparesNumbersByValue) {
  struct Case {
    const char* name;
    Value actual;
    Value expected;
    bool equal;
  };
  // From 2^53 on, a double cannot hold every integer. 2^53 + 1 is 9007199254740993 and converts to
  // 9007199254740992, so a comparison made in double would wrongly call the two equal. The largest
  // signed integer, 2^63 - 1, rounds up to 2^63 in the same way.
  const Json::Int64 twoTo53 = Json::Int64(1) << 53;
  // The case of -1 guards against a plain cast: as an unsigned 64-bit number it has the same bits
  // as the largest unsigned value. The nested cases require the numeric rule to hold inside arrays
  // and objects as well, not just at the top.
  const Case cases[] = {
      {"int and double", Value(1), Value(1.0), true},
      {"int and unsigned", Value(1), Value(1u), true},
      {"unsigned and double", Value(Json::UInt64(1) << 63), Value(9223372036854775808.0), true},
      {"negative int and double", Value(-3), Value(-3.0), true},
      {"int and fraction", Value(1), Value(1.5), false},
      {"negative int and unsigned with its bits", Value(-1), Value(Json::Value::maxUInt64), false},
      {"2^53 + 1 and the double 2^53", Value(twoTo53 + 1), Value(double(twoTo53)), false},
      {"largest int and 2^63", Value(Json::Value::maxInt64), Value(9223372036854775808.0), false},
      {"number and string", Value(10), Value("10"), false},
      {"nested", parseJson(R"({"a": [1, {"b": 2.0}]})"), parseJson(R"({"a": [1.0, {"b": 2}]})"),
       true},
      {"nested, different", parseJson(R"({"a": [1, {"b": 2.5}]})"),
       parseJson(R"({"a": [1, {"b": 2}]})"), false},
      {"more members", parseJson(R"({"a": 1, "b": 2})"), parseJson(R"({"a": 1})"), false},
  };
  for (const Case& c : cases) {
    Value document(Json::arrayValue);
    document.append(c.actual);
    Value patch = parseJson(R"([{"op": "test", "path": "/0"}])");
    // The expected value is set on the tree and not written into the patch text, because JSON text
    // has no way to say whether a 1 is signed or unsigned, and the reader would choose the kind.
    patch[0]["value"] = c.expected;
    if (c.equal) {
      EXPECT_NO_THROW(Json::applyPatch(document, patch)) << c.name;
    } else {
      EXPECT_THROW(Json::applyPatch(document, patch), Json::RuntimeError) << c.name;
    }
  }
}

// Untouched values keep their comments; written values carry the patch's (or the copied
// value's); a moved value takes its comments along.
TEST(JsonPatch, CommentsStayWithTheirValues) {
  // Each comment follows its value on the same line, so the parser attaches it to that value as
  // commentAfterOnSameLine, the placement that the checks below ask for.
  const std::string text =
      "{\n  \"kept\": 1, // kept\n  \"replaced\": 2, // old\n  \"moved\": 3 // moved\n}\n";
  Value document = parseJson(text);
  Value patch = parseJson(R"([{"op": "replace", "path": "/replaced", "value": 20},
                          {"op": "move", "from": "/moved", "path": "/there"},
                          {"op": "copy", "from": "/kept", "path": "/copy"}])");
  // The comment is put on the value inside the patch tree. After the replacement it must stand
  // where "// old" was, since the old value leaves together with its comment.
  patch[0]["value"].setComment("// new", Json::commentAfterOnSameLine);
  Json::applyPatch(document, patch);
  EXPECT_EQ(document["kept"].getComment(Json::commentAfterOnSameLine), "// kept");
  EXPECT_EQ(document["replaced"].getComment(Json::commentAfterOnSameLine), "// new");
  EXPECT_EQ(document["there"].getComment(Json::commentAfterOnSameLine), "// moved");
  // A copy duplicates the comment: the source "kept" still has its own, and the new member carries
  // the same text.
  EXPECT_EQ(document["copy"].getComment(Json::commentAfterOnSameLine), "// kept");
  EXPECT_FALSE(document.isMember("moved"));
}

// A gap of a sparse array is absent: it can neither be tested nor replaced, and the present
// elements around it are reached as usual.
TEST(JsonPatch, AGapOfASparseArrayIsAbsent) {
  Value document;
  // Writing index 2 first turns the null value into an array of size 3, and index 0 is filled
  // next. Index 1 is never written and stays a gap.
  document[2] = "c";
  document[0] = "a";
  EXPECT_THROW_MSG(
      Json::applyPatch(document, parseJson(R"([{"op": "replace", "path": "/1", "value": "b"}])")),
      Json::RuntimeError, "in Json::applyPatch(): operation 0 (replace /1): no value at the path");
  // "/-" means one past the end. The gap counts towards the size, so "d" goes to index 3 and not
  // into the hole at index 1.
  Json::applyPatch(document, parseJson(R"([{"op": "replace", "path": "/2", "value": "C"},
                                       {"op": "add", "path": "/-", "value": "d"}])"));
  EXPECT_EQ(document[2].asString(), "C");
  EXPECT_EQ(document[3].asString(), "d");
  // Index 4 must not exist: the append added exactly one element, and the replacement at index 2
  // added none.
  EXPECT_FALSE(document.isValidIndex(4));
}

}  // namespace
