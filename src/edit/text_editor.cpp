// The text editor: each edit becomes a few cuts of the text, made in one copy, and the same
// change of the tree, whose offsets after the cuts are moved on when next needed.
#include <grove/text_editor.h>

#include <grove/writer.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "edit/container_text.h"
#include "edit/patch_target.h"
#include "edit/text_scan.h"
#include "edit/value_text.h"

namespace Json {
namespace {

using detail::ContainerText;
using detail::ItemText;
using detail::kNoPosition;
using detail::TextScan;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The indentation unit is learnt from the start of the document, so that a large document
// costs no more than a small one.
constexpr std::size_t kStyleSample = 64 * 1024;

std::string quoted(const Pointer& at) { return "\"" + at.text() + "\""; }

[[noreturn]] void editError(const Pointer& at, const char* what) {
  throwLogicError("in Json::TextEditor: " + quoted(at) + " " + what);
}

// The indentation unit of the first lines: a tab when a line starts with one, else the fewest
// spaces that start a line; empty when no line is indented.
std::string learnUnit(std::string_view text) {
  std::size_t fewest = 0;
  for (std::size_t p = text.find('\n'); p != std::string_view::npos && p < kStyleSample;
       p = text.find('\n', p + 1)) {
    std::size_t q = p + 1;
    if (q < text.size() && text[q] == '\t') return "\t";
    while (q < text.size() && text[q] == ' ') ++q;
    const std::size_t count = q - p - 1;
    if (count > 0 && q < text.size() && text[q] != '\n' && text[q] != '\r' &&
        (fewest == 0 || count < fewest))
      fewest = count;
  }
  return std::string(fewest, ' ');
}

std::string learnEol(std::string_view text) {
  const std::size_t lineFeed = text.find('\n');
  return lineFeed != std::string_view::npos && lineFeed > 0 && text[lineFeed - 1] == '\r' ? "\r\n"
                                                                                          : "\n";
}

// One replacement of the bytes [begin, end) of the text.
struct Cut {
  std::size_t begin;
  std::size_t end;
  std::string text;
};

// The same cut in offsets, kept to move the tree's offsets on.
struct Shift {
  std::ptrdiff_t begin;
  std::ptrdiff_t end;
  std::ptrdiff_t delta;
};

}  // namespace

// Hidden although nested in an exported class: nothing outside the library names it.
class __attribute__((visibility("hidden"))) TextEditor::Impl final : public detail::PatchTarget {
 public:
  Impl(String text, const CharReaderBuilder& reader);

  const String& text() const { return text_; }
  const Value& root() {
    settle();
    return root_;
  }
  const Value* find(const Pointer& at) const override { return at.find(root_); }
  void replace(const Pointer& at, const Value& value) override;
  void add(const Pointer& at, const Value& value) override;
  void remove(const Pointer& at) override;
  // Runs `apply` with the editor as the patch's document; on a throw the text and the tree are
  // put back as they were.
  void applyAll(void (*apply)(detail::PatchTarget&, const Value&), const Value& patch);

 private:
  // The containers from the root down to the value `at` names (or to its parent when that
  // value is absent), each with the token that leads to the next.
  std::vector<const Value*> chain(const Pointer& at) const;
  std::size_t position(std::ptrdiff_t offset) const { return base_ + std::size_t(offset); }
  // The end of the value the reader completed last before `container` opened.
  std::size_t previousEnd(const std::vector<const Value*>& path) const;
  detail::TextStyle styleFor(const std::vector<const Value*>& path, const ContainerText& layout,
                             std::string& indent) const;
  void commit(std::vector<Cut> cuts);
  // Moves the offsets of the tree past the last edit's cuts, all but those of `fresh_`.
  void settle();
  void checkRoot(const Value& value) const;
  // Where comments are many, reading the edited container alone must give each value of the
  // edited tree its comments, and the same last comments for the value after it; else the edit
  // is refused. `edit` makes the change on a copy of the container.
  template <typename Edit>
  void checkComments(const Pointer& at, const std::vector<const Value*>& parents,
                     const std::vector<Cut>& cuts, Edit edit) const;
  // The comments that end `previous` go to the next value read: an edit of the item after it
  // would give them to another value.
  void refuseAfterDangling(const Pointer& at, const ItemText& previous,
                           std::size_t previousEnd) const;
  // The comments at the end of a container's text that no value inside it takes: the reader
  // gives them to the value after it, so they must stay in the text. Written on lines of
  // their own.
  // Their text; `endsLine` tells whether a line comment ends it.
  // `previousEnd` is where the value completed before it ends, whose same-line comment may
  // stand inside it.
  std::string danglingComments(std::size_t begin, std::size_t end, std::size_t previousEnd,
                               bool& endsLine) const;

