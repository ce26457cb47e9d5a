// The entry point of the module that dlopen_test loads.
#ifndef GROVE_TESTS_DLOPEN_PLUGIN_H
#define GROVE_TESTS_DLOPEN_PLUGIN_H

#include <cstddef>

/// Reads `text`, adds a member built on another thread (so the library's per-thread data is
/// used by a thread the module started), and writes the document compactly into `out`.
/// Returns the length written, or -1 when the text is not valid or `out` is too small.
extern "C" __attribute__((visibility("default"))) long grovePluginRewrite(const char* text,
                                                                          char* out,
                                                                          std::size_t size);

#endif  // GROVE_TESTS_DLOPEN_PLUGIN_H
