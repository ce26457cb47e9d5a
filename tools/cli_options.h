// Command-line options of the grove tool: what to do, with which reader and writer settings.
#ifndef GROVE_TOOLS_CLI_OPTIONS_H
#define GROVE_TOOLS_CLI_OPTIONS_H

#include <grove/reader.h>
#include <grove/writer.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace grove_cli {

/// A command line the tool cannot act on; `what()` is the one-line explanation.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Action {
  rewrite,  ///< write each input to standard output
  check,    ///< read only, report errors
  inPlace,  ///< rewrite each input file in place
  help,
  version
};

/// The input name that stands for standard input.
inline const char* const kStdinName = "-";

struct Options {
  Action action = Action::rewrite;
  std::vector<std::string> inputs;  ///< file names, "-" for standard input; never empty
  Json::CharReaderBuilder reader;   ///< the builder's defaults, changed by the options
  Json::StreamWriterBuilder writer;
};

/// Reads the options in command-line order, so that a later option overrides an earlier one
/// that sets the same key. Throws `UsageError` for an unknown option, a missing or malformed
/// option argument, a `--set` key that neither the reader nor the writer knows (naming every
/// such key), or a combination that makes no sense (`--check` with `--in-place`, `--in-place`
/// on standard input).
Options parseCommandLine(int argc, const char* const* argv);

/// The text printed by `--help`.
std::string helpText();

}  // namespace grove_cli

#endif  // GROVE_TOOLS_CLI_OPTIONS_H