  String text_;
  Value root_;
  std::size_t base_ = 0;  // where offset 0 is: past a byte-order mark the reader skipped
  std::string unit_;
  std::string eol_;
  bool specialFloats_;
  bool strictRoot_;
  std::unique_ptr<CharReader> parser_;
  std::vector<Shift> pending_;
  const Value* fresh_ = nullptr;  // the value written last, whose offsets are already right
};

TextEditor::Impl::Impl(String text, const CharReaderBuilder& reader) : text_(std::move(text)) {
  CharReaderBuilder settings(reader);
  if (settings.settings_["allowDroppedNullPlaceholders"].asBool()) {
    throwLogicError(
        "in Json::TextEditor: allowDroppedNullPlaceholders makes values that have no text of "
        "their own");
  }
  settings.settings_["rejectDupKeys"] = true;
  specialFloats_ = settings.settings_["allowSpecialFloats"].asBool();
  strictRoot_ = settings.settings_["strictRoot"].asBool();
  parser_.reset(settings.newCharReader());
  String errors;
  if (!parser_->parse(text_.data(), text_.data() + text_.size(), &root_, &errors)) {
    throwRuntimeError("in Json::TextEditor: the text is not JSON: " + errors);
  }
  if (settings.settings_["skipBom"].asBool() && std::string_view(text_).substr(0, 3) == kBom)
    base_ = kBom.size();
  unit_ = learnUnit(text_);
  eol_ = learnEol(text_);
}

std::vector<const Value*> TextEditor::Impl::chain(const Pointer& at) const {
  std::vector<const Value*> path{&root_};
  for (const std::string& token : at.tokens()) {
    const Value& current = *path.back();
    const Value* next = nullptr;
    if (current.isObject()) {
      next = current.find(token.data(), token.data() + token.size());
    } else if (current.isArray() && !token.empty() && token != "-" &&
               token.find_first_not_of("0123456789") == std::string::npos &&
               (token.size() == 1 || token[0] != '0') && token.size() < 10) {
      const ArrayIndex index = ArrayIndex(std::stoul(token));
      if (index < current.size()) next = &current[index];
    }
    if (next == nullptr) break;
    path.push_back(next);
  }
  return path;
}

std::size_t TextEditor::Impl::previousEnd(const std::vector<const Value*>& path) const {
  for (std::size_t level = path.size() - 1; level > 0; --level) {
    const std::ptrdiff_t start = path[level]->getOffsetStart();
    std::ptrdiff_t best = -1;
    for (const Value& sibling : *path[level - 1]) {
      if (sibling.getOffsetLimit() <= start) best = std::max(best, sibling.getOffsetLimit());
    }
    if (best >= 0) return position(best);
  }
  return kNoPosition;
}

detail::TextStyle TextEditor::Impl::styleFor(const std::vector<const Value*>& path,
                                             const ContainerText& layout,
                                             std::string& indent) const {
  const TextScan scan(text_);
  detail::TextStyle style;
  style.eol = eol_;
  style.unit = unit_;
  style.specialFloats = specialFloats_;
  const std::string_view own = scan.indentationOf(layout.open);
  indent = std::string(own) + unit_;
  for (const ItemText& item : layout.items) {
    if (!layout.multiLine || !scan.startsLine(item.start)) continue;
    const std::string_view inner = scan.indentationOf(item.start);
    indent = std::string(inner);
    if (inner.size() > own.size() && inner.substr(0, own.size()) == own)
      style.unit = std::string(inner.substr(own.size()));
    break;
  }
  // The spelling of the colon and of the comma of a line: the nearest container that shows one.
  bool colon = false;
  bool comma = false;
  for (std::size_t level = path.size(); level-- > 0 && !(colon && comma);) {
    const Value& container = *path[level];
    if (!container.isObject() && !container.isArray()) continue;
    const ContainerText text =
        level + 1 == path.size() ? layout : detail::containerText(scan, container, base_, "");
    if (!colon && container.isObject() && !text.items.empty()) {
      const ItemText& item = text.items.front();
      const std::string_view between =
          scan.text().substr(scan.nameEnd(item.start), item.valueStart - scan.nameEnd(item.start));
      if (between.find_first_not_of(" \t:") == std::string_view::npos &&
          std::count(between.begin(), between.end(), ':') == 1) {
        style.colon = std::string(between);
        colon = true;
      }
    }
    if (!comma && text.items.size() > 1 && !text.multiLine) {
      const ItemText& item = text.items.front();
      const std::string_view between =
          scan.text().substr(item.comma, text.items[1].start - item.comma);
      if (between.find_first_not_of(" \t", 1) == std::string_view::npos) {
        style.comma = std::string(between);
        comma = true;
      }
    }
  }
  return style;
}

std::string TextEditor::Impl::danglingComments(std::size_t begin, std::size_t end,
                                               std::size_t previousEnd, bool& endsLine) const {
  endsLine = false;
  const char c = text_[begin];
  if ((c != '[' && c != '{') || text_.find('/', begin) >= end) return std::string();
  // Read alone, with the comment that belongs to the value before it left out.
  std::string inside = text_.substr(begin, end - begin);
  const TextScan scan(text_);
  const std::size_t taken = detail::sameLineComment(scan, previousEnd);
  if (taken != kNoPosition && taken > begin && taken < end)
    inside.replace(taken - begin, scan.commentEnd(taken) - taken, " ");
  Value alone;
  if (!parser_->parse(inside.data(), inside.data() + inside.size(), &alone, nullptr) ||
      !alone.hasComment(commentAfter))
    return std::string();
  const std::string comments = alone.getComment(commentAfter);
  const TextScan lines(comments);
  for (std::size_t p = lines.skipSpaces(0); p < comments.size(); p = lines.skipSpaces(p)) {
    endsLine = lines.at(p + 1) == '/';
    p = lines.commentEnd(p);
    if (p == kNoPosition) break;
  }
  // Line breaks inside the comments are the document's; indenting them would change a block
  // comment's text.
  std::string out;
  for (char byte : comments) {
    if (byte == '\n') {
      out += eol_;
    } else {
      out += byte;
    }
  }
  return out;
}

namespace {

[[noreturn]] void refuseForComments(const Pointer& at) {
  throwRuntimeError("in Json::TextEditor: " + quoted(at) +
                    ": the comments around it would not keep their values");
}

}  // namespace

void TextEditor::Impl::refuseAfterDangling(const Pointer& at, const ItemText& previous,
                                           std::size_t previousEnd) const {
  bool lineComment = false;
  if (!danglingComments(previous.valueStart, previous.valueEnd, previousEnd, lineComment).empty()) {
    refuseForComments(at);
  }
}

void TextEditor::Impl::checkRoot(const Value& value) const {
  if (strictRoot_ && !value.isArray() && !value.isObject())
    throwLogicError("in Json::TextEditor: the root must be an array or an object");
}

namespace {

bool sameComments(const Value& read, const Value& edited) {
  for (int placement = 0; placement < commentPlacementCount; ++placement) {
    const auto which = static_cast<CommentPlacement>(placement);
    if (read.getComment(which) != edited.getComment(which)) return false;
  }
  if (read.size() != edited.size() || read.type() != edited.type()) return false;
  if (read.isArray()) {
    for (ArrayIndex i = 0; i < read.size(); ++i) {
      if (!sameComments(read[i], edited[i])) return false;
    }
  } else if (read.isObject()) {
    for (auto it = read.begin(); it != read.end(); ++it) {
      const std::string name = it.name();
      const Value* other = edited.find(name.data(), name.data() + name.size());
      if (other == nullptr || !sameComments(*it, *other)) return false;
    }
  }
  return true;
}

}  // namespace

template <typename Edit>
void TextEditor::Impl::checkComments(const Pointer& at, const std::vector<const Value*>& parents,
                                     const std::vector<Cut>& cuts, Edit edit) const {
  const Value& container = *parents.back();
  const std::size_t open = position(container.getOffsetStart());
  const std::size_t limit = position(container.getOffsetLimit());
  if (text_.find('/', open) >= limit) return;
  const std::size_t before = previousEnd(parents);
  bool lineComment = false;
  const std::string dangling = danglingComments(open, limit, before, lineComment);
  std::string edited;
  std::size_t from = open;
  for (const Cut& cut : cuts) {
    if (cut.begin < open || cut.end > limit) return;  // the root's own edit
    edited.append(text_, from, cut.begin - from);
    edited += cut.text;
    from = cut.end;
  }
  edited.append(text_, from, limit - from);
  const TextScan scan(text_);
  const std::size_t taken = detail::sameLineComment(scan, before);
  // The same-line comment of the value before the container stays the same one.
  if (before != kNoPosition) {
    const std::string lead = text_.substr(before, open - before) + edited;
    const TextScan leading(lead);
    const std::size_t now = detail::sameLineComment(leading, 0);
    const std::string was =
        taken == kNoPosition ? "" : text_.substr(taken, scan.commentEnd(taken) - taken);
    if ((now == kNoPosition ? "" : lead.substr(now, leading.commentEnd(now) - now)) != was)
      refuseForComments(at);
    if (now != kNoPosition && now >= open - before)
      edited.replace(now - (open - before), leading.commentEnd(now) - now, " ");
  }
  Value expected(container);
  edit(expected);
  Value read;
  if (!parser_->parse(edited.data(), edited.data() + edited.size(), &read, nullptr) ||
      read.getComment(commentAfter) != dangling) {
    refuseForComments(at);
  }
  // The container's own comments stand outside its text: only its items' are compared.
  if (read.type() != expected.type() || read.size() != expected.size()) refuseForComments(at);
  for (auto it = read.begin(); it != read.end(); ++it) {
    const Value* other = nullptr;
    if (read.isArray()) {
      other = &expected[it.index()];
    } else {
      const std::string name = it.name();
      other = expected.find(name.data(), name.data() + name.size());
    }
    if (other == nullptr || !sameComments(*it, *other)) refuseForComments(at);
  }
}

void TextEditor::Impl::replace(const Pointer& at, const Value& value) {
  settle();
  const std::vector<const Value*> path = chain(at);
  if (path.size() != at.tokens().size() + 1) {
    at.find(root_);  // the pointer's own errors first
    editError(at, "names no value");
  }
  if (path.size() == 1) checkRoot(value);
  const Value& target = *path.back();
  const TextScan scan(text_);
  const std::size_t begin = position(target.getOffsetStart());
  const std::size_t end = position(target.getOffsetLimit());
  if (end <= begin || end > text_.size()) detail::misplacedText(at.text());
  std::string indent;
  ContainerText around{begin, end, {}, false};
  detail::TextStyle style;
  style.eol = eol_;
  style.unit = unit_;
  style.specialFloats = specialFloats_;
  if (!value.isObject() && !value.isArray()) {
    // A scalar is written the same in every layout.
  } else if (path.size() > 1) {
    std::vector<const Value*> parents(path.begin(), path.end() - 1);
    style =
        styleFor(parents, detail::containerText(scan, *parents.back(), base_, at.text()), indent);
  } else {
    style = styleFor({}, around, indent);
  }
  indent = std::string(scan.indentationOf(begin));
  const detail::ValueText writer(style);
  std::string out;
  const bool oneLine = !scan.hasLineBreak(begin, end);
  Value fresh = writer.write(value, indent, begin - scan.lineStart(begin), oneLine,
                             target.getOffsetStart(), out);
  bool lineComment = false;
  const bool container = target.isArray() || target.isObject();
  const std::string kept =
      container ? danglingComments(begin, end, previousEnd(path), lineComment) : std::string();
  std::vector<Cut> cuts{Cut{begin, end, std::move(out)}};
  if (!kept.empty()) {
    // After the value's same-line comment, which stays the value's.
    const std::size_t comment = detail::sameLineComment(scan, end);
    std::size_t point = comment == kNoPosition ? end : detail::commentLineEnd(scan, comment);
    const std::size_t next = scan.skipBlanks(point);
    const bool lineEnds = next >= text_.size() || scan.isLineBreak(next);
    if (lineEnds) point = next;  // a line comment would take in the blanks
    std::string carried = eol_ + indent + kept + (lineComment && !lineEnds ? eol_ + indent : "");
    if (point == end) {
      cuts.front().text += carried;
    } else {
      cuts.push_back(Cut{point, point, std::move(carried)});
    }
  }
  if (path.size() > 1 &&
      (value.isArray() || value.isObject() || target.isArray() || target.isObject())) {
    const std::vector<const Value*> parents(path.begin(), path.end() - 1);
    const std::string& token = at.tokens().back();
    checkComments(at, parents, cuts, [&](Value& copy) {
      Value payload(fresh);
      (copy.isArray() ? copy[ArrayIndex(std::stoul(token))] : copy[token]).swapPayload(payload);
    });
  }
  commit(std::move(cuts));
  Value& slot = *at.find(root_);
  slot.swapPayload(fresh);
  slot.setOffsetStart(fresh.getOffsetStart());
  slot.setOffsetLimit(fresh.getOffsetLimit());
  fresh_ = &slot;
}

void TextEditor::Impl::add(const Pointer& at, const Value& value) {
  settle();
  const std::vector<const Value*> path = chain(at);
  if (at.tokens().empty()) return replace(at, value);
  if (path.size() == at.tokens().size() + 1 && path[path.size() - 2]->isObject())
    return replace(at, value);
  if (path.size() < at.tokens().size()) {
    at.find(root_);
    editError(at, "names no container");
  }
  const Value& parent = *path[at.tokens().size() - 1];
  if (!parent.isObject() && !parent.isArray()) editError(at, "names no container");
  const std::string& token = at.tokens().back();
  const std::vector<const Value*> parents(path.begin(), path.begin() + long(at.tokens().size()));
  ArrayIndex index = parent.size();
  if (parent.isArray() && token != "-") {
    if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos ||
        (token.size() > 1 && token[0] == '0'))
      editError(at, "not an array index");
    if (token.size() > 10 || std::stoull(token) > parent.size())
      editError(at, "index out of range");
    index = ArrayIndex(std::stoul(token));
  }
  const TextScan scan(text_);
  const ContainerText layout = detail::containerText(scan, parent, base_, at.text());
  std::string indent;
  const detail::TextStyle style = styleFor(parents, layout, indent);
  const detail::ValueText writer(style);
  const std::string name = parent.isObject() ? writer.name(token) + style.colon : std::string();
  const std::size_t count = layout.items.size();
  const bool multiLine = layout.multiLine || (count == 0 && !style.unit.empty());
  const std::string outer(scan.indentationOf(layout.open));

