#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs what is missing with apt, then
# configures and builds one build directory. Usage: setup.sh BUILD_DIR [cmake options...]
set -euo pipefail

packages=(g++ cmake ninja-build googletest libgtest-dev libbenchmark-dev wfrench an wordplay hyperfine time)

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
cmake -S "$root" -B "$root/$build_dir" -G Ninja "$@" >/dev/null
ninja -C "$root/$build_dir" -j "$(nproc)" >&2
