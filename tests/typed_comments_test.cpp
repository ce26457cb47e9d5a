// The commented examples/config.json read into the example's structs, changed and written back
// through updateValue keeps every comment where it was.
#include <grove/convert.h>

#include "test_support.h"
#include "typed_support.h"

// The structs of the example that reads the same file.
#include "../examples/service_config.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using grove_test::parse;
using Json::Value;

// Every comment of a tree: the JSON Pointer of its value, its placement and its text.
using CommentSet = std::set<std::tuple<std::string, int, std::string>>;

void collectComments(const Value& value, const std::string& pointer, CommentSet& out) {
  for (int placement = 0; placement < Json::commentPlacementCount; ++placement) {
    const auto where = static_cast<Json::CommentPlacement>(placement);
    if (value.hasComment(where)) out.emplace(pointer, placement, value.getComment(where));
  }
  if (!value.isArray() && !value.isObject()) return;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string step = value.isArray() ? std::to_string(it.index()) : it.name();
    collectComments(*it, pointer + "/" + step, out);
  }
}

CommentSet commentsOf(const Value& value) {
  CommentSet out;
  collectComments(value, "", out);
  return out;
}

TEST(TypedCommentsTest, ConfigThroughAStructKeepsEveryComment) {
  std::string original;
  ASSERT_TRUE(
      grove_test::readFile(std::string(GROVE_SOURCE_DIR) + "/examples/config.json", &original));
  Value tree = parse(original);
  const CommentSet before = commentsOf(tree);
  ASSERT_EQ(before.size(), 4u);  // the file's four comments

  service::Config config = Json::fromValue<service::Config>(tree);
  EXPECT_EQ(config.server.port, 8080);
  EXPECT_EQ(config.logLevel, "info");
  config.server.port = 9090;
  config.features.push_back("tracing");
  Json::updateValue(tree, config);

  const std::string written = Json::writeString(Json::StreamWriterBuilder(), tree);
  const Value reread = parse(written);
  EXPECT_EQ(commentsOf(reread), before) << written;
  EXPECT_NE(written.find("\"port\" : 9090 // the firewall opens only this port"), std::string::npos)
      << written;
  const service::Config back = Json::fromValue<service::Config>(reread);
  EXPECT_EQ(back.features, (std::vector<std::string>{"compression", "metrics", "tracing"}));
  EXPECT_EQ(back.workers, 4);

  // Written back unchanged, the text is what the writer makes of the file itself.
  Value untouched = parse(original);
  Json::updateValue(untouched, Json::fromValue<service::Config>(untouched));
  EXPECT_EQ(Json::writeString(Json::StreamWriterBuilder(), untouched),
            Json::writeString(Json::StreamWriterBuilder(), parse(original)));
}

}  // namespace
