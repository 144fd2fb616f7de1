#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target (or the ones named) for a bounded time on a copy
# of its seed corpus, several at a time. Any crash, sanitizer report, input slower than 1 s or run over
# 512 MB fails the script, which prints the target's report and the input that did it.
#
#   scripts/fuzz.sh [target...]      FUZZ_TIME=20 (seconds each)  FUZZ_PARALLEL=6 (targets at once)
set -euo pipefail
cd "$(dirname "$0")/.."

FUZZ_TIME=${FUZZ_TIME:-20}
FUZZ_PARALLEL=${FUZZ_PARALLEL:-6}
JOBS=${JOBS:-$(nproc)}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

runs=build-fuzz/runs
rm -rf "$runs"
mkdir -p "$runs"

run_one() {
  local target=$1 run="$runs/$1"
  # The targets that read files write them under TMPDIR: keep those inside the run's folder.
  mkdir -p "$run/corpus" "$run/found" "$run/tmp"
  cp -r "fuzz/corpus/$target/." "$run/corpus/"
  # The exit status is kept in a file: xargs only says that some run failed.
  local status=0
  TMPDIR="$run/tmp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=abort_on_error=1 \
    "build-fuzz/fuzz/fuzz_$target" -max_total_time="$FUZZ_TIME" -timeout=1 -rss_limit_mb=512 \
    -print_final_stats=1 -artifact_prefix="$run/found/" "$run/corpus" >"$run/log" 2>&1 || status=$?
  echo "$status" >"$run/status"
}
export -f run_one
export runs FUZZ_TIME

printf '%s\n' "${targets[@]}" | xargs -P "$FUZZ_PARALLEL" -I{} bash -c 'run_one "$@"' _ {}

failed=0
printf '%-22s %10s %8s  %s\n' target "exec/s" inputs result
for target in "${targets[@]}"; do
  run="$runs/$target"
  status=$(cat "$run/status" 2>/dev/null || echo missing)
  rate=$(grep -ao 'stat::average_exec_per_sec: *[0-9]*' "$run/log" | grep -o '[0-9]*$' | tail -1)
  inputs=$(find "$run/corpus" -type f | wc -l)
  result=clean
  if [ "$status" != 0 ] || [ -n "$(ls -A "$run/found")" ]; then
    result="FAILED (status $status)"
    failed=1
  fi
  printf '%-22s %10s %8s  %s\n' "$target" "${rate:--}" "$inputs" "$result"
done

if [ $failed -ne 0 ]; then
  for target in "${targets[@]}"; do
    run="$runs/$target"
    [ "$(cat "$run/status" 2>/dev/null)" = 0 ] && [ -z "$(ls -A "$run/found")" ] && continue
    echo
    echo "===== $target: report"
    grep -a -v -E '^#[0-9]|NEW_FUNC|^INFO:' "$run/log" | tail -60
    for input in "$run"/found/*; do
      [ -f "$input" ] || continue
      echo "----- $target: input $input ($(stat -c %s "$input") bytes); keep it as fuzz/corpus/$target/<name>"
      head -c 4096 "$input" | od -c | head -40
    done
  done
  exit 1
fi
