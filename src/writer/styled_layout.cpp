// The one layout of the styled writers: the walk over objects and arrays, the one-line array
// rule with its measured element texts, line breaks, and comments in their three placements.
#include "writer/styled_layout.h"

#include "writer/value_walk.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Json {
namespace detail {
namespace {

// Width limit of a one-line array, brackets, separators and element texts included.
constexpr std::size_t kRightMargin = 74;
constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

bool hasCommentForValue(const Value& value) {
  if (!ValueAccess::mayHaveComments(value)) return false;
  return value.hasComment(commentBefore) || value.hasComment(commentAfterOnSameLine) ||
         value.hasComment(commentAfter);
}

// Whether the end of a comment text lies inside a "//" comment, so that text written after it
// on the same line would become part of the comment.
bool endsInLineComment(const String& text) {
  enum class State { outside, line, block } state = State::outside;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (state == State::outside && c == '/' && (next == '/' || next == '*')) {
      state = next == '/' ? State::line : State::block;
      ++i;
    } else if (state == State::line && c == '\n') {
      state = State::outside;
    } else if (state == State::block && c == '*' && next == '/') {
      state = State::outside;
      ++i;
    }
  }
  return state == State::line;
}

// The texts of the elements of the array being measured, end to end in one string, so that
// measuring costs no allocation per element.
class ChildTexts {
 public:
  void clear() {
    text_.clear();
    ends_.clear();
  }
  bool empty() const { return ends_.empty(); }
  std::size_t size() const { return ends_.size(); }
  void reserve(std::size_t count) { ends_.reserve(count); }

  /// The string to append the next text to; `close` it afterwards.
  String& open() { return text_; }
  void close() { ends_.push_back(text_.size()); }
  void add(const char* text, std::size_t length) {
    text_.append(text, length);
    close();
  }

  /// The length of all texts together.
  std::size_t totalLength() const { return text_.size(); }

  const char* data(std::size_t i) const { return text_.data() + begin(i); }
  std::size_t length(std::size_t i) const { return ends_[i] - begin(i); }

 private:
  std::size_t begin(std::size_t i) const { return i == 0 ? 0 : ends_[i - 1]; }

  String text_;
  std::vector<std::size_t> ends_;
};

// A line feed and the current indentation, so that a line break is one piece of text. The text
// lives in a longer string, so that the sink copies a short one by a single fixed-size move.
class LineStart {
 public:
  LineStart() : buffer_(1 + TextSink::kPaddedCopy, ' ') { buffer_[0] = '\n'; }

  void indent(const String& unit) {
    if (unit.empty()) return;
    const std::size_t length = length_ + unit.size();
    if (length + TextSink::kPaddedCopy > buffer_.size()) {
      buffer_.resize(length + TextSink::kPaddedCopy, ' ');
    }
    copyBytes(&buffer_[length_], unit.data(), unit.size());
    length_ = length;
  }
  void unindent(std::size_t unitLength) { length_ -= unitLength; }

  const char* text(bool withLineFeed) const { return buffer_.data() + (withLineFeed ? 0 : 1); }
  std::size_t length(bool withLineFeed) const { return withLineFeed ? length_ : length_ - 1; }

 private:
  String buffer_;
  std::size_t length_ = 1;
};

// Whether `style` writes everything on one line: the compact layout, whose walk then tests
// nothing about line breaks.
bool breaksNoLines(const LayoutStyle& style) {
  return style.lineRule == LineRule::flag && !style.breakLines;
}

// `kOneLine` is `breaksNoLines(style)`, fixed when the layout is chosen.
template <bool kOneLine>
class StyledLayout {
 public:
  StyledLayout(const LayoutStyle& style, TextSink& sink)
      : style_(style), sink_(sink), colon_(style.colonText) {}

  void writeDocument(const Value& root) {
    lineIndented_ = true;
    writeCommentBefore(root);
    if (!lineIndented()) breakLine();
    lineIndented_ = true;
    walkTree(*this, root, frames_);
    writeCommentsAfter(root);
    put(style_.endingText);
    sink_.flush();
  }

  // The steps of `walkTree`; those taken for every value are inlined in it.
  [[gnu::always_inline]] void writeScalar(const Value& value, ValueType kind) {
    if (lineCommentOpen_) {
      String text;
      writeScalarTo(text, value, kind);
      put(text);
    } else {
      detail::writeScalar(sink_, value, kind, style_.scalars);
    }
  }

  // An empty container and a one-line array are written whole; any other container is opened
  // for its children to be walked.
  bool open(const Value& container, const ChildCursor& children) {
    const bool object = children.isObject();
    if (!children.more()) {
      pushText(object ? "{}" : "[]");
      return false;
    }
    const bool measured =
        !object && !style_.arraysAlwaysMultiline && !elementsNeedOwnLines(container);
    if (measured) {
      measureElements(container);
      if (fitsOnOneLine()) {
        writeOneLineArray();
        return false;
      }
    }
    writeWithIndent(object ? "{" : "[", 1);
    indent();
    startElementTexts(measured);
    return true;
  }

