#!/usr/bin/env bash
# The README's table of the tool's options lists exactly the options of the tool's own table,
# as `grove --help` prints it: a new option needs its README row, a removed one loses it.
# Usage: readme_test.sh GROVE SAMPLES WORKDIR CASE
readme="$(cd "$(dirname "$0")/../.." && pwd)/README.md"
. "$(dirname "$0")/cli_support.sh"

# Each option as `-x` or `--name ARGUMENT`, one a line, sorted: from the help text...
help_options() {
  "$grove" --help | sed -n 's/^  \(-[^ ].*\)$/\1/p' | sed 's/  .*//; s/, /\n/g' |
    sed 's/^\(-[^-]\) .*/\1/' | LC_ALL=C sort
}

# ...and from the first cell of each row of the README's table under "| option | effect |".
readme_options() {
  awk '/^\| option \| effect \|$/ { table = 1; getline; next }
       table && !/^\|/ { exit }
       table { gsub(/\\\|/, "\001"); split($0, cells, "|"); print cells[2] }' "$readme" |
    grep -o '`[^`]*`' | tr -d '`' | tr '\001' '|' | sed 's/^\(-[^-]\) .*/\1/' | LC_ALL=C sort
}

case_readme_lists_every_option() {
  [ -f "$readme" ] || fail "no README at $readme"
  help_options >help.txt
  readme_options >readme.txt
  [ -s readme.txt ] || fail "no '| option | effect |' table in $readme"
  local missing extra
  missing=$(LC_ALL=C comm -23 help.txt readme.txt)
  extra=$(LC_ALL=C comm -13 help.txt readme.txt)
  [ -z "$missing" ] && [ -z "$extra" ] && return 0
  fail "the options table of README.md (section 'The \`grove\` tool') does not match" \
    "grove --help${missing:+\noptions of the tool that the table lacks (add a row for each):\n$missing}${extra:+\noptions in the table that the tool does not have:\n$extra}"
}

run_case
