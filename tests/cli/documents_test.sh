#!/usr/bin/env bash
# Cases about what makes up a document: nothing after the root is ever dropped silently, and
# every input error names the file, line and column.
. "$(dirname "$0")/cli_support.sh"

# Text after the root value is an error in every mode; comments after it are not.
case_text_after_root() {
  local rows=(
    '{"id":1}\n{"id":2}\n|<stdin>:2:1: Extra non-whitespace after JSON value.\ngrove: <stdin>: the text goes on after the document: --lines reads one document per line, --concatenated documents one after another'
    '[1] garbage|<stdin>:1:5: Extra non-whitespace after JSON value.'
    '[1]\n\n  ]|<stdin>:3:3: Extra non-whitespace after JSON value.'
    '[1]\0garbage|<stdin>:1:4: NUL byte after the JSON value'
    '[1] // note\n\0|<stdin>:2:1: NUL byte after the JSON value'
    '{"a":1}\r\n\0|<stdin>:2:1: NUL byte after the JSON value'
  )
  check() {
    local args
    for args in "" "--check" "--compact" "--get /0"; do
      pipe "$1" $args
      expect_status 1
      expect_out ""
      expect_lines err.txt "$2"
    done
  }
  for_rows check "${rows[@]}"
  feed $'[1] // after\n/* and more */\n' --compact --comments all
  expect_status 0
  expect_out $'[1] // after\n/* and more */\n'
  pipe '["a\0b"]' --compact
  expect_status 0
  expect_out $'["a\\u0000b"]\n'
}

# The file keeps every document: rewriting it in place is refused, and the file is untouched.
case_several_documents_in_place() {
  printf '{"id":1}\n{"id":2}\n' >two.json
  cp two.json pristine.json
  printf '[1]\0[2]' >nul.json
  cp nul.json pristine-nul.json
  run --in-place two.json nul.json
  expect_status 1
  expect_err $'two.json:2:1: Extra non-whitespace after JSON value.\ngrove: two.json: the text goes on after the document: --lines reads one document per line, --concatenated documents one after another\nnul.json:1:4: NUL byte after the JSON value\n'
  cmp -s two.json pristine.json || fail "two.json was changed"
  cmp -s nul.json pristine-nul.json || fail "nul.json was changed"
}

# The reader's limits are reported at their place in the file, in the tool's own words.
case_limit_positions() {
  printf '{\n  "a": [[1]],\n  "b": [[[2]]]\n}\n' >nested.json
  run --check --set stackLimit=4 nested.json
  expect_status 1
  expect_err $'nested.json:3:11: nesting deeper than 4 (the stackLimit setting)\n'
  run --compact --set stackLimit=5 nested.json
  expect_status 0
  expect_out $'{"a":[[1]],"b":[[[2]]]}\n'
}

# Every error of a document is reported, each on its own line, before the next input is read.
case_errors_of_several_inputs() {
  printf '{"a" 1}' >one.json
  printf '[1,]' >two.json
  run --set allowTrailingCommas=false one.json two.json
  expect_status 1
  expect_out ""
  expect_err $'one.json:1:6: Missing \':\' after object member name\ntwo.json:1:4: Syntax error: value, object or array expected.\n'
}

# JSON Lines: each line one document, written back as one line.
case_json_lines() {
  feed $'{"b":1,"a":[1, 2]}\n\n  \n"text" // note\r\n[]\n' --lines
  expect_status 0
  expect_err ""
  expect_out $'{"a":[1,2],"b":1}\n"text"\n[]\n'
  feed $'{"id":1}\n{"id":2,"tags":["a"]}\n' -l --get /id
  expect_out $'1\n2\n'
  feed $'{"id":1}\n{"id":2}\n' -l --put /seen=true --delete /id
  expect_out $'{"seen":true}\n{"seen":true}\n'
  # Every line's errors are reported at their line; nothing is written after the first.
  printf '{"a":1}\n[1,\n2]\n{"id":3} x\n{"b":1}\0junk\n[4]\n' >bad.jsonl
  run --lines bad.jsonl
  expect_status 1
  expect_out $'{"a":1}\n'
  expect_err $'bad.jsonl:2:4: Syntax error: value, object or array expected.\nbad.jsonl:3:2: Extra non-whitespace after JSON value.\nbad.jsonl:4:10: Extra non-whitespace after JSON value.\nbad.jsonl:5:8: NUL byte after the JSON value\n'
  run --lines --check bad.jsonl
  expect_status 1
  expect_out ""
  [ "$(wc -l <err.txt)" -eq 4 ] || fail "--check reported:\n$(cat err.txt)"
  feed $'[[[1]]]\n{"id":2}\n' -l --check --set stackLimit=2
  expect_status 1
  expect_err $'<stdin>:1:3: nesting deeper than 2 (the stackLimit setting)\n'
  feed $'{"id":1}\n[2]\n' -l --get /id
  expect_status 1
  expect_out $'1\n'
  expect_err $'grove: <stdin>:2:1: in Json::Pointer: "/id": step 1 ("id"): not an array index\n'
}