  std::vector<Cut> cuts;
  std::size_t insertAt = 0;
  std::string before;  // what goes before the value at `insertAt`
  std::string after;   // and after it
  const bool trailing = count > 0 && layout.items.back().comma != kNoPosition;
  if (index > 0) {
    const ItemText& anchor = layout.items[index - 1];
    refuseAfterDangling(at, anchor,
                        index > 1 ? layout.items[index - 2].valueEnd : previousEnd(parents));
    const std::size_t comment = detail::sameLineComment(scan, anchor.valueEnd);
    const bool commaAfter = anchor.comma != kNoPosition;
    if (!commaAfter) cuts.push_back(Cut{anchor.valueEnd, anchor.valueEnd, ","});
    // The anchor's same-line comment inside the next item: the new one cannot come between.
    if (comment != kNoPosition && index < count && comment > layout.items[index].start)
      refuseForComments(at);
    insertAt = comment != kNoPosition ? detail::commentLineEnd(scan, comment)
               : commaAfter           ? anchor.comma + 1
                                      : anchor.valueEnd;
    // A comma on a later line than the anchor's same-line comment: the new item goes after it.
    if (commaAfter && anchor.comma >= insertAt) insertAt = anchor.comma + 1;
    if (!cuts.empty() && insertAt == anchor.valueEnd) cuts.clear(), before = ",";
    const bool more = index < count || trailing;
    if (multiLine) {
      before += eol_ + indent + name;
      if (more) after = ",";
    } else {
      before += style.comma.substr(1) + name;
      if (more) after = ",";
    }
    // Comments between the anchor's value and its comma go to the next item: the new one goes
    // before them, and that comma becomes its own.
    const bool ownComment = comment != kNoPosition && commaAfter && comment < anchor.comma;
    const std::size_t own = ownComment ? detail::commentLineEnd(scan, comment) : anchor.valueEnd;
    if (commaAfter && scan.skipSpaces(own) < anchor.comma) {
      insertAt = own;
      const std::string gap = multiLine ? eol_ + indent : style.comma.substr(1);
      before =
          (ownComment && scan.at(comment + 1) == '/' ? eol_ + indent + ", " : "," + gap) + name;
      after.clear();
    }
  } else {
    const std::size_t comment = detail::sameLineComment(scan, previousEnd(parents));
    insertAt = comment != kNoPosition && comment > layout.open
                   ? detail::commentLineEnd(scan, comment)
                   : layout.open + 1;
    if (multiLine) {
      before = eol_ + indent + name;
    } else {
      before = name;
    }
    if (count > 0 || trailing) after = multiLine ? "," : "," + style.comma.substr(1);
  }
  // What follows on the line must not become the new value's same-line comment, nor stand
  // before the closing bracket on its line.
  const std::size_t next = scan.skipBlanks(insertAt);
  const bool lineEnds = next >= text_.size() || scan.isLineBreak(next);
  std::size_t cutEnd = insertAt;
  if (multiLine && !lineEnds) {
    after += eol_ + (next == layout.close ? outer : indent);
    cutEnd = next;
  } else if (!multiLine && scan.commentEnd(next) != kNoPosition) {
    after += eol_ + outer;
  }
  std::ptrdiff_t shiftBefore = 0;
  for (const Cut& cut : cuts)
    shiftBefore += std::ptrdiff_t(cut.text.size()) - (cut.end - cut.begin);
  std::string out = before;
  const std::size_t column =
      multiLine ? indent.size() + name.size() : insertAt - scan.lineStart(insertAt) + out.size();
  Value fresh = writer.write(value, indent, column, true,
                             std::ptrdiff_t(insertAt - base_) + shiftBefore, out);
  out += after;
  cuts.push_back(Cut{insertAt, cutEnd, std::move(out)});
  checkComments(at, parents, cuts, [&](Value& copy) {
    if (copy.isObject()) {
      copy[token] = fresh;
    } else {
      copy.insert(index, fresh);
    }
  });
  commit(std::move(cuts));

