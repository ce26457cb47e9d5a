#!/usr/bin/env bash
# Cases of the one-value work: --get prints a value, --put and --delete change one value of a
# commented file and keep every comment elsewhere.
. "$(dirname "$0")/cli_support.sh"

config=$GROVE_EXAMPLES_DIR/config.json

# The data of examples/config.json, one line, members in key order.
config_data='{"features":["compression","metrics"],"logLevel":"info","ratio":0.75,"server":{"host":"localhost","port":8080},"workers":4}'

# comments FILE: every comment of FILE, one a line, sorted (the file has no comment markers in
# its strings).
comments() {
  grep -oE '//.*$|/\*.*\*/' "$1" | sort
}

# expect_data FILE TEXT: FILE holds TEXT as data.
expect_data() {
  "$grove" --compact "$1" >data.txt 2>err.txt || fail "$1 does not read back: $(cat err.txt)"
  expect_file data.txt "$2"$'\n'
}

# expect_comments_kept FILE: FILE has exactly the comments of examples/config.json.
expect_comments_kept() {
  comments "$config" >before.txt
  comments "$1" >after.txt
  cmp -s before.txt after.txt || fail "the comments changed:\n$(diff before.txt after.txt)"
}

case_get() {
  local rows=(
    '--get /server/port|8080 // the firewall opens only this port'
    '--comments none --get /server/port|8080'
    '--get /logLevel|/* One of: error, warning, info, debug. */\n"info"'
    '-r --get /logLevel|info'
    '--raw --get /features/1|metrics'
    '-r --get /ratio|0.75'
    '-c --get /features|["compression","metrics"]'
    '--compact --get /server|{"host":"localhost","port":8080}'
    "-c --get=|$config_data"
  )
  check() {
    run $1 "$config"
    expect_status 0
    expect_err ""
    expect_lines out.txt "$2"
  }
  for_rows check "${rows[@]}"
  printf '{"a/b":{"~":[true]}}' >escaped.json
  run --get '/a~1b/~0/0' escaped.json
  expect_out $'true\n'
}

case_put_keeps_comments() {
  cp "$config" config.json
  run --put /server/port=9090 config.json
  expect_status 0
  expect_err ""
  cmp -s config.json "$config" || fail "without --in-place the file was changed"
  grep -q $'^\t\t"port" : 9090 // the firewall opens only this port$' out.txt ||
    fail "the edited value lost its comment:\n$(cat out.txt)"
  expect_comments_kept out.txt
  expect_data out.txt "${config_data/8080/9090}"

  run --in-place --put /server/port=9090 config.json
  expect_status 0
  expect_out ""
  "$grove" --put /server/port=9090 "$config" | cmp -s - config.json ||
    fail "--in-place wrote other text than standard output shows"
  expect_comments_kept config.json
  [ "$(ls -A | tr '\n' ' ')" = "after.txt before.txt config.json data.txt err.txt out.txt " ] ||
    fail "unexpected files: $(ls -A)"
}

case_delete_keeps_comments() {
  cp "$config" config.json
  run -i --delete /workers config.json
  expect_status 0
  expect_comments_kept config.json
  expect_data config.json "${config_data/,\"workers\":4/}"
  # A deleted value takes its own comments along.
  run --delete /server/port "$config"
  expect_status 0
  grep -q 'firewall' out.txt && fail "the deleted value's comment is still there"
  expect_data out.txt '{"features":["compression","metrics"],"logLevel":"info","ratio":0.75,"server":{"host":"localhost"},"workers":4}'
}

# New values are made with what is missing on the way, and bring their own comments; a value
# put over another keeps the comments of the place, and its own inside.
case_put_new_values() {
  run --put '/server/timeout=30 // seconds' --put '/features/-="tracing"' --put '/a/b/0=1' \
    --compact --comments all "$config"
  expect_status 0
  grep -q '"timeout":30 // seconds' out.txt || fail "the new value lost its comment:\n$(cat out.txt)"
  expect_data out.txt '{"a":{"b":[1]},"features":["compression","metrics","tracing"],"logLevel":"info","ratio":0.75,"server":{"host":"localhost","port":8080,"timeout":30},"workers":4}'
  run --put '/server={"host":"example.org" /* moved */, "port":1}' --reformat "$config"
  expect_status 0
  grep -q '// Where the service listens\.' out.txt || fail "the place lost its comment"
  grep -q '"host" : "example.org", /\* moved \*/' out.txt || fail "the value lost its comment"
  # A gap of a sparse array is no value yet: what is put there brings its comments.
  feed '{"a":[]}' --reformat --put /a/3=1 --put '/a/1=2 // two' --put '/a/0/x=true'
  expect_status 0
  expect_out $'{\n\t"a" : \n\t[\n\t\t{\n\t\t\t"x" : true\n\t\t},\n\t\t2, // two\n\t\tnull,\n\t\t1\n\t]\n}\n'
  # The value is read with the reader settings, in command-line order of the options.
  run --set allowSingleQuotes=true --put "/logLevel='debug'" -c "$config"
  expect_status 0
  expect_out "${config_data/info/debug}"$'\n'
  # Edits are made in order.
  run --put /x=1 --put /x/y=2 --delete /x/y -c "$config"
  expect_status 1
  run --put /x=1 --put /x=2 --delete /workers --put /workers=5 -c "$config"
  expect_out "${config_data/\"workers\":4/\"workers\":5,\"x\":2}"$'\n'
}