# JSON Lines count lines by LF alone: a CR LF ends one line, a CR inside a record is a byte of
# it, and an error at the end of a line is on that line.
case_json_lines_positions() {
  local rows=(
    '[1,\r\n[2]\n|<stdin>:1:5: Syntax error: value, object or array expected.'
    '"a\rb"\n[x]\n|<stdin>:2:2: Syntax error: value, object or array expected.'
    '"a\rb"\0\n|<stdin>:1:6: NUL byte after the JSON value'
    '1\r2\n[3]\n|<stdin>:1:3: Extra non-whitespace after JSON value.'
  )
  check() {
    pipe "$1" --lines --check
    expect_status 1
    expect_err "$2"$'\n'
  }
  for_rows check "${rows[@]}"
}

# A JSON Lines file survives --in-place: refused without --lines, every line kept with it.
case_json_lines_in_place() {
  printf '{"b":1,"a":2}\n\n{"id":2} // second\n["x",\t"y"]\n' >events.jsonl
  cp events.jsonl pristine.jsonl
  run --in-place events.jsonl
  expect_status 1
  expect_err $'events.jsonl:3:1: Extra non-whitespace after JSON value.\ngrove: events.jsonl: the text goes on after the document: --lines reads one document per line, --concatenated documents one after another\n'
  cmp -s events.jsonl pristine.jsonl || fail "events.jsonl was changed"
  run --in-place --lines events.jsonl
  expect_status 0
  expect_err ""
  expect_file events.jsonl $'{"a":2,"b":1}\n{"id":2}\n["x","y"]\n'
  touch -d '2001-01-01' events.jsonl
  run -li events.jsonl
  [ "$(stat -c %Y events.jsonl)" = "$(date -d 2001-01-01 +%s)" ] || fail "a tidy file was rewritten"
  # A line that fails leaves the whole file as it was.
  printf '{"a":1}\n{"a":\n' >broken.jsonl
  cp broken.jsonl pristine.jsonl
  run -li broken.jsonl
  expect_status 1
  cmp -s broken.jsonl pristine.jsonl || fail "broken.jsonl was changed"
  [ "$(ls -A | tr '\n' ' ')" = "broken.jsonl err.txt events.jsonl out.txt pristine.jsonl " ] ||
    fail "unexpected files: $(ls -A)"
}

# Errors in the tool's words where the reader's would mislead, the same whether the document is
# held, checked or streamed (which writes what came before): no second error "after" a root
# that was never read, a string without its closing quote named as such, and a hint when the
# text goes on with a document.
case_error_wording() {
  local hint='grove: in.json: the text goes on after the document: --lines reads one document per line, --concatenated documents one after another'
  local rows=(
    'tru||in.json:1:1: Syntax error: value, object or array expected.'
    'nul x||in.json:1:1: Syntax error: value, object or array expected.'
    '// note\n[1]|--strict|in.json:1:1: Syntax error: value, object or array expected.'
    '[1 2] x||in.json:1:4: Missing \x27,\x27 or \x27]\x27 in array declaration\nin.json:1:7: Extra non-whitespace after JSON value.'
    '"\\x" y||in.json:1:4: Bad escape sequence in string\nin.json:1:6: Extra non-whitespace after JSON value.'
    '"abc||in.json:1:1: missing \x27"\x27 at the end of the string that starts here'
    '{"a": ["b\n]}\n||in.json:1:8: missing \x27"\x27 at the end of the string that starts here'
    '"a\\"b||in.json:1:1: missing \x27"\x27 at the end of the string that starts here'
    "\x27abc|--set allowSingleQuotes=true|in.json:1:1: missing \x27\x27\x27 at the end of the string that starts here"
    "\x27abc\x27||in.json:1:1: Syntax error: value, object or array expected."
    '/* note||in.json:1:1: Syntax error: value, object or array expected.'
    '{"id":1}\n{"id":2}\n||in.json:2:1: Extra non-whitespace after JSON value.\n'"$hint"
    '{"id":1}\n\n  {"id":2}\n||in.json:3:3: Extra non-whitespace after JSON value.'
    '[1] x\ny||in.json:1:5: Extra non-whitespace after JSON value.'
  )
  # TEXT (escapes as printf %b reads them), OPTIONS, and the lines on standard error.
  check() {
    printf '%b' "$1" >in.json
    local mode
    for mode in "" --check --stream; do
      # Options are words by design.
      # shellcheck disable=SC2086
      run $mode $2 in.json
      expect_status 1
      expect_lines err.txt "$3"
    done
  }
  for_rows check "${rows[@]}"
  # Read as it comes from a pipe, the string is named too.
  local mode
  for mode in "" --check --stream; do
    pipe '{"a": "b\\"c' $mode
    expect_status 1
    expect_err $'<stdin>:1:7: missing \'"\' at the end of the string that starts here\n'
  done
  # The hint is right: one document per line reads.
  printf '{"id":1}\n{"id":2}\n' >in.json
  run --lines in.json
  expect_status 0
  expect_out $'{"id":1}\n{"id":2}\n'
  # Read as a sequence, a document that fails is reported without a hint.
  printf '[1] x\n' >in.json
  run --concatenated in.json
  expect_status 1
  expect_err $'in.json:1:5: Syntax error: value, object or array expected.\n'
}

run_case
