#!/usr/bin/env bash
# Every option on a small commented file: what it writes reads back under the same reader
# options and holds the input's data, except where the option changes the data on purpose.
. "$(dirname "$0")/cli_support.sh"

# The data of samples/every_kind.json, one line, as the tool writes it without comments.
data='{"empty":{"array":[],"object":{}},"flags":[true,false,null],"name":"grove","nested":[[1,[2]],{"a":{"b":null}}],"numbers":[0,-1,0.1,2.5,3.14159,1e+21,1e+05,12345678901234567890,-9223372036854775808,5e-324],"text":"caf\u00e9 \u2603 \"q\" \\ \n"}'

# canonical OUT ARG...: the data of the file ARG names, one line, into OUT.
canonical() {
  local out=$1
  shift
  "$grove" --compact --comments none "$@" >"$out" 2>err.txt ||
    fail "grove $* does not read back:\n$(cat err.txt)"
}

case_every_option_round_trips() {
  # READER OPTIONS|OTHER OPTIONS|MORE READER OPTIONS TO READ THE OUTPUT|DATA ("=": the input's)
  local rows=(
    '|||='
    '|-c||='
    '|--compact||='
    '|--compact --comments all||='
    '|--indent 0||='
    '|--indent 2||='
    '|--indent 32||='
    '|--tab||='
    '|--comments none||='
    '|--comments all||='
    '|--precision 17||='
    '|--precision-type significant||='
    '|--precision-type shortest||='
    '|--precision 3||'"${data/3.14159/3.14}"
    '|--precision-type decimal||'"${data/5e-324/0.0}"
    '|--utf8||='
    '|--special-floats||='
    '|--yaml-colon||='
    '|--drop-nulls|--set allowDroppedNullPlaceholders=true|='
    '|--set indentation="\t\t"||='
    '|--set enableYAMLCompatibility=true --set emitUTF8=true||='
    '|-o result.json||='
    '|--output=result.json -c||='
    '|--in-place||='
    '|-i --compact||='
    '|--lines||='
    '|--get /nested||[[1,[2]],{"a":{"b":null}}]'
    '|--put /name="tree"||'"${data/grove/tree}"
    '|--delete /flags||'"${data/\"flags\":\[true,false,null\],/}"
    '|--check||'
    '--strict|||='
    '--strict|-c||='
    '--strict|--lines||='
    '--set allowTrailingCommas=false|||='
    '--set allowSingleQuotes=true --set allowNumericKeys=true|||='
    '--set allowSpecialFloats=true|--special-floats||='
    '--set rejectDupKeys=true --set strictRoot=true|||='
    '--set collectComments=false|||='
    '--set stackLimit=5|||='
    '--set skipBom=false|||='
  )
  # Rows that need an input without comments take the same data on one line.
  printf '%s\n' "$data" >plain.json
  # READER OPTIONS WRITES READBACK DATA, as in the table.
  check() {
    local reader=$1 options=$2 readback=$3 expected=$4 input target
    input=$samples/every_kind.json
    [[ "$reader $options" == *--strict* || $options == *--lines* ]] && input=plain.json
    cp "$input" doc.json
    rm -f result.json
    # Word splitting of the options is wanted.
    "$grove" $reader $options doc.json >out.txt 2>err.txt
    status=$?
    expect_status 0
    expect_err ""
    if [ -z "$expected" ]; then
      expect_out ""
      return
    fi
    target=out.txt
    [[ " $options " == *" -i "* || " $options " == *" --in-place "* ]] && target=doc.json
    [ -e result.json ] && target=result.json
    "$grove" --check $reader $readback "$target" >check.txt 2>&1 ||
      fail "grove $reader $options wrote text that does not read back:\n$(cat check.txt)"
    canonical got.txt $reader $readback "$target"
    if [ "$expected" = "=" ]; then
      canonical want.txt $reader "$input"
    else
      printf '%s\n' "$expected" >want.txt
    fi
    cmp -s got.txt want.txt ||
      fail "grove $reader $options changed the data:\n$(cat got.txt)\nexpected:\n$(cat want.txt)"
  }
  for_rows check "${rows[@]}"
}

case_strict_rewrites_keep_lone_low_surrogates() {
  # OPTIONS: each rewrite leaves the untouched member's escapes as they were, in text that
  # --strict reads again.
  local rows=(
    '--strict'
    '--strict --utf8'
    '--utf8'
    ''
  )
  local input='{"keep": "\udc00 and \udfff", "edit": 1}'
  check() {
    # Word splitting of the options is wanted.
    # shellcheck disable=SC2086
    feed "$input" --compact --put /edit=2 $1
    expect_status 0
    expect_out '{"edit":2,"keep":"\udc00 and \udfff"}'$'\n'
    "$grove" --strict --check out.txt >check.txt 2>&1 ||
      fail "grove $1 wrote text that --strict refuses:\n$(cat check.txt)"
  }
  for_rows check "${rows[@]}"
}

run_case
