// Types of the user's own through GROVE_DEFINE_FIELDS and through the toJsonValue/fromJsonValue
// hooks: missing, extra and mistyped members, the options, and the pointers of the failures.
#include <grove/convert.h>

#include "test_support.h"
#include "typed_support.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace shop {

// Named in JSON by its text, through the hooks.
enum class Level { low, high };

// Any level other than low is written as "high", so a third enumerator would need its own text
// here and in the reader below.
inline void toJsonValue(Json::Value& target, const Level& level) {
  Json::updateValue(target, level == Level::low ? "low" : "high");
}

// The text is checked before level is assigned, so a refused text leaves the caller's level as it
// was.
inline void fromJsonValue(const Json::Value& value, Level& level) {
  // A value of another kind, such as the number 1, already fails in this conversion, with its own
  // message.
  const std::string text = Json::fromValue<std::string>(value);
  if (text != "low" && text != "high") {
    // The error says what was expected and what was found, but not where. The pointer in the final
    // message, such as /items/a~1b/where/level, is added by the conversions around this hook.
    throw Json::ConversionError("\"low\" or \"high\"", Json::ConversionError::describe(value));
  }
  level = text == "low" ? Level::low : Level::high;
}

// The type of port sets its range: an unsigned short is where the "0 to 65535" in the expected
// message comes from, and why 70000 is refused below.
struct Port {
  std::string host;
  unsigned short port = 0;
  // An empty optional stands for JSON null in both directions: null reads as std::nullopt, and
  // std::nullopt is written as null instead of dropping the member.
  std::optional<Level> level;
};
// The order of the names matters: members are checked in it, and the message about an extra member
// lists them in it.
GROVE_DEFINE_FIELDS(Port, host, port, level)

// Written by hand: "name" is required, "tags" follows the caller's options.
class Item {
 public:
  std::string name;
  std::vector<std::string> tags;
  Port where;
};

inline void toJsonValue(Json::Value& target, const Item& item,
                        const Json::ConvertOptions& options) {
  // Each member is updated inside the existing target, and the options go along so that nested
  // values follow them too.
  Json::updateMember(target, "name", item.name, options);
  Json::updateMember(target, "tags", item.tags, options);
  Json::updateMember(target, "where", item.where, options);
}

inline void fromJsonValue(const Json::Value& value, Item& item,
                          const Json::ConvertOptions& options) {
  // The options are left out here on purpose of the test: even when missing members are allowed,
  // {} still fails at /name. Being read first, name is also the first member reported.
  Json::fromMember(value, "name", item.name);
  Json::fromMember(value, "tags", item.tags, options);
  Json::fromMember(value, "where", item.where, options);
}

// Nests both kinds of user type inside containers: macro types in a vector, hook types in a map
// whose keys are the JSON member names.
struct Shop {
  std::string title;
  std::vector<Port> servers;
  std::map<std::string, Item> items;
  int version = 1;
};
// Because servers comes before version, a bad server is reported even when version is missing as
// well.
GROVE_DEFINE_FIELDS(Shop, title, servers, items, version)

// A member inherited from a base is declared like any other.
struct Base {
  int id = 0;
};
struct Derived : Base {
  double weight = 0;
};
// Base has no field list of its own, so id has to be named here to be read and written.
GROVE_DEFINE_FIELDS(Derived, id, weight)

struct Single {
  bool only = false;
};
// The shortest list the tests give the macro: a single name.
GROVE_DEFINE_FIELDS(Single, only)

}  // namespace shop

namespace {

using grove_test::compactText;
using grove_test::parse;
using Json::ConversionError;
using Json::Value;

// Names every declared member, since the defaults refuse a missing one and the round trip compares
// the whole document. One server has a level and the other has null, to cover both states of the
// optional.
const char* const kShop = R"({
  "title": "corner",
  "servers": [{"host": "a", "port": 80, "level": "low"}, {"host": "b", "port": 8080, "level": null}],
  "items": {"pen": {"name": "Pen", "tags": ["blue"], "where": {"host": "c", "port": 1, "level": "high"}}},
  "version": 3
})";

