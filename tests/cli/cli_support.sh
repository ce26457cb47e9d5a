# Helpers of the grove program's tests, sourced by each *_test.sh; `run_case` at the end of a
# script runs the case CTest asked for.
# Usage of a script: SCRIPT GROVE SAMPLES WORKDIR CASE
set -u -f

grove=$1
samples=$2
work=$3
case_name=$4

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

fail() {
  printf 'FAIL (%s): %b\n' "$case_name" "$*" >&2
  exit 1
}

# run ARG...: runs grove on no input; status in $status, output in out.txt and err.txt.
run() {
  "$grove" "$@" </dev/null >out.txt 2>err.txt
  status=$?
}

# feed TEXT ARG...: runs grove with TEXT on standard input.
feed() { feed_as '%s' "$@"; }
# pipe TEXT ARG...: the same, with TEXT's escapes read as printf %b reads them (so that it may
# hold a NUL byte).
pipe() { feed_as '%b' "$@"; }
feed_as() {
  local format=$1 text=$2
  shift 2
  # The format is one of the two above.
  # shellcheck disable=SC2059
  printf "$format" "$text" | "$grove" "$@" >out.txt 2>err.txt
  status=$?
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1\nstderr: $(cat err.txt)"
}

# expect_file FILE TEXT: the file holds exactly TEXT.
expect_file() { expect_printed "$1" '%s' "$2"; }
# expect_lines FILE TEXT: the file holds TEXT, its escapes (\n, \t, \xHH) read as printf %b
# reads them, and a line feed.
expect_lines() { expect_printed "$1" '%b\n' "$2"; }
expect_printed() {
  # shellcheck disable=SC2059
  printf "$2" "$3" | cmp -s - "$1" ||
    fail "$1 differs\n--- expected:\n$3\n--- got:\n$(cat "$1")"
}

# for_rows CHECK ROW...: calls CHECK with the fields of each ROW, split at '|'; fields left
# empty at the end are passed as empty arguments.
for_rows() {
  local check=$1 row
  local -a fields
  shift
  for row in "$@"; do
    IFS='|' read -r -a fields <<<"$row|"
    "$check" "${fields[@]}"
  done
}

expect_out() { expect_file out.txt "$1"; }
expect_err() { expect_file err.txt "$1"; }

# A usage or file error: status 2, nothing on standard output, one line on standard error that
# starts with "grove: " and matches the pattern.
expect_one_line_error() {
  expect_status 2
  expect_out ""
  [ "$(wc -l <err.txt)" -eq 1 ] || fail "expected one line on stderr, got:\n$(cat err.txt)"
  grep -Eq "^grove: .*$1" err.txt || fail "stderr does not match '$1':\n$(cat err.txt)"
}

# The case named on the command line, once the script has defined its cases.
run_case() {
  if ! declare -F "case_$case_name" >/dev/null; then
    fail "no such case"
  fi
  "case_$case_name"
}
