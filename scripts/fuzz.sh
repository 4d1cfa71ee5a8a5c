#!/usr/bin/env bash
# Longer fuzzing sessions on demand: builds build-fuzz (clang-14, libFuzzer, ASan+UBSan)
# and runs each target for SECONDS (default 600) from its kept corpus, then prints
# one line per target: executions, seconds, corpus size, and any reproducer written.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: qor_reader text_merge mask_walk expert script_front)
# ZAV_FUZZ_BUILD names another build folder than build-fuzz.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(qor_reader text_merge mask_walk expert script_front)

build=${ZAV_FUZZ_BUILD:-build-fuzz}
bash scripts/setup.sh --for fuzz "$build" --preset fuzz
out=$build/tests/fuzz
status=0
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/artifacts"
  log="$out/$t.log"
  if ! "$build/bin/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$out/artifacts/$t-" \
      "$out/corpus/$t" "tests/fuzz/corpus/$t" >"$log" 2>&1; then
    status=1
    echo "$t : ÉCHEC, voir $log" >&2
    grep -E "^==[0-9]+==ERROR|SUMMARY|Test unit written" "$log" >&2 || true
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  corpus=$(find "$out/corpus/$t" "tests/fuzz/corpus/$t" -type f | wc -l)
  echo "$t : ${execs:-?} exécutions en ${seconds} s (${rate:-?}/s), corpus de $corpus entrées"
done
exit $status
