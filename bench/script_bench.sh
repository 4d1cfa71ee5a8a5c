#!/usr/bin/env bash
# The script language against Python 3 and Lua 5.4 on the same three tasks, in
# one run: a loop over the default dictionary with a letter-set test on each
# word, an integer loop of three million steps, a text built from 200 000
# pieces; then the dictionary loop in one thread function against the same loop
# split over two. Each program runs end to end (the dictionary load of `zav`
# and the file read of the others included); hyperfine medians (wall) and mean
# CPU times (user + system, steadier on a busy machine) with their ratios, and
# for the threads the instructions of each thread (valgrind, when present).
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

# Median seconds of one command line; its mean CPU time (user + system) is
# left in $work/cpu.
median() {
  hyperfine -N -w 1 -r "$runs" --export-csv "$work/h.csv" "$1" >/dev/null 2>&1
  tail -n +2 "$work/h.csv" | awk -F, '{ print $(NF-3) + $(NF-2) > "'"$work"'/cpu"; print $(NF-4) }'
}

# Instructions of each thread of one run, largest first (valgrind's callgrind):
# counts, unlike times, do not depend on what else the machine runs.
thread_instructions() {
  rm -f "$work"/cg.*
  valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/cg.out" \
    $zav script "$here/$1.zav" --dico "$qor" >/dev/null 2>&1
  for f in "$work"/cg.out-*; do awk '/^summary:/ { print $2 }' "$f"; done | sort -rn
}

# Every program of a task prints the same answer.
same() {
  local a b c
  a=$($zav script "$here/$1.zav" --dico "$qor" 2>/dev/null)
  b=$(python3 "$here/$1.py" "$txt")
  c=$(lua5.4 "$here/$1.lua" "$txt")
  [ "$a" = "$b" ] && [ "$b" = "$c" ] || { echo "$1 : réponses différentes ($a, $b, $c)" >&2; exit 1; }
}

printf '%-12s %8s %8s %8s %7s %7s   %8s %8s %8s %7s %7s\n' "tâche" "ZAV ms" "Python" "Lua" "/Py" "/Lua" \
  "CPU ZAV" "Python" "Lua" "/Py" "/Lua"
for task in dico_loop arithmetic text; do
  same $task
  z=$(median "$zav script $here/$task.zav --dico $qor"); zc=$(cat "$work/cpu")
  p=$(median "python3 $here/$task.py $txt"); pc=$(cat "$work/cpu")
  l=$(median "lua5.4 $here/$task.lua $txt"); lc=$(cat "$work/cpu")
  awk -v n=$task -v z="$z" -v p="$p" -v l="$l" -v zc="$zc" -v pc="$pc" -v lc="$lc" 'BEGIN {
    printf "%-12s %8.0f %8.0f %8.0f %7.2f %7.2f   %8.0f %8.0f %8.0f %7.2f %7.2f\n",
           n, z*1000, p*1000, l*1000, z/p, z/l, zc*1000, pc*1000, lc*1000, zc/pc, zc/lc }'
done

one=$(median "$zav script $here/dico_one_thread.zav --dico $qor"); one_cpu=$(cat "$work/cpu")
two=$(median "$zav script $here/dico_two_threads.zav --dico $qor"); two_cpu=$(cat "$work/cpu")
base=$(median "$zav script $here/empty.zav --dico $qor")
echo
awk -v one="$one" -v two="$two" -v base="$base" -v c1="$one_cpu" -v c2="$two_cpu" 'BEGIN {
  printf "boucle du dictionnaire : un thread %.0f ms, deux threads %.0f ms, chargement seul %.0f ms\n",
         one*1000, two*1000, base*1000
  printf "accélération de bout en bout %.2fx, de la boucle seule (chargement retiré) %.2fx\n",
         one/two, (one-base)/(two-base)
  printf "temps CPU : un thread %.0f ms, deux threads %.0f ms (le partage ajoute %.0f %%)\n",
         c1*1000, c2*1000, (c2-c1)/c1*100 }'

# On a busy machine the wall times above say little: the instructions of each
# thread bound the gain on two free cores (all the work over the largest thread).
if command -v valgrind >/dev/null; then
  read -r -d '' -a t1 < <(thread_instructions dico_one_thread) || true
  read -r -d '' -a t2 < <(thread_instructions dico_two_threads) || true
  awk -v a="${t1[*]}" -v b="${t2[*]}" 'BEGIN {
    n = split(a, x, " "); m = split(b, y, " ")
    for (i = 1; i <= n; i++) s1 += x[i]; for (i = 1; i <= m; i++) s2 += y[i]
    printf "instructions : un thread %.0f M en tout ; deux threads %.0f M en tout, les deux plus gros %.0f M et %.0f M\n",
           s1/1e6, s2/1e6, y[1]/1e6, y[2]/1e6
    printf "accélération au plus sur deux cœurs libres : %.2fx\n", s1 / (s2 - y[2]) }'
fi
