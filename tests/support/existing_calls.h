// The existing calls with literals, std::string and const char* whose meaning must not change
// when grove/convert.h is included: each call's result is recorded as text, so that a
// translation unit without the header and one with it can be compared. Define
// GROVE_EXISTING_CALLS as the name of the recording function before including this file.
#ifndef GROVE_EXISTING_CALLS
#error "define GROVE_EXISTING_CALLS first"
#endif

#include <grove/value.h>
#include <grove/writer.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// Which constructor a type reaches, if any: recorded as one text per type.
template <class T>
std::string reach(const char* name) {
  return std::string(name) + " constructible " +
         std::to_string(std::is_constructible_v<Json::Value, T>) + " convertible " +
         std::to_string(std::is_convertible_v<T, Json::Value>);
}

}  // namespace

std::vector<std::string> GROVE_EXISTING_CALLS();

std::vector<std::string> GROVE_EXISTING_CALLS() {
  std::vector<std::string> out;
  auto note = [&out](const char* what, const Json::Value& value) {
    out.push_back(std::string(what) + ": kind " + std::to_string(value.type()) + " " +
                  Json::FastWriter().write(value));
  };
  const std::string text = "text";
  const char* pointer = "pointer";
  const char* const range = "range!";

  Json::Value braced{1};
  note("Value{1}", braced);
  Json::Value literal = "a";
  note("Value = \"a\"", literal);
  note("Value(std::string)", Json::Value(text));
  note("Value(const char*)", Json::Value(pointer));
  note("Value{begin, end}", Json::Value{range, range + 5});
  note("Value{true}", Json::Value{true});
  note("Value{1u}", Json::Value{1u});
  note("Value{-1L}", Json::Value{-1L});
  note("Value{2.5}", Json::Value{2.5});
  note("Value{'c'}", Json::Value{'c'});
  note("Value{objectValue}", Json::Value{Json::objectValue});
  note("Value{StaticString}", Json::Value{Json::StaticString("static")});

  Json::Value object;
  object["k"] = 1;
  object[text] = "s";
  object[pointer] = 2.5;
  object[Json::StaticString("st")] = true;
  object["array"][0u] = "first";
  object["array"][1] = text;
  object["array"].append("appended");
  object["array"].append(pointer);
  object["array"].insert(0, "inserted");
  note("object", object);
  const Json::Value& constant = object;
  note("const [\"k\"]", constant["k"]);
  note("const [std::string]", constant[text]);
  note("get literal", object.get("k", 5));
  note("get missing literal", object.get("missing", "default"));
  note("get std::string", object.get(text, Json::Value()));
  note("get const char*", object.get(pointer, text));
  note("get range", object.get(range, range + 1, 7));
  note("array get", object["array"].get(1u, "d"));
  out.push_back("isMember " + std::to_string(object.isMember("k")) +
                std::to_string(object.isMember(text)) + std::to_string(object.isMember(pointer)));
  object.removeMember("k");
  object.removeMember(text);
  note("after removals", object);
  note("compare", Json::Value(object == Json::Value("a")));

  out.push_back(reach<int>("int"));
  out.push_back(reach<const char*>("const char*"));
  out.push_back(reach<const char(&)[2]>("char[2]"));
  out.push_back(reach<std::string>("std::string"));
  out.push_back(reach<std::nullptr_t>("nullptr_t"));
  out.push_back(reach<std::vector<int>>("std::vector<int>"));
  out.push_back(reach<std::initializer_list<int>>("initializer_list<int>"));
  out.push_back(reach<long long>("long long"));
  out.push_back(reach<float>("float"));
  return out;
}