  [[gnu::always_inline]] const Value* enterChild(ChildCursor& parent) {
    return parent.isObject() ? enterMember(parent) : enterElement(parent);
  }

  [[gnu::always_inline]] void leaveChild(const ChildCursor& parent) {
    lineIndented_ = false;
    if (parent.more()) put(',');
    writeCommentsAfter(parent.child());
  }

  void close(const ChildCursor& container) {
    unindent();
    writeWithIndent(container.isObject() ? "}" : "]", 1);
    writingElementTexts_ = false;
  }

 private:
  // The comment before a member, its key and the colon; the walk writes the value.
  [[gnu::always_inline]] const Value* enterMember(ChildCursor& object) {
    const char* keyEnd = nullptr;
    const char* key = object.nextKey(&keyEnd);
    const Value& member = object.next();
    writeCommentBefore(member);
    writeKey(key, keyEnd);
    putPadded(colon_);
    return &member;
  }

  // The comment before an element and its line break. An element of a measured array is
  // written here from its text; any other is left to the walk.
  [[gnu::always_inline]] const Value* enterElement(ChildCursor& array) {
    const Value& element = array.next();
    writeCommentBefore(element);
    if (writingElementTexts_) {
      writeWithIndent(childTexts_.data(nextElementText_), childTexts_.length(nextElementText_));
      ++nextElementText_;
      return nullptr;
    }
    if (!lineIndented()) breakLine();
    lineIndented_ = true;
    return &element;
  }

  // Whether an array goes one element per line whatever its elements' texts: it has too many
  // elements for one line, or an element that is a non-empty container or has a comment. The
  // answer costs no rendering, and measuring never has to go deeper than one level.
  static bool elementsNeedOwnLines(const Value& array) {
    if (std::uint64_t{array.size()} * 3 >= kRightMargin) return true;
    for (ChildCursor scan(array, false); scan.more();) {
      const Value& element = scan.next();
      const ValueType kind = element.type();
      if ((kind == arrayValue || kind == objectValue) && !ValueAccess::members(element).empty()) {
        return true;
      }
      if (hasCommentForValue(element)) return true;
    }
    return false;
  }

  // Renders each element of `array`, a scalar or an empty container, once into `childTexts_`:
  // those texts are what gets written, on one line or on several.
  void measureElements(const Value& array) {
    childTexts_.clear();
    childTexts_.reserve(array.size());
    for (ChildCursor elements(array, false); elements.more();) {
      const Value& element = elements.next();
      const ValueType kind = element.type();
      if (kind == arrayValue) {
        childTexts_.add("[]", 2);
      } else if (kind == objectValue) {
        childTexts_.add("{}", 2);
      } else {
        writeScalarTo(childTexts_.open(), element, kind);
        childTexts_.close();
      }
    }
  }

  // Whether the measured texts fit on one line with the brackets and separators.
  bool fitsOnOneLine() const {
    return 2 * (childTexts_.size() + 1) + childTexts_.totalLength() < kRightMargin;
  }

  // The children of the container just opened are written from `childTexts_` if `measured`,
  // one text per element, up to its close; none of them is a container to walk, so the texts
  // stay in place until then.
  void startElementTexts(bool measured) {
    writingElementTexts_ = measured;
    nextElementText_ = 0;
  }

  void writeScalarTo(String& text, const Value& value, ValueType kind) {
    TextSink textSink(text, nullptr);
    detail::writeScalar(textSink, value, kind, style_.scalars);
  }

  // A fixed text of two bytes standing for a whole value ("{}", "[]").
  [[gnu::always_inline]] void pushText(const char* text) {
    guardLine(text[0]);
    char* at = sink_.room(2);
    std::memcpy(at, text, 2);
    sink_.commit(at + 2);
  }

  [[gnu::always_inline]] void writeKey(const char* key, const char* keyEnd) {
    if (!lineIndented()) breakLine();
    guardLine('"');
    writeQuotedKey(sink_, key, static_cast<std::size_t>(keyEnd - key), style_.keysEndAtNul,
                   style_.scalars.emitUTF8);
    lineIndented_ = false;
  }

  void writeOneLineArray() {
    const bool spaced = style_.spacedArrays;
    put(spaced ? "[ " : "[", spaced ? 2 : 1);
    for (std::size_t i = 0; i < childTexts_.size(); ++i) {
      if (i != 0) put(spaced ? ", " : ",", spaced ? 2 : 1);
      put(childTexts_.data(i), childTexts_.length(i));
    }
    put(spaced ? " ]" : "]", spaced ? 2 : 1);
  }

  // The comment checks run for every value, so they stay small; the writing is out of line.
  [[gnu::always_inline]] void writeCommentBefore(const Value& value) {
    if (style_.commentsWritten && ValueAccess::mayHaveComments(value) &&
        value.hasComment(commentBefore)) {
      writeCommentBeforeText(value.getComment(commentBefore));
    }
  }

