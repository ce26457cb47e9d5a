// Command-line parsing of the grove tool: an option table mapped onto builder settings.
#include "cli_options.h"

#include "diagnostics.h"
#include "file_io.h"
#include "settings_check.h"

#include <grove/grove.h>

#include <cctype>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace grove_cli {
namespace {

// What the parse builds, plus what later options may still decide.
struct ParseState {
  // The settings of both builders are filled in as the options are applied, then completed by
  // settleSettings.
  Options options;
  // Collected instead of refused at once, so that one error can name them all. A key given twice
  // is held once.
  Json::Value unknownSettings;  // each `--set` that neither builder knows, by key
  // The JSON of each `--put` by its edit's index, read once the reader settings are final.
  std::vector<std::pair<std::size_t, std::string>> putTexts;
  // Tells a mode that was asked for from the initial one, so that chooseMode can notice two
  // different requests.
  bool modeChosen = false;
  bool commentsChosen = false;       // a comment style was asked for, so one line keeps it
  bool precisionTypeChosen = false;  // so `--precision` does not change it
  // Together with the flag above, makes settleSettings switch the precision type when just a digit
  // count was given.
  bool precisionGiven = false;
  // Set by --tab, --indent, --compact and --set indentation alike. It forces a full reformat, and
  // lets --lines refuse an indentation that was asked for.
  bool indentationChosen = false;
};

using Handler = void (*)(ParseState&, const std::string& argument);

// Used by helpText to group the rows. Parsing does not look at it.
enum class Section { modes, edits, output, reader, other };

// One row of the option table: what --help shows of an option, and what it does.
struct OptionRow {
  char shortName;        // '\0' when there is none
  const char* longName;  // with its dashes
  const char* argument;  // the argument's name in the help, null for none
  Section section;
  const char* help;  // lines after the first indented to the description column
  // Receives an empty string when the row has no argument. Applying a row may throw UsageError.
  Handler apply;
};

// Repeating the same mode is accepted, while --check after --in-place is refused, as is the
// reverse. Help and version set the mode directly and do not pass through here, so the stored mode
// is one of these two when the message is built.
void chooseMode(ParseState& state, Mode mode, const char* option) {
  if (state.modeChosen && state.options.mode != mode) {
    throw UsageError(std::string(option) + " cannot be combined with " +
                     (state.options.mode == Mode::check ? "--check" : "--in-place"));
  }
  state.options.mode = mode;
  state.modeChosen = true;
}

// A `--set` value is one JSON value and nothing else; any JSON scalar or container will do.
Json::Value parseSettingValue(const std::string& argument, const std::string& text) {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  // Lets a scalar such as 50 or true stand alone, where strict mode wants an array or object at
  // the root.
  builder["strictRoot"] = false;
  Json::Value value;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  bool ok = false;
  try {
    // The parser's own errors are not asked for, since a failure gets the one message below with
    // its quoting hint. A value over a nesting limit ends there too, as ok is still false after
    // the catch.
    ok = reader->parse(text.data(), text.data() + text.size(), &value, nullptr);
  } catch (const Json::ParseLimitError&) {  // a value nested deeper than any setting takes
  }
  if (!ok) {
    throw UsageError("--set " + argument + ": the value is not JSON (write a text in double " +
                     "quotes, as in --set 'indentation=\"  \"')");
  }
  return value;
}

// The common path of --set and the shorthand options, so --tab and --set 'indentation="\t"' raise
// the same flags. Values are stored by key, so a later option replaces an earlier one. The tool's
// own defaults bypass this function and leave the flags clear.
void setSetting(ParseState& state, const std::string& key, Json::Value value) {
  if (key == "commentStyle") state.commentsChosen = true;
  if (key == "precisionType") state.precisionTypeChosen = true;
  if (key == "indentation") state.indentationChosen = true;
  if (key == "precision") state.precisionGiven = true;
  switch (settingOwner(key)) {
    case SettingOwner::reader:
      state.options.reader[key] = std::move(value);
      break;
    case SettingOwner::writer:
      state.options.writer[key] = std::move(value);
      break;
    case SettingOwner::none:
      // Parsing goes on, and parseCommandLine reports the key once all the options have been seen.
      state.unknownSettings[key] = std::move(value);
      break;
  }
}

void applySet(ParseState& state, const std::string& argument) {
  // Splits at the first equals sign, so the value may contain others. A sign at position 0 would
  // mean an empty key and is refused.
  const std::size_t equals = argument.find('=');
  if (equals == std::string::npos || equals == 0) {
    throw UsageError("--set needs KEY=VALUE, not '" + argument + "'");
  }
  const std::string key = argument.substr(0, equals);
  Json::Value value = parseSettingValue(argument, argument.substr(equals + 1));
  // An unknown key has no rule to check its value against. It goes straight to setSetting, which
  // files it for the joint message.
  if (settingOwner(key) != SettingOwner::none) {
    // An empty text means that the value suits the key.
    const std::string problem = settingProblem(key, value);
    if (!problem.empty()) throw UsageError("--set " + argument + ": " + problem);
  }
  setSetting(state, key, std::move(value));
}

std::string unknownSettingsMessage(const Json::Value& unknown) {
  // The names come from the members of an object, so each key appears once however often it was
  // given. Two keys a and b give "unknown settings a, b" followed by the list of known ones.
  const Json::Value::Members names = unknown.getMemberNames();
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return (names.size() == 1 ? "unknown setting " : "unknown settings ") + joined + " (" +
         knownSettingsText() + ")";
}

// Maps an option word onto the text of the writer's choice `key` that it names: the text
// itself, or in lower case (`lowerCase`).
std::string pickChoice(const char* option, const std::string& argument, const char* key,
                       bool lowerCase) {
  std::string accepted;
  // Compares with the word but returns the choice in its own spelling: --comments none matches
  // "None" in lower case and stores "None". The accepted words are joined on the way, so the list
  // is complete if the loop ends without a match.
  for (const std::string& choice : settingChoices(key)) {
    std::string word = choice;
    if (lowerCase) {
      // The cast to unsigned char is needed because std::tolower is undefined for negative values
      // other than EOF.
      for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (argument == word) return choice;
    accepted += accepted.empty() ? "" : "|";
    accepted += word;
  }
  throw UsageError(std::string(option) + " takes " + accepted + ", not '" + argument + "'");
}

// Accepts decimal digits alone, so a sign, a space or an empty text is refused, while leading
// zeros pass. The parameter what is the wording for the range and has to agree with most.
Json::UInt parseCount(const char* option, const std::string& argument, Json::UInt most,
                      const char* what) {
  unsigned long long count = 0;
  bool valid = !argument.empty();
  for (const char c : argument) {
    // The limit is tested before the next digit is added, so count never goes beyond ten times
    // most plus 9. Even for the largest 32-bit limit that is 42949672959, which fits the 64 bits
    // of count.
    if (c < '0' || c > '9' || count > most) {
      valid = false;
      break;
    }
    count = count * 10 + static_cast<unsigned>(c - '0');
  }
  // The last digit is added after the final test inside the loop, so the limit is checked once
  // more. With a limit of 32, "327" leaves the loop as 327 and is refused here.
  if (!valid || count > most) {
    throw UsageError(std::string(option) + " takes " + what + ", not '" + argument + "'");
  }
  // The value is at most most here, so the narrowing loses nothing.
  return static_cast<Json::UInt>(count);
}

// Takes effect at its place in the command line, so a later --set of a reader key changes the
// strict setting again.
void makeStrict(Json::CharReaderBuilder& builder) {
  Json::CharReaderBuilder::rfc8259Mode(&builder.settings_);
}

// The same limit is spelled out in the message of applyIndent and in the help row of --indent, so
// the three must change together.
constexpr Json::UInt kMostIndentSpaces = 32;

void applyIndent(ParseState& s, const std::string& a) {
  const Json::UInt spaces =
      parseCount("--indent", a, kMostIndentSpaces, "a number of spaces from 0 to 32");
  // Zero spaces give an empty indentation, the same setting as --compact.
  setSetting(s, "indentation", std::string(spaces, ' '));
}

// Turns the library's error about a malformed pointer into a usage error that starts with the
// option's name.
Json::Pointer compilePointer(const char* option, const std::string& text) {
  try {
    return Json::Pointer(text);
  } catch (const Json::LogicError& e) {
    throw UsageError(std::string(option) + ": " + e.what());
  }
}

void applyGet(ParseState& s, const std::string& a) {
  // A second --get is an error rather than an override, unlike the options that store a setting.
  if (s.options.get) throw UsageError("--get can be given once");
  s.options.get = compilePointer("--get", a);
}

void applyPut(ParseState& s, const std::string& a) {
  // The pointer ends at the first equals sign, so the JSON may contain more of them. A sign at
  // position 0 is fine here, as the empty pointer names the whole document.
  const std::size_t equals = a.find('=');
  if (equals == std::string::npos) {
    throw UsageError("--put needs POINTER=JSON, not '" + a + "'");
  }
  // The value is a null placeholder until parseCommandLine fills it in. Adding the edit now keeps
  // it in command-line order among the other edits.
  s.options.edits.push_back(
      Edit{Edit::put, compilePointer("--put", a.substr(0, equals)), Json::Value(), "--put " + a});
  // Refers to the edit by index, since later options may make the vector move its elements.
  s.putTexts.emplace_back(s.options.edits.size() - 1, a.substr(equals + 1));
}

// --patch FILE and --merge FILE: the file is read now, its JSON once the settings are final.
void applyPatchFile(ParseState& s, Edit::Kind kind, const char* option, const std::string& a) {
  if (a.empty()) throw UsageError(std::string(option) + " needs a file name");
  std::string text;
  try {
    // A file that cannot be read ends the parse as a usage error, before any input is processed.
    text = readInput(a);
  } catch (const FileError& e) {
    throw UsageError(e.what());
  }
  // The empty pointer stands for the whole document. The text joins the same list as the --put
  // values, so parsePutValue reads it under the same reader settings.
  s.options.edits.push_back(
      Edit{kind, Json::Pointer(""), Json::Value(), std::string(option) + " " + a});
  s.putTexts.emplace_back(s.options.edits.size() - 1, std::move(text));
}

// Adds nothing to putTexts, since a removal has no JSON to read, and its value stays null.
void applyDelete(ParseState& s, const std::string& a) {
  s.options.edits.push_back(
      Edit{Edit::remove, compilePointer("--delete", a), Json::Value(), "--delete " + a});
}

// The single source for parsing and help: rows appear in the help in this order within their
// section. Lambdas without captures convert to the plain function pointer that Handler asks for.
// Long names must be unique, as the first match wins.
const OptionRow kOptions[] = {
    {'\0', "--check", nullptr, Section::modes,
     "read only; print nothing when every input is valid, otherwise\n"
     "print each error as FILE:LINE:COLUMN: MESSAGE on standard error",
     [](ParseState& s, const std::string&) { chooseMode(s, Mode::check, "--check"); }},
    {'i', "--in-place", nullptr, Section::modes,
     "rewrite each FILE, only once it was read and written without\n"
     "error, through a temporary file in the same folder renamed over it",
     [](ParseState& s, const std::string&) { chooseMode(s, Mode::inPlace, "--in-place"); }},
    {'o', "--output", "FILE", Section::modes,
     "write to FILE instead of standard output; FILE is replaced only\n"
     "once every input was read and written without error",
     [](ParseState& s, const std::string& a) {
       if (a.empty()) throw UsageError("--output needs a file name");
       s.options.output = a;
     }},
    {'l', "--lines", nullptr, Section::modes,
     "JSON Lines: each line of the input is one document, written back\n"
     "as one line",
     [](ParseState& s, const std::string&) { s.options.lines = true; }},
    {'\0', "--concatenated", nullptr, Section::modes,
     "documents one after another in the input (as {\"a\":1} {\"b\":2}),\n"
     "each written as a document of its own",
     [](ParseState& s, const std::string&) { s.options.concatenated = true; }},
    {'\0', "--stream", nullptr, Section::modes,
     "write one document as it is read, without holding it: members in\n"
     "the order of the input (not sorted, repeated names kept)",
     [](ParseState& s, const std::string&) { s.options.stream = true; }},
    {'\0', "--get", "POINTER", Section::edits,
     "write only the value that POINTER names (RFC 6901, as /server/port)", applyGet},
    {'r', "--raw", nullptr, Section::edits,
     "with --get, write a string value as its bytes rather than as JSON",
     [](ParseState& s, const std::string&) { s.options.raw = true; }},
    {'\0', "--put", "POINTER=JSON", Section::edits,
     "set the value POINTER names, making what is missing on the way;\n"
     "it keeps its comments, as does the rest of the file",
     applyPut},
    {'\0', "--delete", "POINTER", Section::edits, "remove the value POINTER names", applyDelete},
    {'\0', "--patch", "FILE", Section::edits,
     "apply the JSON Patch (RFC 6902) in FILE, all of it or nothing",
     [](ParseState& s, const std::string& a) { applyPatchFile(s, Edit::patch, "--patch", a); }},
    {'\0', "--merge", "FILE", Section::edits, "apply the JSON Merge Patch (RFC 7396) in FILE",
     [](ParseState& s, const std::string& a) { applyPatchFile(s, Edit::merge, "--merge", a); }},
    {'\0', "--diff", nullptr, Section::edits,
     "with two inputs A B, write the JSON Patch (RFC 6902) that turns A\n"
     "into B",
     [](ParseState& s, const std::string&) { s.options.diff = true; }},
    {'\0', "--reformat", nullptr, Section::edits,
     "with the edits, write the whole document anew with the\n"
     "writer's layout instead of changing only the bytes of the edits",
     [](ParseState& s, const std::string&) { s.options.reformat = true; }},
    {'c', "--compact", nullptr, Section::output,
     "one line; comments are dropped unless --comments all asks for them\n"
     "(a // comment ends its line)",
     [](ParseState& s, const std::string&) { setSetting(s, "indentation", ""); }},
    {'\0', "--indent", "N", Section::output, "indent by N spaces, 0 to 32 (0: one line)",
     applyIndent},
    {'\0', "--tab", nullptr, Section::output, "indent by one tab (the default)",
     [](ParseState& s, const std::string&) { setSetting(s, "indentation", "\t"); }},
    {'\0', "--comments", "all|none", Section::output, "keep or drop comments (default: all)",
     [](ParseState& s, const std::string& a) {
       setSetting(s, "commentStyle", pickChoice("--comments", a, "commentStyle", true));
     }},
    {'\0', "--precision", "N", Section::output,
     "write floating-point numbers with N significant digits, at most 17\n"
     "(default: the shortest text that reads back as the same number)",
     [](ParseState& s, const std::string& a) {
       setSetting(s, "precision",
                  parseCount("--precision", a, std::numeric_limits<Json::UInt>::max(),
                             "a non-negative integer"));
     }},
    {'\0', "--precision-type", "significant|decimal|shortest", Section::output,
     "count significant digits or digits after the point, or write the\n"
     "shortest text that reads back as the same number (the default)",
     [](ParseState& s, const std::string& a) {
       setSetting(s, "precisionType", pickChoice("--precision-type", a, "precisionType", false));
     }},
    {'\0', "--utf8", nullptr, Section::output,
     "write non-ASCII text as UTF-8 instead of \\u escapes",
     [](ParseState& s, const std::string&) { setSetting(s, "emitUTF8", true); }},
    {'\0', "--special-floats", nullptr, Section::output,
     "write NaN and the infinities as NaN, Infinity, -Infinity, which\n"
     "read back only with --set allowSpecialFloats=true",
     [](ParseState& s, const std::string&) { setSetting(s, "useSpecialFloats", true); }},
    {'\0', "--yaml-colon", nullptr, Section::output, "write \": \" between member names and values",
     [](ParseState& s, const std::string&) { setSetting(s, "enableYAMLCompatibility", true); }},
    {'\0', "--drop-nulls", nullptr, Section::output,
     "write null values as nothing, as in [,1]: not JSON, a dialect that\n"
     "reads back only with --set allowDroppedNullPlaceholders=true",
     [](ParseState& s, const std::string&) { setSetting(s, "dropNullPlaceholders", true); }},
    {'\0', "--strict", nullptr, Section::reader,
     "RFC 8259 JSON only: no comments, trailing commas or repeated member\n"
     "names; no leading zeros, +1, 1., raw control bytes or ill-formed\n"
     "UTF-8; any value at the root",
     [](ParseState& s, const std::string&) { makeStrict(s.options.reader); }},
    {'\0', "--set", "KEY=VALUE", Section::reader,
     "set a reader or writer setting by its key; VALUE is JSON, as in\n"
     "--set stackLimit=50, --set allowSingleQuotes=true,\n"
     "--set 'indentation=\"  \"'",
     applySet},
    {'h', "--help", nullptr, Section::other, "show this help and exit",
     [](ParseState& s, const std::string&) { s.options.mode = Mode::help; }},
    {'\0', "--version", nullptr, Section::other, "show the version and exit",
     [](ParseState& s, const std::string&) { s.options.mode = Mode::version; }},
};

const OptionRow* findLong(const std::string& name) {
  for (const OptionRow& entry : kOptions) {
    // The whole name has to match, so abbreviations are not accepted.
    if (name == entry.longName) return &entry;
  }
  return nullptr;
}

// Must not be called with '\0', which would match the first row without a short name. applyShort
// ends its loop before that character.
const OptionRow* findShort(char name) {
  for (const OptionRow& entry : kOptions) {
    if (entry.shortName == name) return &entry;
  }
  return nullptr;
}

// A lone "-" is not an option but an input, the name for standard input. For an empty argument the
// first test fails, so the character after the terminator is not read.
bool isOption(const char* arg) { return arg[0] == '-' && arg[1] != '\0'; }

// Once help or version is asked for, the rest of the line is not looked at, so --help followed by
// an unknown option still shows the help.
bool stopsParsing(const ParseState& state) {
  return state.options.mode == Mode::help || state.options.mode == Mode::version;
}

// "--name VALUE" or "--name=VALUE"; returns the index of the last argument used.
int applyLong(ParseState& state, int i, int argc, const char* const* argv) {
  std::string name = argv[i];
  // Splits at the first equals sign: --put=/a=1 gives the name --put and the argument /a=1, which
  // applyPut splits again.
  const std::size_t equals = name.find('=');
  const bool inlineArgument = equals != std::string::npos;
  std::string argument = inlineArgument ? name.substr(equals + 1) : std::string();
  // The name is cut after the argument was copied out of it. The other order would lose the
  // argument.
  if (inlineArgument) name.resize(equals);
  const OptionRow* entry = findLong(name);
  if (entry == nullptr) throw UsageError("unknown option '" + name + "' (see grove --help)");
  if (entry->argument != nullptr && !inlineArgument) {
    if (i + 1 == argc) throw UsageError("option " + name + " needs an argument");
    // The next word is taken whatever it looks like, even with a leading dash. An inline argument
    // may be empty, as in --output=, and is then left to the handler to judge.
    argument = argv[++i];
  } else if (entry->argument == nullptr && inlineArgument) {
    throw UsageError("option " + name + " takes no argument");
  }
  entry->apply(state, argument);
  // The caller's loop goes on after this index, so a consumed argument is not mistaken for an
  // input.
  return i;
}

// "-c", "-ci", "-o FILE" or "-oFILE": letters without arguments may be bundled, and the first
// that takes one takes the rest of the word or the next argument.
int applyShort(ParseState& state, int i, int argc, const char* const* argv) {
  const char* letters = argv[i] + 1;
  // The mode is checked between letters too, so in -hx the x is not examined.
  for (const char* at = letters; *at != '\0' && !stopsParsing(state); ++at) {
    const OptionRow* entry = findShort(*at);
    if (entry == nullptr) {
      throw UsageError("unknown option '-" + std::string(1, *at) + "' (see grove --help)");
    }
    if (entry->argument == nullptr) {
      entry->apply(state, std::string());
      continue;
    }
    // In -oFILE, at points to the o and the rest of the word is the argument. In -o FILE nothing
    // follows the letter, so the next word is used.
    if (at[1] != '\0') {
      entry->apply(state, at + 1);
    } else if (i + 1 == argc) {
      throw UsageError("option -" + std::string(1, *at) + " needs an argument");
    } else {
      entry->apply(state, argv[++i]);
    }
    // The argument used up the rest of the word, so no letters remain to be read as options.
    break;
  }
  return i;
}

// A `--put` value, read as a value inside a document: any kind, nothing after it.
Json::Value parsePutValue(const Json::CharReaderBuilder& documentReader, const Edit& edit,
                          const std::string& text) {
  // A copy, so that allowing any kind of root for this value does not loosen the reader used for
  // the documents.
  Json::CharReaderBuilder builder = documentReader;
  builder["strictRoot"] = false;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::vector<Json::ReaderError> errors;
  try {
    if (reader->parseStructured(text.data(), text.data() + text.size(), &value, &errors)) {
      return value;
    }
  } catch (const Json::ParseLimitError& e) {
    // The limits belong to the document's settings, so the message is built from that reader.
    throw UsageError(edit.argument + ": " + limitMessage(e, documentReader));
  }
  // Relies on a failed parse having recorded at least one error. The column counts within the
  // option's JSON text, not within the whole command line.
  const Json::ReaderError& first = errors.front();
  throw UsageError(edit.argument + ": the value is not JSON: column " +
                   std::to_string(first.start.column) + ": " + oneLine(first.message));
}

// Runs once the whole line is parsed and standard input was filled in as the default, but before
// settleSettings. That step blanks the indentation for --lines and would hide the conflict with
// --tab that is checked here.
void checkCombinations(const ParseState& state) {
  const Options& options = state.options;
  const bool editing = !options.edits.empty();
  if (options.mode == Mode::check && (options.get || editing || !options.output.empty())) {
    throw UsageError("--check writes nothing, so it takes no --get, --put, --delete or --output");
  }
  if (options.mode == Mode::inPlace && !options.output.empty()) {
    throw UsageError("--in-place cannot be combined with --output");
  }
  if (options.get && (editing || options.mode == Mode::inPlace)) {
    throw UsageError("--get writes one value, so it takes no --put, --delete or --in-place");
  }
  if (options.raw && !options.get) throw UsageError("--raw needs --get");
  if (options.reformat && !editing) throw UsageError("--reformat needs --put or --delete");
  // The input count is exact, so --diff with one file, or with none and the default standard
  // input, is refused here.
  if (options.diff && (options.inputs.size() != 2 || editing || options.get ||
                       options.mode != Mode::write || options.lines)) {
    throw UsageError("--diff takes two inputs and no edits, --get, --lines or mode");
  }
  if (options.lines && options.concatenated) {
    throw UsageError("--lines cannot be combined with --concatenated");
  }
  if (options.stream && (options.lines || options.concatenated || editing || options.get ||
                         options.diff || options.mode != Mode::write)) {
    throw UsageError(
        "--stream writes one document as it is read, so it takes no --lines, --concatenated, "
        "--get, edits, --diff, --check or --in-place");
  }
  // Refuses an indentation that was asked for and is not empty: --lines --compact passes, --lines
  // --tab does not.
  if (options.lines && state.indentationChosen &&
      !options.writer.settings["indentation"].asString().empty()) {
    throw UsageError("--lines writes each document on one line, so it takes no indentation");
  }
  // Works like the indentation check: asking for no comments agrees with --lines, asking for
  // another style does not.
  if (options.lines && state.commentsChosen &&
      options.writer.settings["commentStyle"].asString() != "None") {
    throw UsageError("--lines writes each document on one line, so it keeps no comments");
  }
  if (options.mode == Mode::inPlace) {
    for (const std::string& input : options.inputs) {
      // Standard input has no file to replace. This also catches --in-place without any file, as
      // the default input was added before.
      if (input == kStdinName) throw UsageError("--in-place needs file names, not standard input");
    }
  }
}

// The settings that depend on several options, whatever their order.
void settleSettings(ParseState& state) {
  // Refers to the stored settings, so the writes below change the options that are returned.
  Json::Value& writer = state.options.writer.settings;
  // Has to come before the comment rule, which looks at the indentation: --lines thereby counts as
  // one-line text and drops comments too.
  if (state.options.lines) writer["indentation"] = "";
  // A // comment ends its line, so one-line text keeps comments only when asked to.
  if (writer["indentation"].asString().empty() && !state.commentsChosen) {
    writer["commentStyle"] = "None";
  }
  // With --precision 5 alone, the tool's default of "shortest" gives way to "significant". With
  // --precision-type decimal as well, in either order, the chosen type stays.
  if (state.precisionGiven && !state.precisionTypeChosen) writer["precisionType"] = "significant";
}

}  // namespace

// Applies the options from left to right, then settles what depends on several of them, and
// finally reads the JSON of the edits. Wrong usage is thrown as UsageError.
Options parseCommandLine(int argc, const char* const* argv) {
  ParseState state;
  // The tool's own defaults: every number written as the shortest text that reads back the
  // same, and nothing after the root dropped silently.
  state.options.writer["precisionType"] = "shortest";
  state.options.reader["failIfExtra"] = true;
  bool optionsEnded = false;
  // Starts at 1 to skip the program name. applyLong and applyShort return the last index they
  // used, and the increment moves past it.
  for (int i = 1; i < argc && !stopsParsing(state); ++i) {
    const char* arg = argv[i];
    if (optionsEnded || !isOption(arg)) {
      state.options.inputs.emplace_back(arg);
    } else if (std::strcmp(arg, "--") == 0) {
      // This test comes before the one for long options, which would otherwise take "--" for an
      // option with no name. Later words are inputs even with a leading dash.
      optionsEnded = true;
    } else if (arg[1] == '-') {
      i = applyLong(state, i, argc, argv);
    } else {
      i = applyShort(state, i, argc, argv);
    }
  }
  // Help and version return before the checks, so an unknown setting or a bad combination earlier
  // on the line does not hide them. The explicit move is needed because a member is not moved on
  // return by itself.
  if (stopsParsing(state)) return std::move(state.options);

  if (!state.unknownSettings.empty()) {
    throw UsageError(unknownSettingsMessage(state.unknownSettings));
  }
  Options& options = state.options;
  // Filled in before the combinations are checked, so those rules see the inputs that will really
  // be used.
  if (options.inputs.empty()) options.inputs.emplace_back(kStdinName);
  checkCombinations(state);
  // A layout asked for is a layout for the whole document.
  if (state.indentationChosen || state.commentsChosen) options.reformat = true;
  // Comes after reformat was decided and the combinations were checked, as both depend on what the
  // user asked for.
  settleSettings(state);
  // The reader settings are final by now, so a --put given before --strict is still read under the
  // strict rules.
  for (const auto& put : state.putTexts) {
    Edit& edit = options.edits[put.first];
    edit.value = parsePutValue(options.reader, edit, put.second);
  }
  // The name options is a reference, so without the move the result would be copied.
  return std::move(options);
}

std::string helpText() {
  // Sets the order and titles of the sections. A new Section value needs a row here, or its
  // options would be absent from the help.
  static const struct {
    Section section;
    const char* title;
  } kSections[] = {{Section::modes, "Modes"},
                   {Section::edits, "One value (POINTER is a JSON Pointer, RFC 6901)"},
                   {Section::output, "Output"},
                   {Section::reader, "Reader"},
                   {Section::other, "Other"}};
  constexpr std::size_t kDescriptionColumn = 26;
  std::string text =
      "Usage: grove [OPTIONS] [FILE...]\n"
      "Reads each FILE (standard input when none is given or FILE is -) and writes it back as\n"
      "JSON text on standard output: comments kept, members in bytewise order of their names,\n"
      "numbers as the shortest text that reads back the same.\n";
  for (const auto& section : kSections) {
    text += std::string("\n") + section.title + ":\n";
    for (const OptionRow& entry : kOptions) {
      if (entry.section != section.section) continue;
      std::string names = "  ";
      names += entry.shortName != '\0' ? std::string("-") + entry.shortName + ", " : "";
      names += entry.longName;
      if (entry.argument != nullptr) names += std::string(" ") + entry.argument;
      const std::string indent(kDescriptionColumn, ' ');
      text += names;
      // At least two spaces must separate the names from the description. "  -o, --output FILE"
      // has 19 characters and is padded with 7 to reach column 26, while names longer than 24 push
      // the description to the next line.
      if (names.size() + 2 > kDescriptionColumn) {
        text += "\n" + indent;
      } else {
        text += std::string(kDescriptionColumn - names.size(), ' ');
      }
      for (const char* c = entry.help; *c != '\0'; ++c) {
        text += *c;
        // Indents the continuation lines, so the table's help texts need a bare newline and no
        // spaces of their own.
        if (*c == '\n') text += indent;
      }
      text += '\n';
    }
  }
  text +=
      "\nOptions apply in order, so a later one overrides an earlier one with the same key.\n"
      "Exit status: 0 on success; 1 when an input is not valid JSON under the chosen settings\n"
      "or a POINTER does not fit it; 2 for usage errors, files that cannot be read or\n"
      "written, and memory running out.\n";
  return text;
}

}  // namespace grove_cli
