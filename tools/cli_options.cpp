// Command-line parsing of the grove tool: an option table mapped onto builder settings.
#include "cli_options.h"

#include <grove/grove.h>

#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace grove_cli {
namespace {

// What the parse builds, plus the `--set` keys nobody knows, refused together at the end.
struct ParseState {
  Options options;
  Json::Value unknownSettings;  // each `--set` that neither builder validates, by key
  bool actionChosen = false;
};

using Handler = void (*)(ParseState&, const std::string& argument);

struct OptionSpec {
  const char* name;
  bool takesArgument;
  Handler apply;
};

void chooseAction(ParseState& state, Action action) {
  if (state.actionChosen && state.options.action != action) {
    throw UsageError("--check and --in-place cannot be combined");
  }
  state.options.action = action;
  state.actionChosen = true;
}

void makeStrict(Json::CharReaderBuilder& builder) {
  Json::CharReaderBuilder::strictMode(&builder.settings_);
}

// A `--set` value is one JSON value and nothing else; any JSON scalar or container will do.
Json::Value parseSettingValue(const std::string& key, const std::string& text) {
  Json::CharReaderBuilder builder;
  makeStrict(builder);
  builder["strictRoot"] = false;
  Json::Value value;
  std::string errors;
  bool ok = false;
  try {
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    ok = reader->parse(text.data(), text.data() + text.size(), &value, &errors);
  } catch (const Json::Exception& e) {
    throw UsageError("--set " + key + ": " + e.what());
  }
  if (!ok) {
    throw UsageError("--set " + key + ": the value is not JSON (write a text in double quotes, " +
                     "as in --set 'indentation=\"  \"')");
  }
  return value;
}

template <typename Builder>
bool knowsKey(const std::string& key) {
  Builder probe;
  probe[key] = Json::Value();
  return probe.validate(nullptr);
}

void applySet(ParseState& state, const std::string& argument) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string::npos || equals == 0) {
    throw UsageError("--set needs KEY=VALUE, not '" + argument + "'");
  }
  const std::string key = argument.substr(0, equals);
  Json::Value value = parseSettingValue(key, argument.substr(equals + 1));
  if (knowsKey<Json::CharReaderBuilder>(key)) {
    state.options.reader[key] = std::move(value);
  } else if (knowsKey<Json::StreamWriterBuilder>(key)) {
    state.options.writer[key] = std::move(value);
  } else {
    state.unknownSettings[key] = std::move(value);
  }
}

std::string joinNames(const Json::Value::Members& names) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

std::string unknownSettingsMessage(const Json::Value& unknown) {
  Json::Value readerKeys;
  Json::CharReaderBuilder::setDefaults(&readerKeys);
  Json::Value writerKeys;
  Json::StreamWriterBuilder::setDefaults(&writerKeys);
  const Json::Value::Members names = unknown.getMemberNames();
  return (names.size() == 1 ? "unknown setting " : "unknown settings ") + joinNames(names) +
         " (reader settings: " + joinNames(readerKeys.getMemberNames()) +
         "; writer settings: " + joinNames(writerKeys.getMemberNames()) + ")";
}

// Maps a lower-case option word onto the setting text the writer expects.
std::string pickChoice(const char* option, const std::string& argument,
                       std::initializer_list<std::pair<const char*, const char*>> choices) {
  std::string accepted;
  for (const auto& choice : choices) {
    if (argument == choice.first) return choice.second;
    accepted += accepted.empty() ? "" : "|";
    accepted += choice.first;
  }
  throw UsageError(std::string(option) + " takes " + accepted + ", not '" + argument + "'");
}

Json::UInt parseCount(const char* option, const std::string& argument) {
  constexpr auto kMax = std::numeric_limits<Json::UInt>::max();
  unsigned long long count = 0;
  bool valid = !argument.empty();
  for (const char c : argument) {
    if (c < '0' || c > '9' || count > kMax / 10) {
      valid = false;
      break;
    }
    count = count * 10 + static_cast<unsigned>(c - '0');
  }
  if (!valid || count > kMax) {
    throw UsageError(std::string(option) + " takes a non-negative integer, not '" + argument + "'");
  }
  return static_cast<Json::UInt>(count);
}

