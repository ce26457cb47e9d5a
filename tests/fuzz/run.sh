#!/usr/bin/env bash
# Builds the fuzz targets (fuzz preset) and runs each for a bounded time on a fresh corpus seeded
# from the test samples, the regression inputs and the conformance suites in tests/data; the
# targets run side by side, as many at a time as there are cores (or FUZZ_JOBS).
# Usage: tests/fuzz/run.sh [seconds per target, default 60] [build dir, default build/fuzz]
# Exits non-zero when any target reports a finding; its input is kept and its path printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
build=${2:-build/fuzz}
targets=(char_reader event_reader legacy_reader round_trip path sequence edits text_editor)

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j8 --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d "${TMPDIR:-/tmp}/grove-fuzz.XXXXXX")
json_seeds=(tests/cli/samples/*.json examples/*.json)
while IFS= read -r -d '' file; do json_seeds+=("$file"); done \
  < <(find tests/data/JSONTestSuite tests/data/json-patch-tests tests/data/merge-patch -type f \
    -name '*.json' -print0)

# seed DIR PREFIX...: every JSON seed once per prefix (the settings bytes of a target).
seed() {
  local dir=$1 i=0 file prefix
  shift
  mkdir -p "$dir"
  for file in "${json_seeds[@]}"; do
    for prefix in "$@"; do
      { printf "$prefix"; cat "$file"; } > "$dir/seed-$i"
      i=$((i + 1))
    done
  done
}
# All relaxations and a limit of 1000; the strict settings; the default settings; the settings
# of rfc8259Mode.
seed "$work/char_reader" '\xff\x07\x06' '\x89\x05\x06' '\x07\x04\x06' '\x81\x0d\x06'
# The same settings for the event reader, each with the small and the large stream buffer.
seed "$work/event_reader" '\xff\x07\x06' '\x89\x05\x0e' '\x07\x04\x06' '\x81\x0d\x0e' \
  '\xff\x07\x0e' '\x07\x04\x0e'
# All features with comments collected, through each form of parse; a strict root alone.
seed "$work/legacy_reader" '\x1f' '\x02' '\x3f' '\x5f'
seed "$work/round_trip" ''
# Concatenated and JSON Lines, with and without the relaxations and the small nesting limit.
seed "$work/sequence" '\x00' '\x01' '\x7e' '\x7f' '\x8f'
mkdir -p "$work/path"
i=0
for text in '.a[2].b' 'a.b' 'a..b' '[2]' '%.%' '[%]' '[%].%' 'a[' '[]' 'a]b' '[12x]' '[abc]' '.b.c[1]'; do
  # Arguments: two keys then three indexes, and three indexes then two keys.
  printf '\x5a\x01\x00\x01\x02\x03\x04%s' "$text" > "$work/path/seed-$i"
  printf '\x95\x02\x02\x01\x00\x01\x02%s' "$text" > "$work/path/seed-$((i + 1))"
  i=$((i + 2))
done
# Edits, four bytes each (kind, then operands): an array filled and shifted with results in it;
# an object unwrapped into its root; copies, swaps and inserts across the two trees; a path made
# and the largest index tried.
mkdir -p "$work/edits"
i=0
for script in \
    '\x01\x00\x00\x00\x02\x00\x00\x00\x02\x00\x02\x00\x02\x00\x03\x00\x00\x02\x04\x00\x11\x00\x00\x03\x11\x00\x00\x02' \
    '\x01\x00\x01\x00\x03\x00\x00\x00\x03\x00\x01\x00\x01\x02\x00\x00\x02\x02\x01\x00\x05\x00\x02\x00\x12\x00\x00\x00' \
    '\x01\x00\x00\x00\x0a\x00\x00\x00\x0a\x00\x01\x00\x04\x01\x00\x00\x06\x01\x02\x00\x09\x03\x00\x00\x07\x02\x03\x00' \
    '\x01\x00\x00\x00\x02\x00\x02\x00\x0d\x00\x03\x00\x0c\x00\x01\x01\x10\x00\x02\x01\x16\x00\x00\x01\x0e\x00\x02\x00'; do
  printf "$script" > "$work/edits/seed-$i"
  i=$((i + 1))
done
# Documents and edits for the text editor: a commented object edited at every depth, an array
# of arrays grown and shrunk, a CR LF document with a byte-order mark.
mkdir -p "$work/text_editor"
printf '\x00\x05\x00\x00\x04\x06\x03\x01\x07\x00\x05\x02\x01\x01\x02\x03\x02\x01\x04\x02\x00\x03\x05' > "$work/text_editor/seed-0"
printf '\x00\x02\x03\x04\x08\x03\x03\x0b\x03\x02\x01\x09\x00\x01\x01\x05\x02\x02\x02\x01\x01\x00\x03' > "$work/text_editor/seed-1"
printf '\x01\x07\x00\x03\x07\x0b\x01\x07\x07\x0c\x07\x03\x00\x01\x02\x00\x01\x04\x05\x00\x00\x02\x01' > "$work/text_editor/seed-2"
for target in "${targets[@]}"; do
  if [ -d "tests/fuzz/regressions/$target" ]; then
    cp tests/fuzz/regressions/"$target"/* "$work/$target/" 2>/dev/null || true
  fi
done

# fuzz TARGET: one target's run, its output in TARGET.log and its exit status in TARGET.status.
fuzz() {
  local target=$1 status=0
  local -a dict=()
  [ "$target" = path ] || [ "$target" = edits ] || dict=(-dict=tests/fuzz/json.dict)
  "$build/tests/fuzz/fuzz_$target" "$work/$target" "${dict[@]}" -max_total_time="$seconds" \
    -max_len=8192 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$target-" >"$work/$target.log" 2>&1 || status=$?
  echo "$status" >"$work/$target.status"
}

# The targets run side by side, one per core (FUZZ_JOBS to choose), each on one core as
# libFuzzer runs; their reports follow in the targets' order once all have finished.
jobs=${FUZZ_JOBS:-$(nproc)}
mkdir -p "$work/artifacts"
echo "== ${#targets[@]} fuzz targets, ${seconds}s each, ${jobs} at a time =="
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz "$target" &
  running=$((running + 1))
done
wait

failed=()
for target in "${targets[@]}"; do
  echo "== fuzz_$target: ${seconds}s =="
  if [ "$(cat "$work/$target.status" 2>/dev/null || echo none)" = 0 ]; then
    grep -E '^stat::number_of_executed_units' "$work/$target.log" || true
  else
    failed+=("$target")
    tail -n 40 "$work/$target.log"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]}; inputs kept in $work/artifacts" >&2
  ls -l "$work/artifacts" >&2
  exit 1
fi
rm -rf "$work"
