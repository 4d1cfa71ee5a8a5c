#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the
# engine under AddressSanitizer + UndefinedBehaviorSanitizer, and the threaded
# searches under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc)

"$root/scripts/setup.sh" build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/scripts/setup.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DZAV_SANITIZE=ON -DZAV_BENCH=OFF
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

"$root/scripts/setup.sh" build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAV_TSAN=ON -DZAV_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs" -R 'anagram'
echo "Tous les tests sont passés."
