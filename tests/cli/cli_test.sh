#!/usr/bin/env bash
# Cases that drive the grove program itself; CTest runs one case per test.
# Usage: cli_test.sh GROVE SAMPLES WORKDIR CASE
. "$(dirname "$0")/cli_support.sh"

# The default rendering of samples/commented.json.
commented_out=$'// A commented document: the tool must keep every comment.
{
\t"name" : "grove", // same-line comment
\t/* before a member */
\t"sizes" : 
\t[
\t\t1,
\t\t2.5
\t]
}
'

case_version() {
  run --version
  expect_status 0
  expect_out "grove $GROVE_EXPECTED_VERSION"$'\n'
  expect_err ""
}

case_help() {
  run --help
  expect_status 0
  expect_err ""
  head -n 1 out.txt | grep -q '^Usage: grove \[OPTIONS\] \[FILE\.\.\.\]$' || fail "no usage line"
  local option
  for option in --check --in-place --output --lines --get --raw --put --delete --compact \
    --indent --tab --comments --precision --precision-type --utf8 --special-floats \
    --yaml-colon --drop-nulls --strict --set --help --version; do
    grep -Eq -- "^  (-[a-z], )?$option( |$)" out.txt || fail "--help does not describe $option"
  done
  grep -q -- "--drop-nulls .*not JSON" out.txt || fail "--help does not warn about --drop-nulls"
}

case_rewrite_keeps_comments() {
  run "$samples/commented.json"
  expect_status 0
  expect_out "$commented_out"
  expect_err ""
}

case_standard_input() {
  local args
  for args in "" "-"; do
    "$grove" $args <"$samples/commented.json" >out.txt 2>err.txt
    status=$?
    expect_status 0
    expect_out "$commented_out"
  done
}

case_several_files_in_order() {
  printf '[1]' >one.json
  printf '{"b":2}' >two.json
  run --compact one.json two.json
  expect_status 0
  expect_out $'[1]\n{"b":2}\n'
}

# Each writer option, on a small input, against the exact text it must give.
case_writer_options() {
  local rows=(
    '--compact|{"b":"x","a":[1,2]}|{"a":[1,2],"b":"x"}'
    '--compact --yaml-colon|{"b":"x","a":[1,2]}|{"a": [1,2],"b": "x"}'
    '--indent=2|{"a":1}|{\n  "a" : 1\n}'
    '--indent 3|{"a":[1]}|{\n   "a" : \n   [\n      1\n   ]\n}'
    '--indent 0|{"a":[1]}|{"a":[1]}'
    '--indent 2 --tab|{"a":1}|{\n\t"a" : 1\n}'
    '-c|{"b":"x","a":[1,2]}|{"a":[1,2],"b":"x"}'
    '--compact|// c\n[1, /* d */ 2]|[1,2]'
    '--compact --comments all|/* c */ [1] // e|/* c */[1] // e'
    '--comments all --compact|/* c */ [1]|/* c */[1]'
    '--compact|[0.1,2.5,1e21,100000.0,-0.0]|[0.1,2.5,1e+21,1e+05,-0.0]'
    '--compact --precision-type significant|[0.1]|[0.10000000000000001]'
    '--compact --precision-type decimal --precision 2|[0.126]|[0.13]'
    '--compact --precision 3|[2.71828]|[2.72]'
    '--compact --precision=3 --precision-type decimal|[2.71828]|[2.718]'
    '--compact --precision 30|[0.1]|[0.10000000000000001]'
    '--compact --precision 3 --precision-type shortest|[2.71828,1e21,100.0]|[2.71828,1e+21,100.0]'
    '--compact --drop-nulls|[null,1]|[,1]'
    '--compact --set allowSpecialFloats=true|[NaN,-Infinity]|[null,-1e+9999]'
    '--compact --special-floats --set allowSpecialFloats=true|[NaN,-Infinity]|[NaN,-Infinity]'
    '--compact|["\\u00e9"]|["\\u00e9"]'
    '--compact --utf8|["\\u00e9"]|["\xc3\xa9"]'
    '--comments none|// c\n[1]|[ 1 ]'
    '--comments all|// c\n[1]|// c\n[\n\t1\n]'
    '--compact --set indentation="\t"|{"a":1}|{\n\t"a" : 1\n}'
  )
  # ARGS INPUT EXPECTED; word splitting of ARGS is wanted.
  check() {
    pipe "$2" $1
    expect_status 0
    expect_lines out.txt "$3"
  }
  for_rows check "${rows[@]}"
}

