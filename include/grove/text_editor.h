// Edits of a document's text that change only the bytes of what changed.
#ifndef GROVE_TEXT_EDITOR_H
#define GROVE_TEXT_EDITOR_H

#include <grove/reader.h>
#include <grove/value.h>

#include <memory>

namespace Json {

/// Holds a document's bytes and the tree read from them, and edits both: a value addressed by a
/// `Pointer` is replaced, added or removed by rewriting only its own bytes (and the separator,
/// line and comments that go with it), so every other byte stays as it was: member order,
/// whitespace, comments, CR LF line breaks, a byte-order mark, the final line break and the
/// spelling of untouched numbers and strings.
///
/// What is written: a scalar in one line (numbers in the shortest form that reads back the
/// same, strings with their bytes as they are); a container laid out like the document, with
/// the indentation unit it uses (spaces or tabs, and how many) and its line break, on one line
/// when the value it replaces was on one line (or it goes into a container on one line) and it
/// fits in 80 columns. A new member goes after the last member of its object, a new element
/// where its index says, each on its own line with its siblings' indentation and comma style
/// (or on the line, when the container is on one line); into an empty container one level
/// deeper than the container's line. A removed value takes its member name, its separating
/// comma, its same-line comment and the comments before it; a line left blank goes too. The
/// comments of a value written are not written (a replaced value keeps the comments around
/// it, which stay in the text).
///
/// Reading `text()` with the editor's reader settings gives `root()`: the same values, and the
/// comments of every value not edited. Only the edited part of the text is looked at, so an
/// edit costs one copy of the bytes.
///
/// Every edit either succeeds or throws and leaves the editor unchanged.
class GROVE_API TextEditor {
 public:
  /// Reads `text` with the default settings of `CharReaderBuilder` ("rejectDupKeys" set: see
  /// below). Throws `RuntimeError` "in Json::TextEditor: the text is not JSON: " followed by the
  /// reader's formatted errors, and the reader's `ParseLimitError`s.
  explicit TextEditor(String text);
  /// Reads `text` with `reader`'s settings, "rejectDupKeys" always set: a member name that
  /// appears twice in an object leaves two texts for one value, so it is a reader error
  /// ("Duplicate key: ..."). Throws `LogicError` "in Json::TextEditor: allowDroppedNullPlaceholders
  /// makes values that have no text of their own" when that setting is on, and what the other
  /// constructor throws.
  TextEditor(String text, const CharReaderBuilder& reader);
  /// Takes over `other`'s text and tree; `other` may then only be destroyed or assigned to.
  TextEditor(TextEditor&& other) noexcept;
  /// As the move constructor, releasing what this editor held.
  TextEditor& operator=(TextEditor&& other) noexcept;
  ~TextEditor();

  /// The document's bytes as edited.
  const String& text() const;
  /// The tree of the edited document, with its offsets into `text()`.
  const Value& root() const;

  /// The value `at` names, or null when it is absent (the `LogicError`s of `Pointer::find`).
  const Value* find(const Pointer& at) const;
  /// Replaces the value `at` names ("" the root). Throws `LogicError` "in Json::TextEditor: "AT"
  /// names no value" when it is absent, and the `LogicError`s of `Pointer::find`.
  void replace(const Pointer& at, const Value& value);
  /// Sets the member `at` names (replacing one that is there), or inserts the element before
  /// the index `at` names, or appends it for "-" or the index after the last; the container
  /// must exist. Throws `LogicError` "in Json::TextEditor: "AT" names no container" when the
  /// parent is absent or a scalar, "... "AT": not an array index" and "... "AT": index out of
  /// range" for an array step that does not fit, and the errors of `replace`, and the
  /// `RuntimeError` below.
  void add(const Pointer& at, const Value& value);
  /// Removes the value `at` names from its container. Throws `LogicError` "in
  /// Json::TextEditor: "AT" names no value", or "... cannot remove the root" for "", and the
  /// `RuntimeError` below.
  void remove(const Pointer& at);

  /// Applies the RFC 6902 patch `patch` as `Json::applyPatch` does (its rules and its messages,
  /// which name the failing operation's index and pointer; a refusal of an edit above becomes
  /// its WHAT), each operation made by the edits above, so that only their bytes change. All
  /// or nothing: on a throw the text and the tree are as before (kept by a copy of both, which
  /// the patch costs on top of its edits). The comments of the patch's values are not written.
  void applyPatch(const Value& patch);
  /// Applies the RFC 7396 merge patch `patch` as `Json::applyMergePatch` does, through the
  /// same edits, all or nothing.
  void applyMergePatch(const Value& patch);

  /// Besides those above, every edit throws `LogicError` "in Json::TextEditor: NaN and the
  /// infinities need a text read with allowSpecialFloats" for such a number in a value, "in
  /// Json::TextEditor: the root must be an array or an object" for a scalar root under
  /// "strictRoot", and `RuntimeError` "in Json::TextEditor: the text of "AT" is not where its
  /// offsets say" when the text around a value is not what the tree says it is (a tree
  /// changed behind the editor's back cannot happen, so this means a fault).
  ///
  /// Comments at the end of a container, after its last item (a commented-out last element),
  /// are given by the reader to the next value read. A replaced or removed container keeps them
  /// in the text, on a line after it. An element or member added or removed right after such a
  /// container would take them from, or give them to, another value, as would an element
  /// inserted before a container that holds the same-line comment of the element before it:
  /// that throws `RuntimeError` "in Json::TextEditor: "AT": the comments around it would not
  /// keep their values", and nothing changes.

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Json

#endif  // GROVE_TEXT_EDITOR_H