TEST(TypedUserTypesTest, MacroAndHooksBothWays) {
  const shop::Shop read = Json::fromValue<shop::Shop>(parse(kShop));
  EXPECT_EQ(read.title, "corner");
  ASSERT_EQ(read.servers.size(), 2u);
  EXPECT_EQ(read.servers[1].port, 8080);
  EXPECT_EQ(read.servers[0].level, shop::Level::low);
  EXPECT_EQ(read.servers[1].level, std::nullopt);
  EXPECT_EQ(read.items.at("pen").tags, std::vector<std::string>{"blue"});
  EXPECT_EQ(read.items.at("pen").where.level, shop::Level::high);
  EXPECT_EQ(read.version, 3);
  // Both sides go through compactText, so the layout and member order of the literal do not affect
  // the comparison.
  EXPECT_EQ(compactText(Json::toValue(read)), compactText(parse(kShop)));

  const shop::Derived derived =
      Json::fromValue<shop::Derived>(parse(R"({"id": 4, "weight": 1.5})"));
  EXPECT_EQ(derived.id, 4);
  EXPECT_EQ(compactText(Json::toValue(derived)), "{\"id\":4,\"weight\":1.5}\n");
  EXPECT_EQ(compactText(Json::toValue(shop::Single{true})), "{\"only\":true}\n");
  EXPECT_TRUE(Json::fromValue<shop::Single>(parse(R"({"only": true})")).only);

  // A failed read leaves the whole struct as it was.
  shop::Port port{"kept", 7, shop::Level::low};
  // The host is valid and comes first, while 70000 does not fit an unsigned short. Writing fields
  // straight into port would therefore leave "new" behind, which the next checks would notice.
  EXPECT_THROW(Json::fromValue(parse(R"({"host": "new", "port": 70000, "level": null})"), port),
               ConversionError);
  EXPECT_EQ(port.host, "kept");
  EXPECT_EQ(port.port, 7);
  EXPECT_EQ(port.level, shop::Level::low);
}

// One document that must not convert to a Shop, with the message that names the pointer, what was
// expected and what was found.
struct FailureCase {
  const char* name;
  const char* text;
  const char* message;
};

TEST(TypedUserTypesTest, FailuresNameTheirMember) {
  // In the first row the empty object at index 0 fails before the textual port at index 1 is
  // reached. The key "a/b" shows up as a~1b, because a JSON Pointer writes a slash inside a name
  // as ~1.
  const std::vector<FailureCase> cases = {
      {"wrong kind deep in a macro type",
       R"({"title": "t", "servers": [{}, {"host": "h", "port": "80", "level": null}], "items": {}, "version": 1})",
       "in Json::fromValue: /servers/0/host: expected a member, found none"},
      {"port as text",
       R"({"title": "t", "servers": [{"host": "h", "port": "80", "level": null}], "items": {}, "version": 1})",
       "in Json::fromValue: /servers/0/port: expected an integer from 0 to 65535, found the "
       "string \"80\""},
      {"missing member", R"({"title": "t", "servers": [], "items": {}})",
       "in Json::fromValue: /version: expected a member, found none"},
      {"extra member", R"({"title": "t", "servers": [], "items": {}, "version": 1, "vresion": 2})",
       "in Json::fromValue: /vresion: expected no such member (known members: title, servers, "
       "items, version), found the integer 2"},
      {"struct from an array", "[]",
       "in Json::fromValue: (root): expected an object, found an empty array"},
      {"hook failure inside a hook type",
       R"({"title": "t", "servers": [], "version": 1, "items": {"a/b": {"name": "n", "tags": [],
          "where": {"host": "h", "port": 1, "level": "middle"}}}})",
       "in Json::fromValue: /items/a~1b/where/level: expected \"low\" or \"high\", found the "
       "string \"middle\""},
      {"hook reading a member of the wrong kind",
       R"({"title": "t", "servers": [], "version": 1, "items": {"x": {"name": "n", "tags": [3],
          "where": {}}}})",
       "in Json::fromValue: /items/x/tags/0: expected a string, found the integer 3"},
      {"hook object not an object",
       R"({"title": "t", "servers": [], "version": 1, "items": {"x": 5}})",
       "in Json::fromValue: /items/x: expected an object, found the integer 5"},
  };
  for (const FailureCase& c : cases) {
    // Labels a failure with the row's name, as all rows share the same assertion.
    SCOPED_TRACE(c.name);
    EXPECT_THROW_MSG(Json::fromValue<shop::Shop>(parse(c.text)), ConversionError, c.message);
  }
  // The first failing member in declaration order is the one reported.
  EXPECT_THROW_MSG(Json::fromValue<shop::Port>(parse(R"({"level": 1, "port": -1})")),
                   ConversionError, "in Json::fromValue: /host: expected a member, found none");
}

