// The text editor: edits that change only the bytes of what changed.
#include <grove/text_editor.h>

#include <grove/grove.h>

#include <cmath>
#include <string>
#include <vector>

#include "test_support.h"
#include "text_editor_check.h"

namespace {

// Runs `Json::TextEditor` through single edits, refusals, comment handling and whole patches, and
// checks three things: the exact text, the editor's tree against a reference, and, through
// `rereadDifference`, that reading the text again gives that tree with its comments and offsets.
// The reference is mostly a plain copy of the root that gets the same change by itself. `parse`
// supplies edit values and test data under default settings; text that does not read is recorded
// as a failure, and the test goes on with the value as it stands.
Json::Value parse(const std::string& text) {
  Json::Value value;
  std::string errors;
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
  return value;
}

// `value` stays empty for removals, which never parse it. A `kind` other than 'r' or 'a' runs as a
// removal.
struct EditCase {
  const char* name;
  const char* text;
  char kind;  // 'r' replace, 'a' add, 'd' remove
  const char* pointer;
  const char* value;  // JSON text
  const char* expected;
};

// Each `expected` is the whole text, so untouched bytes count too: 007 must stay 007 when its
// neighbour is replaced. In "member after the last" the new comma goes right behind the 2, ahead
// of its comment, because a comma after "// two" would be part of the comment.
const EditCase kEdits[] = {
    {"scalar in place", "{\n  \"a\": 1, // one\n  \"b\": 2\n}\n", 'r', "/a", "1.5",
     "{\n  \"a\": 1.5, // one\n  \"b\": 2\n}\n"},
    {"string in place", "[\"x\", 007]", 'r', "/0", "\"y\\u00e9\"", "[\"y\xc3\xa9\", 007]"},
    {"root", "  // c\n  1  \n", 'r', "", "[1, 2]", "  // c\n  [1, 2]  \n"},
    {"one-line object stays on one line", "{\"a\": {\"x\": 1}, \"b\": 2}", 'r', "/a",
     "{\"y\": [1, 2], \"z\": {}}", "{\"a\": {\"y\": [1, 2], \"z\": {}}, \"b\": 2}"},
    {"one-line where the old value was", "{\n    \"a\": 1\n}", 'r', "/a", "{\"k\": [true]}",
     "{\n    \"a\": {\"k\": [true]}\n}"},
    {"tabs", "{\n\t\"a\": [\n\t\t1\n\t]\n}", 'r', "/a",
     "[{\"k\": 1}, {\"long member name to wrap\": \"a long string value that fills the line and "
     "more\"}]",
     "{\n\t\"a\": [\n\t\t{\"k\": 1},\n\t\t{\n\t\t\t\"long member name to wrap\": \"a long string "
     "value that fills the line and more\"\n\t\t}\n\t]\n}"},
    {"member after the last", "{\n  \"b\": 1, // one\n  \"a\": 2 // two\n}", 'a', "/c", "3",
     "{\n  \"b\": 1, // one\n  \"a\": 2, // two\n  \"c\": 3\n}"},
    {"member with the colon style", "{\n  \"b\" : 1\n}", 'a', "/a", "true",
     "{\n  \"b\" : 1,\n  \"a\" : true\n}"},
    {"existing member is replaced", "{\"a\": 1}", 'a', "/a", "2", "{\"a\": 2}"},
    {"member on one line", "{\"a\": 1, \"b\": 2}", 'a', "/c", "3",
     "{\"a\": 1, \"b\": 2, \"c\": 3}"},
    {"into an empty object", "{\n  \"a\": {}\n}", 'a', "/a/k", "1",
     "{\n  \"a\": {\n    \"k\": 1\n  }\n}"},
    {"into an empty array", "[\n  []\n]", 'a', "/0/-", "1", "[\n  [\n    1\n  ]\n]"},
    {"element before the first", "[\n  // first\n  1,\n  2\n]", 'a', "/0", "0",
     "[\n  0,\n  // first\n  1,\n  2\n]"},
    {"element in the middle", "[1, 2]", 'a', "/1", "9", "[1, 9, 2]"},
    {"element appended with a trailing comma", "[\n  1,\n]", 'a', "/-", "2", "[\n  1,\n  2,\n]"},
    {"leading comment kept for the next", "[ // c\n  1\n]", 'a', "/0", "0",
     "[\n  0,\n  // c\n  1\n]"},
    {"member removed with its comments", "{\n  // about a\n  \"a\": 1, // one\n  \"b\": 2\n}", 'd',
     "/a", "", "{\n  \"b\": 2\n}"},
    {"last member takes the comma before", "{\n  \"a\": 1, // one\n  \"b\": 2\n}", 'd', "/b", "",
     "{\n  \"a\": 1 // one\n}"},
    {"element on one line", "[1, 2, 3]", 'd', "/1", "", "[1, 3]"},
    {"first element on one line", "[1, 2]", 'd', "/0", "", "[2]"},
    {"last element on one line", "[1, 2]", 'd', "/1", "", "[1]"},
    {"only element", "[\n  1\n]", 'd', "/0", "", "[\n]"},
    {"crlf", "{\r\n  \"a\": 1\r\n}\r\n", 'a', "/b", "[1, {\"c\": 2}]",
     "{\r\n  \"a\": 1,\r\n  \"b\": [1, {\"c\": 2}]\r\n}\r\n"},
    {"byte-order mark", "\xEF\xBB\xBF{\"a\": 1}", 'r', "/a", "2", "\xEF\xBB\xBF{\"a\": 2}"},
};

TEST(TextEditorTest, EditsChangeOnlyTheirBytes) {
  for (const EditCase& c : kEdits) {
    SCOPED_TRACE(c.name);
    Json::TextEditor editor(c.text);
    const Json::Pointer at(c.pointer);
    // A copy taken before the edit, so that the expected tree comes from `Json::Value` and
    // `Json::Pointer` operations and not from the editor.
    Json::Value tree = editor.root();
    if (c.kind == 'r') {
      // `find` is dereferenced unchecked here and for additions below, so a replaced value, or the
      // parent of an added one, must exist in the case's text.
      editor.replace(at, parse(c.value));
      *at.find(tree) = parse(c.value);
    } else if (c.kind == 'a') {
      editor.add(at, parse(c.value));
      // Cuts the pointer at its last slash to reach the parent: "/a/k" gives "/a", and "/c" gives
      // "", the root. A slash inside a name is written ~1 in a JSON Pointer, so the cut cannot
      // split a token. An addition needs at least one token, since `back()` is called on the list
      // below.
      Json::Value& parent = *Json::Pointer(at.text().substr(0, at.text().rfind('/'))).find(tree);
      const std::string& last = at.tokens().back();
      if (parent.isObject()) {
        // Assignment covers both a new name and one already there, as in "existing member is
        // replaced".
        parent[last] = parse(c.value);
      } else if (last == "-") {
        parent.append(parse(c.value));
      } else {
        // Later elements move up by one: 9 added at "/1" of [1, 2] gives [1, 9, 2].
        parent.insert(Json::ArrayIndex(std::stoul(last)), parse(c.value));
      }
    } else {
      editor.remove(at);
      at.remove(tree);
    }
    EXPECT_EQ(editor.text(), c.expected);
    EXPECT_EQ(editor.root(), tree);
    EXPECT_EQ(grove_test::rereadDifference(editor, Json::CharReaderBuilder()), "");
  }
}

Json::CharReaderBuilder withSetting(const char* key) {
  Json::CharReaderBuilder builder;
  builder[key] = true;
  return builder;
}

// Both refusals come from the constructor, before any edit. The second needs no setting: the
// editor rejects duplicate names under its defaults, and column 10 is the opening quote of the
// second "a".
TEST(TextEditorTest, TextWithoutExactOffsetsIsRefused) {
  EXPECT_THROW_MSG(Json::TextEditor("[1,,2]", withSetting("allowDroppedNullPlaceholders")),
                   Json::LogicError,
                   "in Json::TextEditor: allowDroppedNullPlaceholders makes values that have no "
                   "text of their own");
  EXPECT_THROW_MSG(Json::TextEditor("{\"a\": 1, \"a\": 2}"), Json::RuntimeError,
                   "in Json::TextEditor: the text is not JSON: * Line 1, Column 10\n"
                   "  Duplicate key: 'a'\n");
}

// The refused edits run one after another on the same editor, and text and tree are compared once
// at the end, so a trace left by one of them shows there.
TEST(TextEditorTest, FailedEditsChangeNothing) {
  const std::string text = "{\"a\": [1], \"b\": {\"c\": true}}";
  Json::TextEditor editor(text);
  const Json::Value tree = editor.root();
  EXPECT_THROW_MSG(editor.replace(Json::Pointer("/x"), 1), Json::LogicError,
                   "in Json::TextEditor: \"/x\" names no value");
  EXPECT_THROW_MSG(editor.remove(Json::Pointer("")), Json::LogicError,
                   "in Json::TextEditor: \"\" cannot remove the root");
  // "/a" holds one element, so an addition may name index 0 or 1, and 2 is the first index out of
  // range.
  EXPECT_THROW_MSG(editor.add(Json::Pointer("/a/2"), 1), Json::LogicError,
                   "in Json::TextEditor: \"/a/2\" index out of range");
  EXPECT_THROW_MSG(editor.add(Json::Pointer("/a/01"), 1), Json::LogicError,
                   "in Json::TextEditor: \"/a/01\" not an array index");
  EXPECT_THROW_MSG(editor.add(Json::Pointer("/x/y"), 1), Json::LogicError,
                   "in Json::TextEditor: \"/x/y\" names no container");
  EXPECT_THROW_MSG(editor.replace(Json::Pointer("/a/0"), std::nan("")), Json::LogicError,
                   "in Json::TextEditor: NaN and the infinities need a text read with "
                   "allowSpecialFloats");
  EXPECT_EQ(editor.text(), text);
  EXPECT_EQ(editor.root(), tree);
}

// Comments after the last item of a container go to the value after it when read, so an edit
// that would hand them to another value is refused, and a replaced container leaves them.
TEST(TextEditorTest, CommentsEndingAContainerKeepTheirValue) {
  const std::string text = "{\n  \"f\": [\n    1\n    // 2\n  ],\n  \"r\": 0.5\n}\n";
  Json::TextEditor editor(text);
  EXPECT_THROW_MSG(editor.remove(Json::Pointer("/r")), Json::RuntimeError,
                   "in Json::TextEditor: \"/r\": the comments around it would not keep their "
                   "values");
  EXPECT_EQ(editor.text(), text);
  // "// 2" follows the last element, so the reader gives it to "r". The replacement therefore
  // moves it out of the array to just before the comma, where it is still read as the comment
  // before "r".
  editor.replace(Json::Pointer("/f"), parse("[7]"));
  EXPECT_EQ(editor.text(), "{\n  \"f\": [\n    7\n  ]\n  // 2\n  ,\n  \"r\": 0.5\n}\n");
  EXPECT_EQ(grove_test::rereadDifference(editor, Json::CharReaderBuilder()), "");
  EXPECT_EQ(editor.root()["r"].getComment(Json::commentBefore), "// 2");
}

}  // namespace

