// The edit case: one value changed in a generated 100 MB commented document through the text
// editor, its parse and its copy of the bytes timed apart.
#ifndef GROVE_BENCH_EDIT_CASE_H
#define GROVE_BENCH_EDIT_CASE_H

#include <cstddef>

namespace bench {

/// Runs the edit case on a document of `megabytes` MB with `reps` repetitions, printing a
/// Markdown report to standard output. Returns the exit status.
int runEdit(std::size_t megabytes, int reps);

}  // namespace bench

#endif  // GROVE_BENCH_EDIT_CASE_H