TEST(TypedUserTypesTest, OptionsForMissingAndExtraMembers) {
  Json::ConvertOptions lenient;
  // The two options are switched on one after the other, so that the extra member is still refused
  // while the missing ones are already accepted.
  lenient.allowMissingMembers = true;
  const Value partial = parse(R"({"port": 9, "extra": true})");
  EXPECT_THROW_MSG(Json::fromValue<shop::Port>(partial, lenient), ConversionError,
                   "in Json::fromValue: /extra: expected no such member (known members: host, "
                   "port, level), found the boolean true");
  lenient.allowExtraMembers = true;
  // Starts from values that differ from the defaults, so that keeping host and level can be told
  // apart from resetting them.
  shop::Port port{"kept", 1, shop::Level::high};
  Json::fromValue(partial, port, lenient);
  EXPECT_EQ(port.host, "kept");
  EXPECT_EQ(port.port, 9);
  EXPECT_EQ(port.level, shop::Level::high);
  // Inside a container an element starts from its default.
  const auto ports = Json::fromValue<std::vector<shop::Port>>(parse("[{\"port\": 2}]"), lenient);
  EXPECT_EQ(ports[0].host, "");
  EXPECT_EQ(ports[0].level, std::nullopt);

  // The options reach a hook that takes them ("tags", "where"), and not one that ignores them
  // ("name").
  const Value sparseItem = parse(R"({"name": "n"})");
  // Both tags and where are missing here, and the options let both pass.
  const shop::Item item = Json::fromValue<shop::Item>(sparseItem, lenient);
  EXPECT_EQ(item.name, "n");
  EXPECT_THROW_MSG(Json::fromValue<shop::Item>(parse("{}"), lenient), ConversionError,
                   "in Json::fromValue: /name: expected a member, found none");
  // With the default options name is read, then tags is the next member looked for, so it is
  // reported before where.
  EXPECT_THROW_MSG(Json::fromValue<shop::Item>(sparseItem), ConversionError,
                   "in Json::fromValue: /tags: expected a member, found none");
}

TEST(TypedUserTypesTest, UpdatingFromAStructKeepsCommentsAndUnknownMembers) {
  Value target = parse(R"({
    // the host
    "host": "old",
    /* the port */
    "port": 1,
    // not declared
    "note": "stays"
  })");
  // The target already holds a document. Updating it changes the values of host and port in place,
  // adds level and leaves note alone.
  Json::updateValue(target, shop::Port{"new", 2, shop::Level::low});
  // compactText shows the members sorted by name and without comments, so the comments are checked
  // one by one afterwards.
  EXPECT_EQ(compactText(target),
            "{\"host\":\"new\",\"level\":\"low\",\"note\":\"stays\",\"port\":2}\n");
  EXPECT_EQ(target["host"].getComment(Json::commentBefore), "// the host");
  EXPECT_EQ(target["port"].getComment(Json::commentBefore), "/* the port */");
  EXPECT_EQ(target["note"].getComment(Json::commentBefore), "// not declared");

  Json::ConvertOptions pruning;
  pruning.removeUnknownMembers = true;
  // Pruning removes note, which Port does not declare. level stays as null, since an empty
  // optional is still a declared member.
  Json::updateValue(target, shop::Port{"new", 3, std::nullopt}, pruning);
  EXPECT_EQ(compactText(target), "{\"host\":\"new\",\"level\":null,\"port\":3}\n");
  EXPECT_EQ(target["port"].getComment(Json::commentBefore), "/* the port */");
}

}  // namespace