namespace {

Json::Value readData(const std::string& name) {
  std::string text;
  EXPECT_TRUE(grove_test::readFile(grove_test::testDataPath(name), &text)) << name;
  return parse(text);
}

// Every case of the JSON Patch suites through the editor, from the document written out with
// the default writer: the same result as on the tree, the text reading back as the editor's
// tree; a failing patch leaves the text as it was.
TEST(TextEditorTest, PatchSuitesGiveWhatTheTreeGives) {
  const Json::StreamWriterBuilder writer;
  int run = 0;
  for (const char* file : {"json-patch-tests/tests.json", "json-patch-tests/spec_tests.json"}) {
    for (const Json::Value& test : readData(file)) {
      // Cases marked disabled and entries without a document are skipped and do not count in
      // `run`.
      if (test.get("disabled", false).asBool() || !test.isMember("doc")) continue;
      SCOPED_TRACE(test.get("comment", "").asString());
      const std::string text = Json::writeString(writer, test["doc"]);
      Json::TextEditor editor(text);
      Json::Value tree = editor.root();
      bool treeFailed = false;
      // Only `Json::RuntimeError` counts as a failing patch; another exception type ends the test
      // as a failure.
      try {
        Json::applyPatch(tree, test["patch"]);
      } catch (const Json::RuntimeError&) {
        treeFailed = true;
      }
      bool editorFailed = false;
      try {
        editor.applyPatch(test["patch"]);
      } catch (const Json::RuntimeError&) {
        editorFailed = true;
      }
      EXPECT_EQ(editorFailed, treeFailed);
      if (editorFailed) {
        EXPECT_EQ(editor.text(), text);
      }
      // Compared after failed patches too, so both `applyPatch` calls must leave their target as
      // it was when they throw.
      EXPECT_EQ(editor.root(), tree);
      EXPECT_EQ(grove_test::rereadDifference(editor, Json::CharReaderBuilder()), "");
      ++run;
    }
  }
  // Keeps the test from passing when the suites yield few or no cases.
  EXPECT_GT(run, 100);
}

// The reference here is each example's own `expected` value, and no example may throw. The
// document's text is printed on a mismatch to tell which example failed.
TEST(TextEditorTest, MergePatchExamplesGiveWhatTheTreeGives) {
  for (const Json::Value& example : readData("merge-patch/rfc7396-appendix-a.json")) {
    const std::string text = Json::writeString(Json::StreamWriterBuilder(), example["doc"]);
    Json::TextEditor editor(text);
    editor.applyMergePatch(example["patch"]);
    EXPECT_EQ(editor.root(), example["expected"]) << text;
    EXPECT_EQ(grove_test::rereadDifference(editor, Json::CharReaderBuilder()), "");
  }
}

}  // namespace
