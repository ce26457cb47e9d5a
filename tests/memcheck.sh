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
# memcheck TEST: one executable under valgrind; its log is kept only when it fails.
memcheck() {
  local name log
  name=$(basename "$1")
  log="$logs/$name.log"
  if valgrind --tool=memcheck --quiet --error-exitcode=99 --leak-check=full \
      --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
      "$1" --gtest_brief=1 >"$log" 2>&1; then
    echo "ok      $name"
    rm -f "$log"
  else
    echo "FAILED  $name (log: $log)"
  fi
}
export -f memcheck

find "$build/tests" -maxdepth 1 -type f -name '*_test' -perm -u+x -print0 | sort -z |
  xargs -0 -n 1 -P "$(nproc)" bash -c 'memcheck "$0"' | tee "$logs/summary"

if grep -q '^FAILED' "$logs/summary"; then
  exit 1
fi
rm -rf "$logs"
