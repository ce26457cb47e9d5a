#!/usr/bin/env bash
# Runs every test executable of a Debug build (memcheck preset) under valgrind memcheck, in
# parallel; any leak, invalid access or failing test fails the run.
# Usage: tests/memcheck.sh [build dir, default build/memcheck]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/memcheck}

cmake --preset memcheck -B "$build" >/dev/null
cmake --build "$build" -j8 >/dev/null

logs=$(mktemp -d "${TMPDIR:-/tmp}/grove-memcheck.XXXXXX")
export logs
# memcheck TEST: one executable under valgrind; its log is kept only when it fails. The test
# executable that defines its own malloc (allocation_failure_test) keeps it: nouserintercepts.
# valgrind rounds a 64-bit integer converted to float twice, so that one exact test is left out;
# so is the fork test, whose children lose what the parent's other threads held, and valgrind
# counts that as their leaks.
memcheck() {
  local name log start
  name=$(basename "$1")
  log="$logs/$name.log"
  start=$SECONDS
  if valgrind --tool=memcheck --quiet --error-exitcode=99 --leak-check=full \
      --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
      --soname-synonyms=somalloc=nouserintercepts \
      "$1" --gtest_brief=1 --gtest_filter=-FloatingConversions.AsFloat:Fork.* >"$log" 2>&1; then
    printf 'ok      %4ds  %s\n' $((SECONDS - start)) "$name"
    rm -f "$log"
  else
    printf 'FAILED  %4ds  %s (log: %s)\n' $((SECONDS - start)) "$name" "$log"
  fi
}
export -f memcheck

find "$build/tests" -maxdepth 1 -type f -name '*_test' -perm -u+x -print0 | sort -z |
  xargs -0 -n 1 -P "$(nproc)" bash -c 'memcheck "$0"' | tee "$logs/summary"

if grep -q '^FAILED' "$logs/summary"; then
  exit 1
fi
rm -rf "$logs"