  Value& container = *Pointer(at.text().substr(0, at.text().rfind('/'))).find(root_);
  if (container.isObject()) {
    Value& slot = container[token];
    slot.swap(fresh);
    fresh_ = &slot;
  } else {
    container.insert(index, std::move(fresh));
    fresh_ = &container[index];
  }
}

void TextEditor::Impl::remove(const Pointer& at) {
  settle();
  if (at.tokens().empty()) editError(at, "cannot remove the root");
  const std::vector<const Value*> path = chain(at);
  if (path.size() != at.tokens().size() + 1) {
    at.find(root_);
    editError(at, "names no value");
  }
  const std::vector<const Value*> parents(path.begin(), path.end() - 1);
  const TextScan scan(text_);
  const ContainerText layout = detail::containerText(scan, *parents.back(), base_, at.text());
  std::size_t index = 0;
  while (layout.items[index].value != path.back()) ++index;
  const ItemText& item = layout.items[index];

  // The comments before the item that the reader gives it: all after the previous item's
  // same-line comment (or its comma), or after the opening bracket's. Those between the
  // previous value and its comma are cut apart from the item, the comma staying.
  std::size_t begin = item.start;
  std::vector<Cut> cuts;
  {
    std::size_t from = layout.open + 1;
    std::size_t comment = kNoPosition;
    if (index > 0) {
      const ItemText& previous = layout.items[index - 1];
      refuseAfterDangling(at, previous,
                          index > 1 ? layout.items[index - 2].valueEnd : previousEnd(parents));
      comment = detail::sameLineComment(scan, previous.valueEnd);
      from = previous.comma + 1;
      std::size_t own = previous.valueEnd;
      if (comment != kNoPosition && comment < previous.comma)
        own = detail::commentLineEnd(scan, comment);
      const std::size_t first = scan.skipSpaces(own);
      if (first < previous.comma) {
        std::size_t last = first;
        for (std::size_t p = first; p < previous.comma; p = scan.skipSpaces(p)) {
          p = scan.commentEnd(p);
          if (p == kNoPosition) detail::misplacedText(at.text());
          last = p;
        }
        cuts.push_back(Cut{first, last, ""});
      }
    } else {
      comment = detail::sameLineComment(scan, previousEnd(parents));
      if (comment != kNoPosition && comment < layout.open) comment = kNoPosition;
    }
    if (comment != kNoPosition && comment >= from) from = scan.commentEnd(comment);
    for (std::size_t p = scan.skipSpaces(from); p < item.start; p = scan.skipSpaces(p)) {
      begin = std::min(begin, p);
      p = scan.commentEnd(p);
      if (p == kNoPosition) detail::misplacedText(at.text());
    }
  }
  // Its comma and same-line comment.
  std::size_t end = item.valueEnd;
  const std::size_t comment = detail::sameLineComment(scan, item.valueEnd);
  if (comment != kNoPosition) end = detail::commentLineEnd(scan, comment);
  // Comments between the value and its comma that are not its own go to the next value, so
  // they stay and the comma is cut alone.
  std::size_t ownComma = item.comma;
  if (item.comma != kNoPosition) {
    if (end < item.comma && scan.skipSpaces(end) != item.comma) {
      ownComma = kNoPosition;
    } else {
      end = std::max(end, item.comma + 1);
    }
  }
  // The last item without a comma of its own takes the one before it.
  if (item.comma == kNoPosition && index > 0) {
    const std::size_t comma = layout.items[index - 1].comma;
    if (scan.skipBlanks(comma + 1) == begin) {
      begin = comma;
    } else {
      cuts.push_back(Cut{comma, comma + 1, ""});
    }
  }
  const std::size_t lineEnd = scan.skipBlanks(end);
  const bool endsLine = lineEnd >= text_.size() || scan.isLineBreak(lineEnd);
  if (scan.startsLine(begin) && endsLine && lineEnd < text_.size()) {
    begin = scan.lineStart(begin);
    end = scan.pastLineBreak(lineEnd);
  } else if (!endsLine && ownComma != kNoPosition && end == item.comma + 1) {
    end = lineEnd;
  }
  const std::string indent(scan.indentationOf(item.start));
  bool lineComment = false;
  std::string kept = danglingComments(
      item.valueStart, item.valueEnd,
      index > 0 ? layout.items[index - 1].valueEnd : previousEnd(parents), lineComment);
  if (!kept.empty()) {
    kept = begin == scan.lineStart(begin) ? indent + kept + eol_
                                          : eol_ + indent + kept + eol_ + indent;
  }
  cuts.push_back(Cut{begin, end, std::move(kept)});
  if (item.comma != kNoPosition && ownComma == kNoPosition)
    cuts.push_back(Cut{item.comma, item.comma + 1, ""});
  const std::string& token = at.tokens().back();
  checkComments(at, parents, cuts, [&](Value& copy) {
    if (copy.isArray()) {
      Value gone;
      copy.removeIndex(ArrayIndex(std::stoul(token)), &gone);
    } else {
      copy.removeMember(token);
    }
  });
  commit(std::move(cuts));
  at.remove(root_);
  fresh_ = nullptr;
}