  [[gnu::always_inline]] void writeCommentsAfter(const Value& value) {
    if (!style_.commentsWritten || !ValueAccess::mayHaveComments(value)) return;
    if (value.hasComment(commentAfterOnSameLine)) {
      writeCommentAfterOnSameLineText(value.getComment(commentAfterOnSameLine));
    }
    if (value.hasComment(commentAfter)) writeCommentAfterText(value.getComment(commentAfter));
  }

  void writeCommentBeforeText(const String& comment) {
    if (style_.commentsOnOwnLines) put('\n');
    if (!lineIndented()) breakLine();
    startCommentLine();
    // Further lines that start a comment line up with the first.
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < comment.size(); ++i) {
      if (comment[i] == '\n' && comment[i + 1] == '/') {
        put(comment.data() + start, i + 1 - start);
        putLineStart(false);
        start = i + 1;
      }
    }
    put(comment.data() + start, comment.size() - start);
    endComment(comment);
    if (style_.commentsOnOwnLines) put('\n');
    lineIndented_ = false;
  }

  void writeCommentAfterOnSameLineText(const String& comment) {
    put(' ');
    put(comment);
    endComment(comment);
  }

  void writeCommentAfterText(const String& comment) {
    if (style_.commentsOnOwnLines) {
      put('\n');
    } else {
      breakLine();
      startCommentLine();
    }
    put(comment);
    endComment(comment);
    if (style_.commentsOnOwnLines) put('\n');
  }

  // Where the layout breaks no lines, a comment standing after other text on its line would
  // read back as the same-line comment of the value before it, so it starts a line of its own.
  void startCommentLine() {
    if (kOneLine && sink_.position() != 0 && sink_.lastByte() != '\n') {
      put('\n');
    }
  }

  // Remembers where a comment ended: a space there is the comment's, not room left by the
  // layout, and an open line comment must be closed by a line feed before anything else.
  void endComment(const String& comment) {
    commentEnd_ = sink_.position();
    lineCommentOpen_ = endsInLineComment(comment);
  }

  // Where no line is broken, every line counts as indented: the test only guards `breakLine`.
  [[gnu::always_inline]] bool lineIndented() const {
    if (kOneLine) return true;
    if (style_.lineRule == LineRule::flag) return lineIndented_;
    return sink_.lastByte() == ' ' && sink_.position() != commentEnd_;
  }

  [[gnu::always_inline]] void breakLine() {
    if (kOneLine) return;
    if (style_.lineRule == LineRule::flag) {
      if (style_.breakLines) putLineStart(true);
    } else {
      putLineStart(sink_.position() != 0 && sink_.lastByte() != '\n');
    }
  }

  [[gnu::always_inline]] void writeWithIndent(const char* text, std::size_t length) {
    if (!lineIndented()) breakLine();
    put(text, length);
    lineIndented_ = false;
  }

  void indent() { lineStart_.indent(style_.indentation); }
  void unindent() { lineStart_.unindent(style_.indentation.size()); }

  // The line feed and the indentation, or the indentation alone.
  [[gnu::always_inline]] void putLineStart(bool withLineFeed) {
    const std::size_t length = lineStart_.length(withLineFeed);
    if (length == 0) return;
    const char* text = lineStart_.text(withLineFeed);
    guardLine(text[0]);
    sink_.putPadded(text, length);
  }

  // Every byte of the layout passes here (or through `guardLine` before formatting straight
  // into the sink), so that nothing lands on the line of an open line comment.
  [[gnu::always_inline]] void guardLine(char first) {
    if (!lineCommentOpen_) return;
    lineCommentOpen_ = false;
    if (first != '\n') sink_.put('\n');
  }
  [[gnu::always_inline]] void put(char c) {
    guardLine(c);
    sink_.put(c);
  }
  [[gnu::always_inline]] void put(const char* text, std::size_t length) {
    if (length == 0) return;
    guardLine(text[0]);
    sink_.put(text, length);
  }
  void put(const String& text) { put(text.data(), text.size()); }
  [[gnu::always_inline]] void putPadded(const PaddedText& text) {
    if (text.size() == 0) return;
    guardLine(text.data()[0]);
    sink_.putPadded(text.data(), text.size());
  }

  // A copy, read through `this` like the layout's own state rather than through a pointer the
  // compiler must reload after every byte written.
  const LayoutStyle style_;
  TextSink& sink_;
  const PaddedText colon_;
  LineStart lineStart_;
  ChildTexts childTexts_;
  std::vector<ChildCursor> frames_;
  std::size_t commentEnd_ = kNoPosition;
  std::size_t nextElementText_ = 0;
  bool writingElementTexts_ = false;
  bool lineIndented_ = true;
  bool lineCommentOpen_ = false;
};

}  // namespace

void writeStyled(const Value& root, const LayoutStyle& style, TextSink& sink) {
  if (breaksNoLines(style)) {
    StyledLayout<true>(style, sink).writeDocument(root);
  } else {
    StyledLayout<false>(style, sink).writeDocument(root);
  }
}

}  // namespace detail
}  // namespace Json
