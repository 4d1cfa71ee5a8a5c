#!/usr/bin/env bash
# The script language against Python 3 and Lua 5.4 on the same three tasks, in
# one run: a loop over the default dictionary with a letter-set test on each
# word, an integer loop of three million steps, a text built from 200 000
# pieces; then the dictionary loop in one thread function against the same loop
# split over two. Each program runs end to end (the dictionary load of `zav`
# and the file read of the others included); hyperfine medians and ratios.
# Usage: bench/script_bench.sh [BUILD_DIR] (default: build); RUNS=n sets the runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-5}
zav=$build/bin/zav
qor=$build/data/francais.qor
txt=$build/data/francais.txt
here=$root/bench/script

for need in "$zav" "$qor" "$txt"; do
  [ -e "$need" ] || { echo "absent : $need (ninja -C $build zav_cli default_dico)" >&2; exit 1; }
done
for tool in hyperfine python3 lua5.4; do
  command -v $tool >/dev/null || { echo "$tool absent" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median seconds of one command line.
median() {
  hyperfine -N -w 1 -r "$runs" --export-csv "$work/h.csv" "$1" >/dev/null 2>&1
  tail -n +2 "$work/h.csv" | awk -F, '{ print $(NF-4) }'
}

# Every program of a task prints the same answer.
same() {
  local a b c
  a=$($zav script "$here/$1.zav" --dico "$qor" 2>/dev/null)
  b=$(python3 "$here/$1.py" "$txt")
  c=$(lua5.4 "$here/$1.lua" "$txt")
  [ "$a" = "$b" ] && [ "$b" = "$c" ] || { echo "$1 : réponses différentes ($a, $b, $c)" >&2; exit 1; }
}

printf '%-22s %9s %9s %9s %10s %10s\n' "tâche" "ZAV ms" "Python" "Lua" "ZAV/Py" "ZAV/Lua"
for task in dico_loop arithmetic text; do
  same $task
  z=$(median "$zav script $here/$task.zav --dico $qor")
  p=$(median "python3 $here/$task.py $txt")
  l=$(median "lua5.4 $here/$task.lua $txt")
  awk -v n=$task -v z="$z" -v p="$p" -v l="$l" \
    'BEGIN { printf "%-22s %9.0f %9.0f %9.0f %10.2f %10.2f\n", n, z*1000, p*1000, l*1000, z/p, z/l }'
done

one=$(median "$zav script $here/dico_one_thread.zav --dico $qor")
two=$(median "$zav script $here/dico_two_threads.zav --dico $qor")
base=$(median "$zav script $here/empty.zav --dico $qor")
echo
awk -v one="$one" -v two="$two" -v base="$base" 'BEGIN {
  printf "boucle du dictionnaire : un thread %.0f ms, deux threads %.0f ms, chargement seul %.0f ms\n",
         one*1000, two*1000, base*1000
  printf "accélération de bout en bout %.2fx, de la boucle seule (chargement retiré) %.2fx\n",
         one/two, (one-base)/(two-base) }'