# The main job changes one line of the file: also in a CR LF copy (whose new bytes are CR LF
# too) and in a copy with a byte-order mark, on standard output and in place.
case_put_changes_one_line() {
  sed 's/$/\r/' "$config" >crlf.json
  { printf '\xEF\xBB\xBF'; cat "$config"; } >bom.json
  local file changed
  for file in "$config" crlf.json bom.json; do
    run --put /server/port=9090 "$file"
    expect_status 0
    changed=$(diff "$file" out.txt | grep -c '^[<>]')
    [ "$changed" -eq 2 ] || fail "$file: not one changed line:\n$(diff "$file" out.txt)"
    cmp -s <(sed 's/8080/9090/' "$file") out.txt || fail "$file: more than the number changed"
  done
  cp crlf.json edited.json
  run --in-place --delete /ratio --put /workers=8 edited.json
  expect_status 0
  [ "$(grep -c $'\r$' edited.json)" -eq "$(wc -l <edited.json)" ] || fail "a line lost its CR"
  expect_data edited.json "$(printf '%s' "${config_data/,\"ratio\":0.75/}" | sed 's/"workers":4/"workers":8/')"
}

# --patch and --merge change only the bytes they must; in place a failing patch leaves the file
# as it was; --diff prints the patch from one file to another.
case_patch_merge_diff() {
  printf '%s' '[{"op":"replace","path":"/server/port","value":9090},{"op":"test","path":"/workers","value":4}]' >patch.json
  run --patch patch.json "$config"
  expect_status 0
  cmp -s <(sed 's/8080/9090/' "$config") out.txt || fail "--patch changed more:\n$(cat out.txt)"
  printf '%s' '{"workers":8,"ratio":null}' >merge.json
  run --merge merge.json "$config"
  expect_status 0
  expect_data out.txt "$(printf '%s' "${config_data/,\"ratio\":0.75/}" | sed 's/"workers":4/"workers":8/')"
  cp "$config" config.json
  printf '%s' '[{"op":"remove","path":"/ratio"},{"op":"test","path":"/workers","value":5}]' >bad.json
  run --in-place --patch bad.json config.json
  expect_status 1
  grep -q 'operation 1 (test /workers): the value differs' err.txt || fail "$(cat err.txt)"
  cmp -s "$config" config.json || fail "a failed patch changed the file"
  run --patch patch.json "$config"
  cp out.txt patched.json
  run --diff -c "$config" patched.json
  expect_status 0
  expect_out '[{"op":"replace","path":"/server/port","value":9090}]'$'\n'
}

# --reformat writes the edited tree anew, as the writer lays it out.
case_put_reformat() {
  run --put /server/port=9090 --reformat "$config"
  expect_status 0
  "$grove" "$config" | sed 's/8080/9090/' >expected.txt
  cmp -s expected.txt out.txt || fail "--reformat is not the writer's layout:\n$(cat out.txt)"
  run --reformat "$config"
  expect_one_line_error '--reformat needs --put or --delete'
}

# A pointer that does not fit the document is an error naming it; nothing is written.
case_edit_errors() {
  cp "$config" config.json
  local rows=(
    '--get /server/nothing|"/server/nothing" names no value'
    '--delete /server/nothing|"/server/nothing" names no value'
    '--get /workers/x|in Json::Pointer: "/workers/x": step 2 \("x"\): cannot step into a number'
    '--put /workers/x=1|in Json::Pointer: "/workers/x": step 2 \("x"\): cannot step into a number'
    '--put /features/x=1|in Json::Pointer: "/features/x": step 2 \("x"\): not an array index'
    '--delete=|in Json::Pointer: "": cannot remove the root'
  )
  check() {
    local mode
    for mode in "" "--in-place"; do
      [ -n "$mode" ] && [[ $1 == --get* ]] && continue
      run $mode $1 config.json
      expect_status 1
      expect_out ""
      [ "$(wc -l <err.txt)" -eq 1 ] || fail "expected one line on stderr, got:\n$(cat err.txt)"
      grep -Eq "^grove: config\.json: $2$" err.txt ||
        fail "grove $mode $1: stderr does not match '$2':\n$(cat err.txt)"
      cmp -s config.json "$config" || fail "grove $mode $1 changed the file"
    done
  }
  for_rows check "${rows[@]}"
}

run_case