const OptionSpec kOptions[] = {
    {"--check", false, [](ParseState& s, const std::string&) { chooseAction(s, Action::check); }},
    {"--in-place", false,
     [](ParseState& s, const std::string&) { chooseAction(s, Action::inPlace); }},
    {"--help", false, [](ParseState& s, const std::string&) { s.options.action = Action::help; }},
    {"-h", false, [](ParseState& s, const std::string&) { s.options.action = Action::help; }},
    {"--version", false,
     [](ParseState& s, const std::string&) { s.options.action = Action::version; }},
    {"--indent", true,
     [](ParseState& s, const std::string& a) { s.options.writer["indentation"] = a; }},
    {"--compact", false,
     [](ParseState& s, const std::string&) { s.options.writer["indentation"] = ""; }},
    {"--comments", true,
     [](ParseState& s, const std::string& a) {
       s.options.writer["commentStyle"] =
           pickChoice("--comments", a, {{"all", "All"}, {"none", "None"}});
     }},
    {"--precision", true,
     [](ParseState& s, const std::string& a) {
       s.options.writer["precision"] = parseCount("--precision", a);
     }},
    {"--precision-type", true,
     [](ParseState& s, const std::string& a) {
       s.options.writer["precisionType"] = pickChoice(
           "--precision-type", a,
           {{"significant", "significant"}, {"decimal", "decimal"}, {"shortest", "shortest"}});
     }},
    {"--utf8", false,
     [](ParseState& s, const std::string&) { s.options.writer["emitUTF8"] = true; }},
    {"--special-floats", false,
     [](ParseState& s, const std::string&) { s.options.writer["useSpecialFloats"] = true; }},
    {"--yaml-colon", false,
     [](ParseState& s, const std::string&) { s.options.writer["enableYAMLCompatibility"] = true; }},
    {"--drop-nulls", false,
     [](ParseState& s, const std::string&) { s.options.writer["dropNullPlaceholders"] = true; }},
    {"--strict", false, [](ParseState& s, const std::string&) { makeStrict(s.options.reader); }},
    {"--set", true, applySet},
};

const OptionSpec* findOption(const std::string& name) {
  for (const OptionSpec& entry : kOptions) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

bool isOption(const char* arg) { return arg[0] == '-' && arg[1] != '\0'; }

}  // namespace

Options parseCommandLine(int argc, const char* const* argv) {
  ParseState state;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (optionsEnded || !isOption(arg)) {
      state.options.inputs.emplace_back(arg);
      continue;
    }
    if (std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
      continue;
    }
    // Both "--name VALUE" and "--name=VALUE" are accepted.
    std::string name = arg;
    const std::size_t equals = name.find('=');
    const bool inlineArgument = name.compare(0, 2, "--") == 0 && equals != std::string::npos;
    std::string argument = inlineArgument ? name.substr(equals + 1) : std::string();
    if (inlineArgument) name.resize(equals);

    const OptionSpec* entry = findOption(name);
    if (entry == nullptr) throw UsageError("unknown option '" + name + "' (see grove --help)");
    if (entry->takesArgument && !inlineArgument) {
      if (i + 1 == argc) throw UsageError("option " + name + " needs an argument");
      argument = argv[++i];
    } else if (!entry->takesArgument && inlineArgument) {
      throw UsageError("option " + name + " takes no argument");
    }
    entry->apply(state, argument);
    if (state.options.action == Action::help || state.options.action == Action::version) {
      return std::move(state.options);
    }
  }

  if (!state.unknownSettings.empty()) {
    throw UsageError(unknownSettingsMessage(state.unknownSettings));
  }
  Options& options = state.options;
  if (options.inputs.empty()) options.inputs.emplace_back(kStdinName);
  if (options.action == Action::inPlace) {
    for (const std::string& input : options.inputs) {
      if (input == kStdinName) throw UsageError("--in-place needs file names, not standard input");
    }
  }
  return std::move(options);
}

std::string helpText() {
  return R"(Usage: grove [OPTIONS] [FILE...]
Reads each FILE (standard input when none is given or FILE is -) and writes it back as
JSON text, comments kept, on standard output.

Modes:
  --check                 read only; print nothing when every input is valid, otherwise
                          print each error as FILE:LINE:COLUMN: MESSAGE on standard error
  --in-place              rewrite each FILE, only once it was read without error, through a
                          temporary file in the same folder renamed over the original

Writer options:
  --indent TEXT           indentation text (default: one tab)
  --compact               one line: empty indentation, no line breaks
  --comments all|none     keep or drop comments (default: all)
  --precision N           digits of floating-point numbers, at most 17 (default: 17)
  --precision-type significant|decimal|shortest
                          count significant digits or digits after the point, or write
                          the shortest text that reads back as the same number
  --utf8                  write non-ASCII text as UTF-8 instead of \u escapes
  --special-floats        write NaN and the infinities as NaN, Infinity, -Infinity
  --yaml-colon            write ": " between member names and values
  --drop-nulls            write null values as nothing

Reader options:
  --strict                strict JSON: no comments or trailing commas, an array or object
                          at the root, nothing after it, no repeated member names

Any setting:
  --set KEY=VALUE         set a reader or writer setting by its key; VALUE is JSON, e.g.
                          --set stackLimit=50, --set allowSingleQuotes=true,
                          --set 'indentation="  "'

  -h, --help              show this help and exit
  --version               show the version and exit

Options apply in order, so a later one overrides an earlier one with the same key.
Exit status: 0 on success, 1 when an input is not valid JSON under the chosen settings,
2 for usage errors and files that cannot be read or written.
)";
}

}  // namespace grove_cli
