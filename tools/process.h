// One run of the grove tool over its inputs: read, edit, and write or check each document.
#ifndef GROVE_TOOLS_PROCESS_H
#define GROVE_TOOLS_PROCESS_H

#include "cli_options.h"

namespace grove_cli {

enum ExitStatus { kSuccess = 0, kInvalidInput = 1, kUsageOrFileError = 2 };

/// Does what `options` ask for every input, in order, and returns the worst status. Errors are
/// reported on standard error as they happen; memory running out stops the run with one line
/// and status 2. The readers and writers come from `options`, whose settings were checked.
ExitStatus processAll(const Options& options);

}  // namespace grove_cli

#endif  // GROVE_TOOLS_PROCESS_H