case_later_option_wins() {
  feed '{"a":1}' --set 'indentation="  "' --compact
  expect_out $'{"a":1}\n'
  feed '{"a":1}' --compact --set 'indentation="  "'
  expect_out $'{\n  "a" : 1\n}\n'
}

case_reader_settings() {
  feed "['a']" --compact
  expect_status 1
  feed "['a']" --compact --set allowSingleQuotes=true
  expect_status 0
  expect_out $'["a"]\n'
  feed '[[[1]]]' --check --set stackLimit=2
  expect_status 1
  expect_err $'<stdin>:1:3: nesting deeper than 2 (the stackLimit setting)\n'
}

# --strict is RFC 8259: any value at the root, and everything the RFC forbids refused at its byte.
case_strict() {
  run --strict "$samples/commented.json"
  expect_status 1
  expect_out ""
  local rows=(
    '1|1'
    '"text"|"text"'
    'null|null'
    '[1e5, -0.5, 0]|[1e+05,-0.5,0]'
    '["\\u00e9\\ud83d\\ude00"]|["\\u00e9\\ud83d\\ude00"]'
    '[01]|<stdin>:1:2: Leading zero in number'
    '[1, +1]|<stdin>:1:5: Leading plus sign in number'
    '[1.]|<stdin>:1:4: Missing fraction digits in number'
    '[-]|<stdin>:1:3: Missing integer digits in number'
    '[2e]|<stdin>:1:4: Missing exponent digits in number'
    '["a\tb"]|<stdin>:1:4: Control character in string'
    '["\xc3"]|<stdin>:1:3: Invalid UTF-8 in string'
    '["\xed\xa0\x80"]|<stdin>:1:3: Invalid UTF-8 in string'
    '{"a":1,"a":2}|<stdin>:1:8: Duplicate key: \x27a\x27'
    '[1,]|<stdin>:1:4: Syntax error: value, object or array expected.'
    '[1] // c|<stdin>:1:5: Extra non-whitespace after JSON value.'
    '[1]\0x|<stdin>:1:4: Extra non-whitespace after JSON value.'
    '[1 2] x|<stdin>:1:4: Missing \x27,\x27 or \x27]\x27 in array declaration\n<stdin>:1:7: Extra non-whitespace after JSON value.'
  )
  # INPUT, and its output or its errors.
  check() {
    pipe "$1" --strict --compact
    if [[ $2 == "<stdin>"* ]]; then
      expect_status 1
      expect_out ""
      expect_lines err.txt "$2"
    else
      expect_status 0
      expect_lines out.txt "$2"
    fi
  }
  for_rows check "${rows[@]}"
}

case_check_valid_prints_nothing() {
  run --check "$samples/commented.json"
  expect_status 0
  expect_out ""
  expect_err ""
}

case_check_reports_position() {
  cp "$samples/broken.json" .
  run --check broken.json
  expect_status 1
  expect_out ""
  expect_err $'broken.json:4:19: Missing \',\' or \']\' in array declaration\n'
  "$grove" --check <broken.json >out.txt 2>err.txt
  status=$?
  expect_status 1
  expect_err $'<stdin>:4:19: Missing \',\' or \']\' in array declaration\n'
}

case_check_message_on_one_line() {
  feed '{"a\nb":1,"a\nb":2}' --check --set rejectDupKeys=true
  expect_status 1
  expect_err $'<stdin>:1:11: Duplicate key: \'a\\nb\'\n'
}

case_invalid_input_reported_without_check() {
  run "$samples/broken.json"
  expect_status 1
  expect_out ""
  expect_err "$samples/broken.json:4:19: Missing ',' or ']' in array declaration"$'\n'
}

