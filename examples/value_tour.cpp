// A tour of the value tree: build, convert and compare values, print the results.
#include <grove/grove.h>

#include <iostream>
#include <string>

namespace {

const char* yesNo(bool answer) { return answer ? "yes" : "no"; }

// Pads the label to 40 columns: "port.asInt()" has 12 characters and gets 28 spaces. The size is
// tested before the subtraction because size() is unsigned: for a longer label 40 - size() would
// wrap to a huge count, so such a label gets one space instead.
void show(const std::string& label, const std::string& text) {
  std::cout << "  " << label << std::string(label.size() < 40 ? 40 - label.size() : 1, ' ') << text
            << "\n";
}

}  // namespace

int main() {
  std::cout << "grove " << GROVE_VERSION_STRING << "\n\n";

  //! [build]
  // An object with a nested array, strings, numbers, a boolean and a null.
  Json::Value server;
  server["name"] = "alpha";
  server["port"] = 8080;
  server["load"] = 0.75;
  server["enabled"] = true;
  server["owner"] = Json::Value();
  // A reference into the tree, not a copy: the writes below land in server, and the reads through
  // tags further down need this member to stay in place.
  Json::Value& tags = server["tags"];
  tags[0u] = "eu-west";
  tags[1u] = "primary";
  // 2^64 - 1 fills all 64 unsigned bits; asInt() below throws because an int cannot hold it.
  tags[2u] = Json::Value(Json::UInt64(18446744073709551615ULL));
  //! [build]

  std::cout << "Built an object with " << server.size() << " members:";
  for (const std::string& name : server.getMemberNames()) std::cout << " " << name;
  std::cout << "\n  tags holds " << tags.size() << " elements\n\n";

  std::cout << "Conversions\n";
  show("port.asInt()", std::to_string(server["port"].asInt()));
  show("port.asDouble()", Json::valueToString(server["port"].asDouble()));
  show("load.asString()", server["load"].asString());
  show("load.asInt() (truncated)", std::to_string(server["load"].asInt()));
  show("enabled.asString()", server["enabled"].asString());
  show("owner.asString() (null)", "\"" + server["owner"].asString() + "\"");
  show("tags[2].asString()", tags[2u].asString());
  show("name convertible to int?", yesNo(server["name"].isConvertibleTo(Json::intValue)));
  show("load convertible to int?", yesNo(server["load"].isConvertibleTo(Json::intValue)));
  show("owner convertible to array?", yesNo(server["owner"].isConvertibleTo(Json::arrayValue)));
  try {
    // asInt() runs before anything is streamed, so the throw leaves no partial line behind.
    std::cout << tags[2u].asInt() << "\n";
  } catch (const Json::LogicError& error) {
    show("tags[2].asInt() throws", std::string("LogicError \"") + error.what() + "\"");
  }
  try {
    std::cout << server["name"].asDouble() << "\n";
  } catch (const Json::LogicError& error) {
    show("name.asDouble() throws", std::string("LogicError \"") + error.what() + "\"");
  }

  std::cout << "\nComparisons\n";
  // Both copies are taken before the edit, so copy stays equal to server while changed differs in
  // one nested element.
  const Json::Value copy = server;
  Json::Value changed = server;
  changed["tags"][1u] = "secondary";
  show("copy == server", yesNo(copy == server));
  show("changed == server", yesNo(changed == server));
  // The two trees differ at tags[1], where "primary" sorts before "secondary".
  show("server < changed (\"primary\" first)", yesNo(server < changed));
  show("server.compare(changed)", std::to_string(server.compare(changed)));
  show("Value(1) == Value(1u) (kinds differ)", yesNo(Json::Value(1) == Json::Value(1u)));
  show("Value(5) < Value(1u) (int ranks first)", yesNo(Json::Value(5) < Json::Value(1u)));
  show("\"ab\" < \"abc\"", yesNo(Json::Value("ab") < Json::Value("abc")));
  return 0;
}
