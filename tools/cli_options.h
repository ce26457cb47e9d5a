// Command-line options of the grove tool: what to do, with which reader and writer settings.
#ifndef GROVE_TOOLS_CLI_OPTIONS_H
#define GROVE_TOOLS_CLI_OPTIONS_H

#include <grove/reader.h>
#include <grove/value.h>
#include <grove/writer.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace grove_cli {

/// A command line the tool cannot act on; `what()` is the one-line explanation.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Mode {
  write,    ///< write each input to standard output or the output file
  check,    ///< read only, report errors
  inPlace,  ///< rewrite each input file in place
  help,
  version
};

/// One change to each document, made in command-line order.
struct Edit {
  enum Kind { put, remove, patch, merge };
  Kind kind;
  Json::Pointer pointer;
  Json::Value value;     ///< what `put` stores (its payload, with its own comments inside), or the
                         ///< patch document of `patch` (RFC 6902) and `merge` (RFC 7396)
  std::string argument;  ///< the option and its argument as given, for messages
};

/// The input name that stands for standard input.
inline const char* const kStdinName = "-";

struct Options {
  Mode mode = Mode::write;
  std::vector<std::string> inputs;   ///< file names, "-" for standard input; never empty
  std::string output;                ///< `-o FILE`; empty for standard output
  bool lines = false;                ///< JSON Lines: one document per line, in and out
  bool concatenated = false;         ///< documents one after another, each written on its own
  bool stream = false;               ///< one document written from events, members in input order
  std::optional<Json::Pointer> get;  ///< write only the value this names
  bool raw = false;                  ///< with `get`: a string value as its bytes
  std::vector<Edit> edits;
  /// `--reformat`, or a layout option: the edits are made on the tree and the whole document is
  /// written anew; otherwise they change only their own bytes of the text.
  bool reformat = false;
  /// `--diff`: print the JSON Patch from the first input to the second.
  bool diff = false;
  Json::CharReaderBuilder reader;  ///< the builder's defaults, changed by the options
  Json::StreamWriterBuilder writer;
};

/// Reads the options in command-line order, so that a later option overrides an earlier one
/// that sets the same key. Throws `UsageError` for an unknown option, a missing or malformed
/// option argument, a `--set` key that neither the reader nor the writer knows (naming every
/// such key) or a value its key does not take (naming the values it takes), a `--put` value
/// that is not JSON under the reader settings, and a combination that makes no sense.
Options parseCommandLine(int argc, const char* const* argv);

/// The text printed by `--help`, made from the option table.
std::string helpText();

}  // namespace grove_cli

#endif  // GROVE_TOOLS_CLI_OPTIONS_H
