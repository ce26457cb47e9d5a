#!/usr/bin/env bash
# Cases where writing fails or memory runs short: a file is either rewritten completely or left
# byte for byte as it was, and the exit status says which.
. "$(dirname "$0")/cli_support.sh"

# Under a sanitizer the program reserves terabytes of address space, so `ulimit -v` cannot
# limit it; the memory cases are skipped there (status 77, which CTest counts as a skip).
skip_when_sanitized() {
  if [ "${GROVE_SANITIZED:-0}" = 1 ]; then
    echo "skipped: a sanitized program cannot run under ulimit -v"
    exit 77
  fi
}

# big_array FILE BYTES: an array of zeros about BYTES long, whose tree needs far more memory.
big_array() {
  { printf '['; yes '0,' | tr -d '\n' | head -c "$2"; printf '0]'; } >"$1"
}

# deep_array FILE LEVELS: LEVELS nested empty arrays on one line.
deep_array() {
  { printf "%$2s" '' | tr ' ' '['; printf "%$2s" '' | tr ' ' ']'; } >"$1"
}

# expect_complete FILE: FILE holds the 2000 levels of levels.json, indented by 32 spaces (128 MB).
expect_complete() {
  [ "$(wc -c <"$1")" -eq 127880031 ] || fail "$1 has $(wc -c <"$1") bytes"
  "$grove" --compact --set stackLimit=2001 "$1" >compact.txt 2>err.txt || fail "$1 does not read back"
  { cat levels.json; echo; } | cmp -s - compact.txt || fail "$1 holds other data"
  rm compact.txt
}

expect_only_files() {
  [ "$(ls -A | tr '\n' ' ')" = "$1" ] || fail "unexpected files: $(ls -A | tr '\n' ' ')"
}

# A tree that does not fit: one line, status 2, the file byte-identical, no temporary file.
case_out_of_memory_leaves_file() {
  skip_when_sanitized
  big_array big.json 20000000
  cp big.json pristine.json
  (
    ulimit -v 150000
    exec "$grove" --in-place big.json >out.txt 2>err.txt
  )
  status=$?
  expect_one_line_error "big\.json: out of memory$"
  cmp -s big.json pristine.json || fail "big.json was changed"
  expect_only_files "big.json err.txt out.txt pristine.json "
}

# Indentation by 32 spaces, so that 2000 levels make 128 MB of text.
indent32=(--set "indentation=\"$(printf '%32s' '')\"" --set stackLimit=2001)

# A tree that fits, with a text far larger than the memory left: the text goes out as it is
# made, so the file is rewritten whole (it was once cut short at 32 MiB under this limit and
# reported as a success).
case_big_text_under_memory_limit() {
  skip_when_sanitized
  deep_array levels.json 2000
  cp levels.json deep.json
  (
    ulimit -v 80000
    exec "$grove" --in-place "${indent32[@]}" deep.json >out.txt 2>err.txt
  )
  status=$?
  expect_status 0
  expect_err ""
  expect_complete deep.json
  expect_only_files "deep.json err.txt levels.json out.txt "
}

# The same to standard output: memory stays at the tree and a buffer.
case_big_text_to_standard_output() {
  skip_when_sanitized
  deep_array levels.json 2000
  (
    ulimit -v 80000
    exec "$grove" "${indent32[@]}" levels.json >out.json 2>err.txt
  )
  status=$?
  expect_status 0
  expect_err ""
  expect_complete out.json
}

# Beyond the file size limit the system sends SIGXFSZ, which once killed the program and left
# its temporary file behind; the write now fails like any other.
case_file_size_limit() {
  big_array big.json 20000
  cp big.json pristine.json
  local args
  for args in "--in-place big.json" "-o new.json big.json" "-o pristine.json big.json"; do
    (
      ulimit -f 8
      exec "$grove" $args >out.txt 2>err.txt
    )
    status=$?
    expect_one_line_error "cannot write (big|new|pristine)\.json: File too large$"
    cmp -s big.json pristine.json || fail "$args: big.json was changed"
    expect_only_files "big.json err.txt out.txt pristine.json "
  done
}

# A byte-order mark stays where the file had one; text on standard output never starts with one.
case_byte_order_mark() {
  printf '\xef\xbb\xbf{"b":1,"a":2}' >bom.json
  run --in-place --compact bom.json
  expect_status 0
  expect_file bom.json $'\xef\xbb\xbf{"a":2,"b":1}\n'
  touch -d '2001-01-01' bom.json
  run --in-place --compact bom.json
  [ "$(stat -c %Y bom.json)" = "$(date -d 2001-01-01 +%s)" ] || fail "a tidy file was rewritten"
  run --compact bom.json
  expect_out $'{"a":2,"b":1}\n'
  printf '{"a":1}' >plain.json
  run --in-place --compact plain.json
  expect_file plain.json $'{"a":1}\n'
  # Only one mark is taken off: a second is text, and not valid JSON.
  printf '\xef\xbb\xbf\xef\xbb\xbf[1]' >twice.json
  run --in-place --compact twice.json
  expect_status 1
  expect_file twice.json $'\xef\xbb\xbf\xef\xbb\xbf[1]'
}

case_output_file() {
  printf '[2]' >two.json
  printf '{"b":1}' >one.json
  printf 'old' >out.json
  chmod 640 out.json
  run -c -o out.json one.json two.json
  expect_status 0
  expect_out ""
  expect_file out.json $'{"b":1}\n[2]\n'
  [ "$(stat -c %a out.json)" = 640 ] || fail "permissions changed to $(stat -c %a out.json)"
  # A new file gets the usual permissions, and the same file can be read and written.
  (
    umask 027
    exec "$grove" -c --output=new.json one.json
  )
  [ "$(stat -c %a new.json)" = 640 ] || fail "a new file got $(stat -c %a new.json)"
  run -c -o one.json one.json
  expect_file one.json $'{"b":1}\n'
  # A device is written directly, and its failures are reported.
  run -c -o /dev/null two.json
  expect_status 0
  run -c -o /dev/full two.json
  expect_one_line_error "cannot write /dev/full: No space left on device$"
  # A failing input leaves the file as it was.
  printf '[' >bad.json
  run -c -o out.json one.json bad.json
  expect_status 1
  expect_file out.json $'{"b":1}\n[2]\n'
  run -c -o missing/out.json one.json
  expect_one_line_error "cannot create a temporary file beside missing/out\.json: No such file"
  expect_only_files "bad.json err.txt new.json one.json out.json out.txt two.json "
}

run_case
