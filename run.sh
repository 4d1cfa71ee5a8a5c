#!/usr/bin/env bash
# Installs what is missing, builds the `zav` command and the default dictionary (no
# tests, no benchmarks) and runs `zav` with the given arguments on the default
# dictionary. Example: ./run.sh inclus CHIEN. ./run.sh qor starts the desktop program
# instead. The build log is build.log, shown only when the build fails.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

# A build folder made by test.sh keeps its settings; a new one builds the program only.
options=()
[ -f "$root/build/CMakeCache.txt" ] || options=(-DCMAKE_BUILD_TYPE=Release -DZAV_TESTS=OFF -DZAV_BENCH=OFF)
if [ "${1:-}" = qor ]; then
  # ./run.sh qor [ARGS...]: the desktop program on the default dictionary.
  shift
  bash "$root/scripts/setup.sh" --for run --for qor --target qor --target default_dico build "${options[@]}"
  exec "$root/build/bin/qor" "$@"
fi
bash "$root/scripts/setup.sh" --for run --target zav_cli --target default_dico build "${options[@]}"
exec "$root/build/bin/zav" "$@"
