// The text editor fuzz target's body: a commented document made from the input bytes, then
// random edits through the editor and through a tree, checked after each: reading the edited
// text gives the edited tree (values, comments and offsets), and the bytes outside the edited
// container are unchanged.
#ifndef GROVE_FUZZ_TEXT_EDITOR_H
#define GROVE_FUZZ_TEXT_EDITOR_H

#include "fuzz_targets.h"
#include "text_editor_check.h"

#include <grove/grove.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace grove_fuzz {
namespace text_editor {

/// The input bytes, taken one at a time; zeros once they run out.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned next() { return used_ < size_ ? data_[used_++] : 0; }
  bool done() const { return used_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

// What may stand between tokens: layouts, line breaks of both kinds, comments of both forms.
const char* const kTrivia[] = {"",        " ",           "\n",        "\n  ",     "\n\t",
                               " // c\n", " /* b */ ",   "\r\n    ",  "\n// l\n", "/* m\n*/",
                               "  ",      "\n    /**/ ", " //\r\n  ", "\t",       "\n\n  "};
const char* const kScalars[] = {"1",       "1.50",    "-0",          "1e2",
                                "007",     "\"s\"",   "\"\\u00e9\"", "true",
                                "false",   "null",    "\"\"",        "12345678901234567890",
                                "-1.0E-3", "\"a/b\"", "\"\\\"//\""};
const char* const kNames[] = {"a", "b", "", "k/1", "~", "a b", "\\u0041", "0"};

inline void trivia(Bytes& in, std::string& out) {
  out += kTrivia[in.next() % (sizeof kTrivia / sizeof *kTrivia)];
}

/// A value's text: containers of up to four items with trivia between every token, and now and
/// then a trailing comma. Member names are unique within their object.
inline void document(Bytes& in, std::string& out, int depth) {
  const unsigned kind = in.next();
  if (depth > 4 || kind % 3 != 0) {
    out += kScalars[in.next() % (sizeof kScalars / sizeof *kScalars)];
    return;
  }
  const bool object = (kind / 3) % 2 == 0;
  const unsigned count = in.next() % 5;
  out += object ? '{' : '[';
  for (unsigned i = 0; i < count; ++i) {
    trivia(in, out);
    if (object) {
      out += "\"" + std::string(kNames[i % (sizeof kNames / sizeof *kNames)]) + "\"";
      out += in.next() % 2 ? " :" : ":";  // no comment before the colon: the reader refuses it
      trivia(in, out);
    }
    document(in, out, depth + 1);
    trivia(in, out);
    if (i + 1 < count || in.next() % 4 == 0) out += ',';
  }
  trivia(in, out);
  out += object ? '}' : ']';
}

/// Every value of the tree with its pointer text.
inline void pointers(const Json::Value& value, const std::string& at,
                     std::vector<std::string>& out) {
  out.push_back(at);
  if (value.isArray()) {
    for (Json::ArrayIndex i = 0; i < value.size(); ++i)
      pointers(value[i], at + "/" + std::to_string(i), out);
  } else if (value.isObject()) {
    for (const std::string& name : value.getMemberNames()) {
      std::string token;
      for (char c : name) token += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
      pointers(value[name], at + "/" + token, out);
    }
  }
}

inline Json::Value newValue(Bytes& in) {
  std::string text;
  document(in, text, 2);
  Json::Value value;
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  require(reader->parse(text.data(), text.data() + text.size(), &value, &errors),
          "a generated value does not read: " + text);
  return value;
}

/// The bytes before `begin` of the old text stand unchanged at the start of the new one, and
/// those from `end` in order after them: only comments the reader gives to a later value may
/// be carried out of a replaced container, and they go between its bytes.
inline void requireKept(const std::string& before, const std::string& after, std::size_t begin,
                        std::size_t end, bool exactTail) {
  bool kept = after.size() >= begin && after.compare(0, begin, before, 0, begin) == 0;
  if (kept && exactTail) {
    const std::size_t tail = before.size() - end;
    kept = after.size() >= begin + tail &&
           after.compare(after.size() - tail, tail, before, end, tail) == 0;
  } else if (kept) {
    std::size_t q = begin;
    for (std::size_t p = end; p < before.size() && kept; ++p, ++q) {
      while (q < after.size() && after[q] != before[p]) ++q;
      kept = q < after.size();
    }
  }
  require(kept, "bytes outside the edit changed:\n" + before + "\n---\n" + after);
}

/// Makes the edit; false when the editor refuses it, as it does an edit next to comments that
/// end a container, leaving the text as it was.
template <typename Edit>
bool made(Edit edit, const Json::TextEditor& editor, const std::string& old) {
  try {
    edit();
    return true;
  } catch (const Json::RuntimeError& e) {
    require(
        std::string(e.what()).find("the comments around it would not keep") != std::string::npos,
        e.what());
    require(editor.text() == old, "a refused edit changed the text");
    return false;
  }
}

inline void fuzzTextEditor(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  std::string text = in.next() % 2 ? "\xEF\xBB\xBF" : "";
  trivia(in, text);
  document(in, text, 0);
  trivia(in, text);
  Json::TextEditor editor(text);
  Json::Value tree = editor.root();
  const std::size_t base = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  for (int edit = 0; edit < 8 && !in.done(); ++edit) {
    std::vector<std::string> all;
    pointers(tree, "", all);
    const Json::Pointer at(all[in.next() % all.size()]);
    const Json::Value& target = *at.find(editor.root());
    const std::string old = editor.text();
    const unsigned kind = in.next() % 4;
    if (kind == 3) {
      // A patch: the target copied into a container (or onto a member), then tested there.
      const Json::Pointer into(all[in.next() % all.size()]);
      const Json::Value& container = *into.find(tree);
      std::string path = into.text();
      if (container.isArray()) {
        path += in.next() % 2 ? "/-" : "/0";
      } else if (container.isObject()) {
        path += "/" + std::string(kNames[in.next() % 2]);
      }
      Json::Value patch(Json::arrayValue);
      Json::Value& copy = patch.append(Json::objectValue);
      copy["op"] = "copy";
      copy["from"] = at.text();
      copy["path"] = path;
      Json::Value& test = patch.append(Json::objectValue);
      test["op"] = "test";
      test["path"] = path == into.text() + "/-" ? into.text() : path;
      test["value"] = *at.find(tree);
      Json::Value patched = tree;
      bool treeFailed = false;
      try {
        Json::applyPatch(patched, patch);
      } catch (const Json::RuntimeError&) {
        treeFailed = true;
      }
      bool editorFailed = false;
      try {
        editor.applyPatch(patch);
      } catch (const Json::RuntimeError& e) {
        editorFailed = true;
        require(treeFailed || std::string(e.what()).find("would not keep") != std::string::npos,
                std::string("the editor failed a patch the tree takes: ") + e.what());
        require(editor.text() == old, "a failed patch changed the text");
      }
      if (editorFailed) continue;
      require(!treeFailed, "the editor took a patch the tree refuses");
      tree = patched;
    } else if (kind == 0) {
      const Json::Value value = newValue(in);
      const std::size_t begin = base + std::size_t(target.getOffsetStart());
      const std::size_t end = base + std::size_t(target.getOffsetLimit());
      if (!made([&] { editor.replace(at, value); }, editor, old)) continue;
      *at.find(tree) = value;
      requireKept(old, editor.text(), begin, end, false);
    } else if (target.isArray() || target.isObject()) {
      const std::size_t begin = base + std::size_t(target.getOffsetStart()) + 1;
      const std::size_t end = base + std::size_t(target.getOffsetLimit()) - 1;
      Json::Value& parent = *at.find(tree);
      if (kind == 1) {
        const Json::Value value = newValue(in);
        std::string name = kNames[in.next() % (sizeof kNames / sizeof *kNames)];
        const Json::ArrayIndex index = in.next() % (parent.size() + 1);
        std::string token;
        if (parent.isObject()) {
          for (char c : name) token += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        } else {
          token = index == parent.size() && in.next() % 2 ? "-" : std::to_string(index);
        }
        if (!made([&] { editor.add(Json::Pointer(at.text() + "/" + token), value); }, editor, old))
          continue;
        if (parent.isObject()) {
          parent[name] = value;
        } else {
          parent.insert(index, value);
        }
      } else if (!parent.empty()) {
        std::vector<std::string> children;
        pointers(parent, at.text(), children);
        std::string child;
        do {
          child = children[1 + in.next() % (children.size() - 1)];
        } while (child.rfind('/') != at.text().size());
        if (!made([&] { editor.remove(Json::Pointer(child)); }, editor, old)) continue;
        Json::Pointer(child).remove(tree);
      }
      requireKept(old, editor.text(), begin, end, true);
    }
    require(editor.root() == tree, "the editor's tree is not the edited tree:\n" + editor.text());
    const std::string difference = grove_test::rereadDifference(editor, Json::CharReaderBuilder());
    require(difference.empty(),
            difference + " after " + at.text() + " in\n" + old + "\n---\n" + editor.text());
  }
}

}  // namespace text_editor

using text_editor::fuzzTextEditor;

}  // namespace grove_fuzz

#endif  // GROVE_FUZZ_TEXT_EDITOR_H