void TextEditor::Impl::applyAll(void (*apply)(detail::PatchTarget&, const Value&),
                                const Value& patch) {
  settle();
  String text = text_;
  Value root = root_;
  try {
    apply(*this, patch);
  } catch (...) {
    text_.swap(text);
    root_.swap(root);
    pending_.clear();
    fresh_ = nullptr;
    throw;
  }
}

void TextEditor::Impl::commit(std::vector<Cut> cuts) {
  std::size_t size = text_.size();
  for (const Cut& cut : cuts) size = size - (cut.end - cut.begin) + cut.text.size();
  String edited;
  edited.reserve(size);
  std::size_t from = 0;
  for (const Cut& cut : cuts) {
    edited.append(text_, from, cut.begin - from);
    edited += cut.text;
    from = cut.end;
  }
  edited.append(text_, from, std::string::npos);
  std::vector<Shift> shifts;
  shifts.reserve(cuts.size());
  for (const Cut& cut : cuts) {
    shifts.push_back(Shift{std::ptrdiff_t(cut.begin - base_), std::ptrdiff_t(cut.end - base_),
                           std::ptrdiff_t(cut.text.size()) - std::ptrdiff_t(cut.end - cut.begin)});
  }
  text_.swap(edited);
  pending_.swap(shifts);
}

