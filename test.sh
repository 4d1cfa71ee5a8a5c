#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests in four builds:
#   build/       Release: every test (unit, command, threads, fuzz corpus replays)
#   build-asan/  AddressSanitizer + UndefinedBehaviorSanitizer: every test again
#   build-tsan/  ThreadSanitizer: the tests labelled `threads` (built alone)
#   build-fuzz/  clang + libFuzzer: each fuzz target for ZAV_FUZZ_SECONDS (40) from its kept corpus
# Build logs go to <dir>.log and are shown only when a build fails.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
jobs=$(nproc)
fuzz_seconds=${ZAV_FUZZ_SECONDS:-40}
main_preset=${ZAV_MAIN_PRESET:-release}  # CI uses `ci`: the same with warnings as errors

step() { echo "== $* ($(date +%T))" >&2; }

step "Release"
main_dir=build
[ "$main_preset" = release ] || main_dir=build-$main_preset
bash scripts/setup.sh --for test --for bench --for fuzz "$main_dir" --preset "$main_preset"
ctest --preset "$main_preset" -j "$jobs"

step "AddressSanitizer + UndefinedBehaviorSanitizer"
bash scripts/setup.sh --for test build-asan --preset asan
ctest --preset asan -j "$jobs"

step "ThreadSanitizer (label threads)"
bash scripts/setup.sh --for test build-tsan --preset tsan
ctest --preset tsan -j "$jobs"

step "Fuzzing, ${fuzz_seconds} s per target"
bash scripts/setup.sh --for fuzz build-fuzz --preset fuzz -DZAV_FUZZ_SECONDS="$fuzz_seconds"
ctest --preset fuzz -j "$jobs"

echo "Tous les tests sont passés."
