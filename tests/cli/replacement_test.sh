#!/usr/bin/env bash
# Cases of replacing a file (--in-place, -o): runs on one file one after the other, names as long
# as a file name may be, the folder synced after the rename, and what cannot be rewritten.
. "$(dirname "$0")/cli_support.sh"

# Concurrent runs on one file wait for each other, so every update is kept.
case_concurrent_in_place_runs() {
  printf '{}' >doc.json
  local i pids=() expected='{'
  for i in 1 2 3 4 5 6 7 8; do
    "$grove" --in-place --compact --put "/k$i=$i" doc.json 2>"err$i.txt" &
    pids+=($!)
    expected+="\"k$i\":$i,"
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || fail "run $((i + 1)) failed: $(cat "err$((i + 1)).txt")"
  done
  expect_file doc.json "${expected%,}}"$'\n'
}

# A name of 250 bytes is legal (up to 255), and so is the temporary name beside it.
case_long_file_name() {
  local name
  name=$(printf 'n%.0s' {1..245}).json
  printf '[1]' >"$name"
  run --in-place --compact --put /0=2 "$name"
  expect_status 0
  expect_err ""
  expect_file "$name" $'[2]\n'
  run --compact -o "$name" --put /0=3 "$name"
  expect_status 0
  expect_err ""
  expect_file "$name" $'[3]\n'
  [ "$(ls -A | tr '\n' ' ')" = "err.txt $name out.txt " ] || fail "unexpected files: $(ls -A)"
}

# The rename is made durable: the folder is synced after it.
case_folder_synced_after_rename() {
  if ! strace -o /dev/null true 2>/dev/null; then
    echo "skipped: strace is not installed or may not trace here"
    exit 77
  fi
  mkdir folder
  printf '[1]' >folder/doc.json
  # LeakSanitizer cannot run under ptrace.
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    strace -f -o trace.txt -e trace=rename,openat,fsync "$grove" --in-place --compact \
    folder/doc.json >out.txt 2>err.txt || fail "grove failed: $(cat err.txt)"
  expect_file folder/doc.json $'[1]\n'
  # After the rename, the folder is opened and that descriptor synced.
  local fd
  sed -n '/rename(/,$p' trace.txt >after.txt
  fd=$(grep -oE 'openat\(.*folder/?", [^)]*O_DIRECTORY.*= [0-9]+$' after.txt | grep -oE '[0-9]+$')
  [ -n "$fd" ] || fail "the folder was not opened after the rename:\n$(cat after.txt)"
  grep -qE "fsync\($fd\) += 0" after.txt || fail "the folder was not synced:\n$(cat after.txt)"
}

# Only a regular file is rewritten in place; anything else is refused before it is read, so a
# pipe is never waited on.
case_in_place_needs_a_regular_file() {
  mkfifo fifo
  mkdir folder
  local file
  for file in /dev/stdin fifo folder /dev/null; do
    printf '[1]' | timeout 10 "$grove" --in-place "$file" >out.txt 2>err.txt
    status=$?
    expect_one_line_error "cannot rewrite $file: not a regular file$"
  done
}

run_case