case_worst_status_wins() {
  run --check "$samples/commented.json" "$samples/broken.json" missing.json
  expect_status 2
  grep -q "broken.json:4:19: " err.txt || fail "the broken file was not reported"
  grep -q "^grove: cannot open missing.json: No such file or directory$" err.txt ||
    fail "the missing file was not reported:\n$(cat err.txt)"
}

case_unreadable_files() {
  run missing.json
  expect_one_line_error "cannot open missing.json: No such file or directory"
  mkdir folder
  run folder
  expect_one_line_error "cannot read folder: Is a directory"
  run -- -x
  expect_one_line_error "cannot open -x"
}

case_usage_errors() {
  local rows=(
    '--frobnicate|unknown option .--frobnicate.'
    '-x|unknown option .-x.'
    '--indent|option --indent needs an argument'
    '--compact=yes|option --compact takes no argument'
    '--comments some|--comments takes all.none'
    '--precision x|--precision takes a non-negative integer'
    '--precision -1|--precision takes a non-negative integer'
    '--precision 99999999999|--precision takes a non-negative integer'
    '--precision-type fixed|--precision-type takes significant.decimal.shortest'
    '--check --in-place f.json|--in-place cannot be combined with --check'
    '-i --check f.json|--check cannot be combined with --in-place'
    '--indent 2x|--indent takes a number of spaces from 0 to 32, not .2x.'
    '--indent //|--indent takes a number of spaces from 0 to 32, not .//.'
    '--indent 33|--indent takes a number of spaces from 0 to 32'
    '--indent -1|--indent takes a number of spaces'
    '-q|unknown option .-q.'
    '-cq|unknown option .-q.'
    '-o|option -o needs an argument'
    '--output=|--output needs a file name'
    '-i -o out.json f.json|--in-place cannot be combined with --output'
    '--check -o out.json|--check writes nothing'
    '--check --get /a|--check writes nothing'
    '--get /a --get /b|--get can be given once'
    '--get /a --put /b=1|--get writes one value'
    '--get /a -i f.json|--get writes one value'
    '--raw|--raw needs --get'
    '--get a|--get: in Json::Pointer: "a": must be empty or begin with ./.'
    '--delete /~2|--delete: in Json::Pointer: "/~2": step 1 \("~2"\): .~. must be followed by 0 or 1'
    '--put /a|--put needs POINTER=JSON'
    '--put /a=[1|--put /a=\[1: the value is not JSON: column 3: '
    '--put /a=1,2|--put /a=1,2: the value is not JSON: column 2: Extra non-whitespace'
    "--put /a='x'|--put /a='x': the value is not JSON"
    "--set allowSingleQuotes=true --put /a='x' --set allowSingleQuotes=false|--put /a='x': the value is not JSON"
    '--set stackLimit=1 --put /a=[1]|--put /a=\[1\]: nesting deeper than 1 \(the stackLimit setting\)'
    '--lines --indent 2|--lines writes each document on one line, so it takes no indentation'
    '--lines --comments all|--lines writes each document on one line, so it keeps no comments'
    '--in-place|--in-place needs file names'
    '--in-place - f.json|--in-place needs file names'
    '--set stackLimit|--set needs KEY=VALUE'
    '--set =1|--set needs KEY=VALUE'
    '--set stackLimit=abc|--set stackLimit=abc: the value is not JSON'
    '--set foo=1|unknown setting foo \(reader settings'
    '--set foo=1 --set bar=[]|unknown settings bar, foo \(reader settings: .*allowComments.*; writer settings: .*commentStyle'
    '--set commentStyle="all"|--set commentStyle="all": commentStyle takes "All" or "None"$'
    '--precision-type decimal --set precisionType=1|--set precisionType=1: precisionType takes "significant", "decimal" or "shortest"$'
    '--set stackLimit=-1|--set stackLimit=-1: stackLimit takes a whole number from 1 to 4294967295$'
    '--set stackLimit="5"|--set stackLimit="5": stackLimit takes a whole number from 1 to 4294967295$'
    '--set stackLimit=0|--set stackLimit=0: stackLimit takes a whole number from 1 to 4294967295$'
    '--set stackLimit=4294967296|stackLimit takes a whole number from 1 to 4294967295$'
    '--set stackLimit=2.5|stackLimit takes a whole number'
    '--set precision=-1|--set precision=-1: precision takes a whole number from 0 to 4294967295$'
    '--set allowComments=1|--set allowComments=1: allowComments takes true or false$'
    '--set strictRfc8259=1|--set strictRfc8259=1: strictRfc8259 takes true or false$'
    '--set emitUTF8="yes"|--set emitUTF8="yes": emitUTF8 takes true or false$'
    '--set indentation=true|--set indentation=true: indentation takes a text of spaces and tabs$'
    '--set indentation="//"|--set indentation="//": indentation takes a text of spaces and tabs$'
    '--set failIfExtra=false|--set failIfExtra=false: failIfExtra is always true: text after the root is an error'
  )
  check() {
    run $1
    expect_one_line_error "$2"
  }
  for_rows check "${rows[@]}"
}

