#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the missing packages of a use with apt,
# then configures and builds one build directory, its log in BUILD_DIR.log, shown
# only when the build fails.
# Usage: setup.sh [--for run|test|fuzz|bench] [--target T]... BUILD_DIR [cmake options...]
#   --for     which packages the caller needs: run, qor, test, fuzz, bench (default: test and bench)
#   --target  build only these targets (default: everything the directory builds)
set -euo pipefail

# What each use needs; `test` and `bench` include `run`.
run_packages=(g++ cmake ninja-build wfrench)
test_packages=(googletest libgtest-dev)
fuzz_packages=(clang-14 libclang-rt-14-dev)
bench_packages=(libbenchmark-dev an wordplay hyperfine time python3 lua5.4)
# The desktop program qor (Qt 6 Widgets, PrintSupport and Test), and what its tests
# use: a virtual screen for screenshots and pdftotext for printouts.
qor_packages=(qt6-base-dev fonts-dejavu-core)
qor_test_packages=(xvfb xauth poppler-utils)

uses=()
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --for) uses+=("$2"); shift 2 ;;
    --target) targets+=("$2"); shift 2 ;;
    *) break ;;
  esac
done
[ ${#uses[@]} -gt 0 ] || uses=(test bench)

packages=("${run_packages[@]}")
for use in "${uses[@]}"; do
  case $use in
    run) ;;
    qor) packages+=("${qor_packages[@]}") ;;
    test) packages+=("${test_packages[@]}" "${qor_packages[@]}" "${qor_test_packages[@]}") ;;
    fuzz) packages+=("${fuzz_packages[@]}") ;;
    bench) packages+=("${bench_packages[@]}") ;;
    *) echo "setup.sh : usage inconnu : $use" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installation de : ${missing[*]}" >&2
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_dir=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
log="$root/$build_dir.log"
if ! { cmake -S "$root" -B "$root/$build_dir" -G Ninja "$@" &&
       nice ninja -C "$root/$build_dir" -j "$(nproc)" "${targets[@]}"; } >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "Échec de la construction dans $build_dir (journal complet : $log)" >&2
  exit 1
fi
