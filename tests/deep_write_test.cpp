// Writing trees nested far deeper than the native stack could hold in frames, with every writer.
#include <grove/writer.h>

#include "test_support.h"
#include "writer_support.h"

#include <grove/reader.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using grove_test::styledStreamText;
using grove_test::writeWith;

// Writers run on a thread with a native stack this small, which the deep chains below would
// overflow at even a few bytes per level.
constexpr std::size_t kStackBytes = 128 * 1024;
constexpr unsigned kDepth = 500000;

enum class Shape { arrays, objects, alternating };

const struct ShapeCase {
  const char* name;
  Shape shape;
} kShapes[] = {
    {"arrays", Shape::arrays},
    {"objects", Shape::objects},
    {"alternating", Shape::alternating},
};

bool isArrayLevel(Shape shape, unsigned level) {
  return shape == Shape::arrays || (shape == Shape::alternating && level % 2 == 0);
}

// Comments on some levels: a before-comment on every 1000th container, a same-line comment
// on every 1000th too, half a period later, so that the outermost 400 levels have none.
constexpr unsigned kCommentPeriod = 1000;
constexpr const char* kBeforeComment = "// before";
constexpr const char* kSameLineComment = "/* same line */";

// `depth` nested containers shaped by `shape` (element 0 or member "k"), the innermost holding
// the text "leaf", with comments on some levels.
Json::Value chain(Shape shape, unsigned depth) {
  Json::Value root;
  Json::Value* level = &root;
  for (unsigned i = 0; i < depth; ++i) {
    Json::Value& next = isArrayLevel(shape, i) ? (*level)[0u] : (*level)["k"];
    // Set once the level is a container: promoting a null value drops its comments.
    if (i % kCommentPeriod == kCommentPeriod - 1) {
      level->setComment(kBeforeComment, Json::commentBefore);
    }
    if (i % kCommentPeriod == kCommentPeriod / 2 - 1) {
      level->setComment(kSameLineComment, Json::commentAfterOnSameLine);
    }
    level = &next;
  }
  *level = "leaf";
  return root;
}

// The text of `chain` in the compact form: no white space but what `colon` holds.
std::string compactText(Shape shape, unsigned depth, const std::string& colon) {
  std::string opening;
  std::string closing;
  for (unsigned i = 0; i < depth; ++i) {
    const bool array = isArrayLevel(shape, i);
    opening += array ? "[" : "{\"k\"" + colon;
    closing += array ? ']' : '}';
  }
  return opening + "\"leaf\"" + std::string(closing.rbegin(), closing.rend());
}

std::string fastText(const Json::Value& root) {
  Json::FastWriter writer;
  writer.omitEndingLineFeed();
  return writer.write(root);
}

using Write = std::function<std::string(const Json::Value&)>;

struct CompactCase {
  const char* name;
  Write write;
  /// The colon of a writer that leaves comments out, whose text is known in full; null for
  /// writers that write them.
  const char* colonWithoutComments;
};

const CompactCase kCompactCases[] = {
    {"builder, empty indentation",
     [](const Json::Value& root) {
       return writeWith(root, {{"indentation", ""}, {"commentStyle", "All"}});
     },
     nullptr},
    {"builder, empty indentation, no comments",
     [](const Json::Value& root) {
       return writeWith(root, {{"indentation", ""}, {"commentStyle", "None"}});
     },
     ":"},
    {"FastWriter", [](const Json::Value& root) { return fastText(root); }, ":"},
    {"StyledStreamWriter, empty indentation",
     [](const Json::Value& root) { return styledStreamText(root, ""); }, nullptr},
};

// Without indentation a chain's text grows by the same bytes every comment period, and its
// outer levels are written alike at any depth: the deep text is checked against two shallow
// ones, and against the text known in full where comments are left out.
TEST(DeepWrite, UnindentedWritersWriteHalfAMillionLevelsOnASmallStack) {
  constexpr unsigned kShallow = 2 * kCommentPeriod;
  constexpr std::size_t kEnds = 400;
  for (const ShapeCase& shape : kShapes) {
    const Json::Value deep = chain(shape.shape, kDepth);
    const Json::Value shallow = chain(shape.shape, kShallow);
    const Json::Value longer = chain(shape.shape, kShallow + kCommentPeriod);
    for (const CompactCase& test : kCompactCases) {
      std::string text;
      grove_test::runOnSmallStack(kStackBytes, [&] { text = test.write(deep); });
      const std::string shallowText = test.write(shallow);
      const std::size_t period = test.write(longer).size() - shallowText.size();
      EXPECT_EQ(text.size(), shallowText.size() + (kDepth - kShallow) / kCommentPeriod * period)
          << shape.name << ", " << test.name;
      EXPECT_EQ(text.compare(0, kEnds, shallowText, 0, kEnds), 0)
          << shape.name << ", " << test.name;
      EXPECT_EQ(
          text.compare(text.size() - kEnds, kEnds, shallowText, shallowText.size() - kEnds, kEnds),
          0)
          << shape.name << ", " << test.name;
      if (test.colonWithoutComments != nullptr) {
        EXPECT_TRUE(text == compactText(shape.shape, kDepth, test.colonWithoutComments))
            << shape.name << ", " << test.name;
      }
    }
  }
}

// Reads `text` back with a nesting limit above `depth`.
Json::Value parsed(const std::string& text, unsigned depth) {
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["stackLimit"] = depth + 1;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
  return root;
}

// Indented text grows with the square of the depth, so the indented chains are shallower: two
// thousand levels, which the small stack would still not hold at a frame per level.
TEST(DeepWrite, IndentedWritersNeedNoNativeStackPerLevel) {
  constexpr unsigned kIndentedDepth = 2000;
  const struct {
    const char* name;
    Write write;
  } writers[] = {
      {"builder, defaults",
       [](const Json::Value& root) {
         return writeWith(root, {{"indentation", "\t"}, {"commentStyle", "All"}});
       }},
      {"builder, no comments",
       [](const Json::Value& root) {
         return writeWith(root, {{"indentation", "  "}, {"commentStyle", "None"}});
       }},
      {"StyledWriter", [](const Json::Value& root) { return Json::StyledWriter().write(root); }},
      {"StyledStreamWriter", [](const Json::Value& root) { return styledStreamText(root, "\t"); }},
  };
  for (const ShapeCase& shape : kShapes) {
    const Json::Value tree = chain(shape.shape, kIndentedDepth);
    for (const auto& writer : writers) {
      std::string text;
      grove_test::runOnSmallStack(kStackBytes, [&] { text = writer.write(tree); });
      EXPECT_TRUE(parsed(text, kIndentedDepth) == tree) << shape.name << ", " << writer.name;
    }
  }
}

}  // namespace
