#!/usr/bin/env bash
# Compile speed of the script language against Lua 5.4, in one run: a generated
# program of 5 000 lines (500 blocks: a function with a condition and a return,
# a call, a counted loop building a formatted text), written once in ZAV and
# once in Lua, compiled without running by `zav script --compiler` and by
# `luac5.4 -p`. Hyperfine medians of both, the same for an empty program (the
# start-up alone), the ratios end to end and with the start-up taken off, and
# the instructions of one run of each when valgrind is there.
# Usage: bench/compile_bench.sh [BUILD_DIR] (default: build); RUNS=n sets the runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-15}
zav=$build/bin/zav
[ -x "$zav" ] || { echo "absent : $zav (ninja -C $build zav_cli)" >&2; exit 1; }
for tool in hyperfine luac5.4; do
  command -v $tool >/dev/null || { echo "$tool absent (scripts/setup.sh --for bench)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same 10 lines in each language, 500 times.
for i in $(seq 1 500); do
  cat >>"$work/gen.zav" <<ZAV
%f$i(a, b)
    c = a * $i + b - 1
    si (c > 100)
        c = c % 97
    finsi
retour(c)
x$i = f$i($i, 2)
boucle (j = 0; j < 3; j++)
    t$i = Format("%d-%s", x$i + j, "mot$i")
finboucle
ZAV
  cat >>"$work/gen.lua" <<LUA
function f$i(a, b)
  local c = a * $i + b - 1
  if c > 100 then
    c = c % 97
  end
  return c end
x$i = f$i($i, 2)
for j = 0, 2 do
  t$i = string.format("%d-%s", x$i + j, "mot$i")
end
LUA
done
: >"$work/vide.zav"
: >"$work/vide.lua"

# Both programs must compile, or the times mean nothing.
"$zav" script --compiler "$work/gen.zav" 2>"$work/zav.log" || { cat "$work/zav.log" >&2; exit 1; }
luac5.4 -p "$work/gen.lua"

# Median wall seconds and mean CPU seconds (user + system) of one command line:
# on a busy machine the CPU time is the steadier figure.
measure() {
  hyperfine -N -w 2 -r "$runs" --export-csv "$work/h.csv" "$1" >/dev/null 2>&1
  tail -n +2 "$work/h.csv" | awk -F, '{ print $(NF-4), $(NF-3) + $(NF-2) }'
}

read -r z zc < <(measure "$zav script --compiler $work/gen.zav")
read -r l lc < <(measure "luac5.4 -p $work/gen.lua")
read -r z0 zc0 < <(measure "$zav script --compiler $work/vide.zav")
read -r l0 lc0 < <(measure "luac5.4 -p $work/vide.lua")
printf '%-34s %9s %9s %7s %9s %9s %7s\n' "5 000 lignes, en ms" "zav" "luac" "ratio" "zav CPU" "luac CPU" "ratio"
awk -v z="$z" -v l="$l" -v z0="$z0" -v l0="$l0" -v zc="$zc" -v lc="$lc" -v zc0="$zc0" -v lc0="$lc0" 'BEGIN {
  f = "%-34s %9.2f %9.2f %7.2f %9.2f %9.2f %7.2f\n"
  printf f, "de bout en bout", z*1000, l*1000, z/l, zc*1000, lc*1000, zc/lc
  printf f, "programme vide (démarrage)", z0*1000, l0*1000, z0/l0, zc0*1000, lc0*1000, zc0/lc0
  printf f, "compilation seule (démarrage ôté)", (z-z0)*1000, (l-l0)*1000, (z-z0)/(l-l0),
         (zc-zc0)*1000, (lc-lc0)*1000, (zc-zc0)/(lc-lc0) }'

# Instructions of one run of each (callgrind), the steadiest figure on a busy machine.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    awk '/Collected/ { print $NF }'
}
if command -v valgrind >/dev/null; then
  zi=$(instructions "$zav" script --compiler "$work/gen.zav")
  li=$(instructions luac5.4 -p "$work/gen.lua")
  awk -v z="$zi" -v l="$li" 'BEGIN { printf "%-34s %9.1f %9.1f %7.2f\n", "instructions (millions)", z/1e6, l/1e6, z/l }'
fi
