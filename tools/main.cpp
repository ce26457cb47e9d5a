// The grove tool: reads JSON files and writes them back, checks them, edits one value, or
// rewrites them in place.
#include <grove/grove.h>

#include "cli_options.h"
#include "diagnostics.h"
#include "file_io.h"
#include "process.h"

#include <exception>
#include <iostream>
#include <new>

namespace grove_cli {
namespace {

int run(int argc, const char* const* argv) {
  ignoreFileSizeSignal();
  Options options;
  try {
    options = parseCommandLine(argc, argv);
  } catch (const UsageError& e) {
    reportError(e.what());
    return kUsageOrFileError;
  }
  if (options.mode == Mode::help || options.mode == Mode::version) {
    if (options.mode == Mode::help) {
      std::cout << helpText();
    } else {
      std::cout << "grove " << GROVE_VERSION_STRING << '\n';
    }
    if (!std::cout.flush()) {
      reportError("cannot write standard output");
      return kUsageOrFileError;
    }
    return kSuccess;
  }
  return processAll(options);
}

}  // namespace
}  // namespace grove_cli

int main(int argc, char** argv) {
  try {
    return grove_cli::run(argc, argv);
  } catch (const std::bad_alloc&) {
    grove_cli::reportOutOfMemory(nullptr);
    return grove_cli::kUsageOrFileError;
  } catch (const std::exception& e) {  // none is expected here; still one line, not an abort
    grove_cli::reportError(e.what());
    return grove_cli::kUsageOrFileError;
  }
}