case_unwritable_output() {
  "$grove" "$samples/commented.json" >/dev/full 2>err.txt
  status=$?
  expect_status 2
  expect_err $'grove: cannot write standard output: No space left on device\n'
}

case_in_place_rewrites() {
  printf '{"b":[1,2],"a":"x"} // note\n' >doc.json
  chmod 640 doc.json
  local owner
  owner=$(stat -c %u:%g doc.json)
  if [ "$(id -u)" -eq 0 ]; then
    owner=1234:4321
    chown "$owner" doc.json
  fi
  run --in-place --indent 2 doc.json
  expect_status 0
  expect_out ""
  expect_err ""
  expect_file doc.json $'{\n  "a" : "x",\n  "b" : \n  [\n    1,\n    2\n  ]\n} // note\n'
  [ "$(stat -c %a doc.json)" = 640 ] || fail "permissions changed to $(stat -c %a doc.json)"
  [ "$(stat -c %u:%g doc.json)" = "$owner" ] || fail "owner changed to $(stat -c %u:%g doc.json)"
  [ "$(ls -A | tr '\n' ' ')" = "doc.json err.txt out.txt " ] ||
    fail "unexpected files left: $(ls -A)"
}

case_in_place_failed_read_leaves_file() {
  cp "$samples/broken.json" broken.json
  printf '[1]' >good.json
  touch -d '2001-01-01' broken.json
  run --in-place broken.json good.json
  expect_status 1
  cmp -s broken.json "$samples/broken.json" || fail "the broken file was changed"
  [ "$(stat -c %Y broken.json)" = "$(date -d 2001-01-01 +%s)" ] || fail "the broken file was touched"
  expect_file good.json $'[\n\t1\n]\n'
  [ "$(ls -A | tr '\n' ' ')" = "broken.json err.txt good.json out.txt " ] ||
    fail "unexpected files left: $(ls -A)"
}

# The write of the new content fails after a good read: the original must survive intact and
# the temporary file must be gone.
case_in_place_failed_write_leaves_file() {
  local i
  {
    printf '['
    for ((i = 0; i < 2000; i++)); do printf '%d,' "$i"; done
    printf '0]'
  } >big.json
  cp big.json pristine.json
  (
    trap '' XFSZ
    ulimit -f 8
    exec "$grove" --in-place big.json >out.txt 2>err.txt
  )
  status=$?
  expect_one_line_error "cannot write big\.json: File too large"
  cmp -s big.json pristine.json || fail "big.json was changed"
  [ "$(ls -A | tr '\n' ' ')" = "big.json err.txt out.txt pristine.json " ] ||
    fail "unexpected files left: $(ls -A)"
}

case_in_place_through_symlink() {
  mkdir real
  printf '[1]' >real/doc.json
  ln -s real/doc.json link.json
  run --in-place --compact link.json
  expect_status 0
  [ -L link.json ] || fail "the link was replaced by a file"
  expect_file real/doc.json $'[1]\n'
}

case_in_place_tidy_file_untouched() {
  printf '[1]\n' >doc.json
  touch -d '2001-01-01' doc.json
  run --in-place --compact doc.json
  expect_status 0
  [ "$(stat -c %Y doc.json)" = "$(date -d 2001-01-01 +%s)" ] || fail "a tidy file was rewritten"
}

run_case