void TextEditor::Impl::settle() {
  if (pending_.empty()) return;
  const std::ptrdiff_t first = pending_.front().begin;
  std::vector<Value*> stack{&root_};
  while (!stack.empty()) {
    Value* value = stack.back();
    stack.pop_back();
    if (value == fresh_ || value->getOffsetLimit() <= first) continue;
    std::ptrdiff_t start = value->getOffsetStart();
    std::ptrdiff_t limit = value->getOffsetLimit();
    for (const Shift& shift : pending_) {
      if (shift.end <= value->getOffsetStart()) start += shift.delta;
      if (shift.begin < value->getOffsetLimit()) limit += shift.delta;
    }
    value->setOffsetStart(start);
    value->setOffsetLimit(limit);
    if (value->isArray() || value->isObject()) {
      for (Value& child : *value) stack.push_back(&child);
    }
  }
  pending_.clear();
  fresh_ = nullptr;
}

TextEditor::TextEditor(String text)
    : impl_(std::make_unique<Impl>(std::move(text), CharReaderBuilder())) {}
TextEditor::TextEditor(String text, const CharReaderBuilder& reader)
    : impl_(std::make_unique<Impl>(std::move(text), reader)) {}
TextEditor::TextEditor(TextEditor&& other) noexcept = default;
TextEditor& TextEditor::operator=(TextEditor&& other) noexcept = default;
TextEditor::~TextEditor() = default;

const String& TextEditor::text() const { return impl_->text(); }
const Value& TextEditor::root() const { return impl_->root(); }
const Value* TextEditor::find(const Pointer& at) const { return impl_->find(at); }
void TextEditor::replace(const Pointer& at, const Value& value) { impl_->replace(at, value); }
void TextEditor::add(const Pointer& at, const Value& value) { impl_->add(at, value); }
void TextEditor::remove(const Pointer& at) { impl_->remove(at); }
void TextEditor::applyPatch(const Value& patch) { impl_->applyAll(detail::applyPatchTo, patch); }
void TextEditor::applyMergePatch(const Value& patch) {
  impl_->applyAll(detail::applyMergePatchTo, patch);
}

}  // namespace Json
