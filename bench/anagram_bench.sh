#!/usr/bin/env bash
# Multi-word anagrams against `an` and `wordplay` on the default dictionary's
# word list, in one run: first a check that the three find the same solutions
# (each solution's words sorted), then end-to-end timings, dictionary load
# included, taken in interleaved rounds (zav, an, wordplay, zav, ...) so that
# the load of a shared machine weighs on all three alike: median wall time and
# median CPU time (user + system) of each, and the ratios zav / peer. Last, one
# no-limit set of about a million solutions listed in full, timing only.
# Usage: bench/anagram_bench.sh [BUILD_DIR] (default: build); RUNS=n rounds (15).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-15}
zav=$build/bin/zav
txt=$build/data/francais.txt
an=$(command -v an || echo /usr/games/an)
wordplay=$(command -v wordplay || echo /usr/games/wordplay)

for need in "$zav" "$txt" "$an" "$wordplay"; do
  [ -e "$need" ] || { echo "absent : $need (ninja -C $build, paquets an et wordplay)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The default list holds capitals A-Z only: without its CR it is the peers'
# list, and all three read that same file.
list=$work/francais.txt
tr -d '\r' <"$txt" >"$list"

# Letter set, most words (0: no limit), shortest word (0: no limit).
sets=(
  "CHOCOLAT 0 0"
  "ORDINATEUR 0 0"
  "DICTIONNAIRE 3 0"
  "PARLEMENTAIRE 3 2"
  "INTERNATIONALE 3 3"
  "ANTICONSTITUTION 4 3"
)
big="EXTRAORDINAIRE"

# The three command lines of one set, one per line.
commands() {
  local letters=$1 words=$2 shortest=$3 z=() a=() w=()
  if [ "$words" != 0 ]; then z+=(--mots-max "$words"); a+=(-l "$words"); w+=("-d$words"); fi
  if [ "$shortest" != 0 ]; then z+=(--min "$shortest"); a+=(-m "$shortest"); w+=("-n$shortest"); fi
  echo "$zav anagramme $letters --dico $list --tout ${z[*]}"
  echo "$an -d $list ${a[*]} $letters"
  # -a: a word may repeat; -v: words without vowels too; -i: the set itself too.
  echo "$wordplay $letters -f $list -s -a -v -i ${w[*]}"
}

# Each solution's words sorted, then the solutions sorted.
normalize() { perl -lane 'print join " ", sort @F' | LC_ALL=C sort; }

failed=0
echo "Accord des solutions (mots de chaque solution triés) :"
for s in "${sets[@]}"; do
  mapfile -t cmd < <(commands $s)
  for i in 0 1 2; do ${cmd[$i]} 2>/dev/null | normalize >"$work/out$i"; done
  n=$(wc -l <"$work/out0")
  if cmp -s "$work/out0" "$work/out1" && cmp -s "$work/out0" "$work/out2"; then
    printf '  %-36s mêmes solutions (%d)\n' "$s" "$n"
  else
    printf '  %-36s DIFFÉRENCE (zav %d, an %d, wordplay %d)\n' "$s" "$n" "$(wc -l <"$work/out1")" "$(wc -l <"$work/out2")"
    failed=1
  fi
done

# One timed run: appends "wall cpu" in seconds to the file (bash's own timer,
# to the millisecond; CPU is the child's user + system time).
timed() {
  local file=$1
  shift
  local TIMEFORMAT='%3R %3U %3S'
  { time "$@" >/dev/null 2>/dev/null; } 2>"$work/t"
  awk '{ printf "%.4f %.4f\n", $1, $2 + $3 }' "$work/t" >>"$file"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo
echo "De bout en bout, chargement compris ($runs tours entrelacés, médianes en ms) :"
printf '  %-36s %21s %21s %21s %17s\n' "" "mur zav / an / wp" "CPU zav / an / wp" "mur zav/an zav/wp" "CPU zav/an zav/wp"
k=0
for s in "${sets[@]}"; do
  mapfile -t cmd < <(commands $s)
  for r in $(seq "$runs"); do
    for i in 0 1 2; do timed "$work/time$k.$i" ${cmd[$i]}; done
  done
  for i in 0 1 2; do
    wall[$i]=$(cut -d' ' -f1 "$work/time$k.$i" | median)
    cpu[$i]=$(cut -d' ' -f2 "$work/time$k.$i" | median)
  done
  awk -v n="$s" -v w0="${wall[0]}" -v w1="${wall[1]}" -v w2="${wall[2]}" -v c0="${cpu[0]}" -v c1="${cpu[1]}" \
    -v c2="${cpu[2]}" 'BEGIN {
      printf "  %-36s %6.0f %6.0f %6.0f   %6.0f %6.0f %6.0f    %6.2f %6.2f   %6.2f %6.2f\n", n,
        w0 * 1000, w1 * 1000, w2 * 1000, c0 * 1000, c1 * 1000, c2 * 1000,
        w0 / w1, w0 / w2, (c1 > 0 ? c0 / c1 : 0), (c2 > 0 ? c0 / c2 : 0) }'
  awk -v w0="${wall[0]}" -v w1="${wall[1]}" -v w2="${wall[2]}" 'BEGIN { exit !(w0 < w1 && w0 < w2) }' ||
    echo "    zav n'est pas le plus rapide sur ce jeu"
  k=$((k + 1))
done

echo
echo "Sans limite, liste complète ($big, --tout ; une mesure, secondes) :"
mapfile -t cmd < <(commands "$big" 0 0)
"$zav" anagramme "$big" --dico "$list" --tout | wc -l | awk '{ printf "  solutions : %d\n", $1 }'
for i in 0 1 2; do
  rm -f "$work/big"
  timed "$work/big" ${cmd[$i]}
  read -r w c <"$work/big"
  printf '  %-10s mur %6.2f  CPU %6.2f\n' "$(basename "${cmd[$i]%% *}")" "$w" "$c"
done
exit "$failed"
