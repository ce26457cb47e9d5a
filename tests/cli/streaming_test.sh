#!/usr/bin/env bash
# Cases about inputs read as they come: --check and sequences never hold a whole input, and the
# output of a document goes out before the next one is read.
. "$(dirname "$0")/cli_support.sh"

skip_when_sanitized() {
  if [ "${GROVE_SANITIZED:-0}" = 1 ]; then
    echo "skipped: a sanitized program cannot run under ulimit -v"
    exit 77
  fi
}

# A limit far below the inputs' size, let alone their trees'.
memory_limit_kb=20000

# --check of one large document, and --lines and --concatenated over a large input from a pipe,
# run in memory that could not hold the input.
case_large_inputs_under_memory_limit() {
  skip_when_sanitized
  { printf '['; yes '[1,"ab",{"c":2.5,"d":null}],' | head -n 800000; printf '0]'; } >big.json
  yes '{"a":[1,2,{"b":"x"}],"c":3.25}' | head -n 800000 >big.jsonl
  (
    ulimit -v "$memory_limit_kb"
    exec "$grove" --check big.json >out.txt 2>err.txt
  )
  status=$?
  expect_status 0
  expect_err ""
  (
    ulimit -v "$memory_limit_kb"
    cat big.jsonl | "$grove" --lines >out.txt 2>err.txt
    status=$?
    cat big.jsonl | "$grove" --concatenated --compact >>out.txt 2>>err.txt
    exit $((status + $?))
  )
  status=$?
  expect_status 0
  expect_err ""
  [ "$(wc -l <out.txt)" -eq 1600000 ] || fail "not every document was written"
  [ "$(sort -u out.txt)" = '{"a":[1,2,{"b":"x"}],"c":3.25}' ] || fail "another document written"
  rm -f big.json big.jsonl out.txt
}

# --stream writes what the tree writer writes wherever the members come in its order (here the
# tree writer's own output, read again), in memory that could not hold the document; a text
# whose members come in another order keeps that order.
case_stream_writes_as_the_tree_writer() {
  local options
  printf '// head\n{"b": [1, /* x */ 2, [], {}], // after b\n "a": {"c": [[1, 2], 3]},\n' >in.json
  printf ' "d": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25]} /* end */\n' \
    >>in.json
  run in.json
  cp out.txt sorted.json
  for options in "" "--compact" "--comments none" "--compact --comments all" "--indent 2"; do
    # shellcheck disable=SC2086
    run $options sorted.json
    cp out.txt tree.txt
    # shellcheck disable=SC2086
    run --stream $options sorted.json
    expect_status 0
    cmp -s out.txt tree.txt || fail "--stream $options wrote:\n$(cat out.txt)\nnot:\n$(cat tree.txt)"
  done
  feed '{"b":1,"a":2,"b":3}' --stream --compact
  expect_out $'{"b":1,"a":2,"b":3}\n'
  run --stream --lines
  expect_status 2
  skip_when_sanitized
  { printf '{"k":['; yes '{"a":[1,"ab"],"b":{"c":2.5}},' | head -n 600000; printf '0]}'; } >big.json
  (
    ulimit -v "$memory_limit_kb"
    exec "$grove" --stream --compact big.json >out.txt 2>err.txt
  )
  status=$?
  expect_status 0
  expect_err ""
  [ "$(head -c 40 out.txt)" = '{"k":[{"a":[1,"ab"],"b":{"c":2.5}},{"a":' ] || fail "another text"
  rm -f big.json out.txt
}

# From a pipe, each line's output appears while the input is still open: the tool writes a
# document before it reads the next line.
case_lines_output_before_input_ends() {
  mkfifo input.fifo
  (
    [ "${GROVE_SANITIZED:-0}" = 1 ] || ulimit -v "$memory_limit_kb"
    exec "$grove" --lines <input.fifo >out.txt 2>err.txt
  ) &
  local tool=$! first="" i
  exec 3>input.fifo
  printf '{"b":1,"a":2}\n' >&3
  for i in $(seq 200); do
    first=$(cat out.txt)
    [ -n "$first" ] && break
    sleep 0.05
  done
  printf '[3]\n' >&3
  exec 3>&-
  wait "$tool"
  status=$?
  [ "$first" = '{"a":2,"b":1}' ] || fail "nothing was written before the input ended"
  expect_status 0
  expect_out $'{"a":2,"b":1}\n[3]\n'
}

# Concatenated documents: each written as a document of its own, each error at its place.
case_concatenated() {
  feed $'{"b":1,"a":2} [3]\n"x" /* note */ 4' --concatenated --compact
  expect_status 0
  expect_err ""
  expect_out $'{"a":2,"b":1}\n[3]\n"x"\n4\n'
  feed $'{"a":1}[2 3]{"c":4}' --concatenated
  expect_status 1
  expect_out $'{\n\t"a" : 1\n}\n'
  expect_err $'<stdin>:1:11: Missing \',\' or \']\' in array declaration\n'
  feed $'[1]\n2' --concatenated --check --set strictRoot=true
  expect_status 1
  expect_err $'<stdin>:2:1: A valid JSON document must be either an array or an object value.\n'
  run --lines --concatenated
  expect_status 2
  expect_one_line_error "--lines cannot be combined with --concatenated"
}

run_case
