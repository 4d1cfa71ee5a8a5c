#!/usr/bin/env bash
# Ladders, Boggle and puzzles on the default dictionary, in one run: each query
# end to end with the command (hyperfine medians, set against loading the
# dictionary alone with `zav dico info`), then in process (games_bench
# medians), with each Boggle scan set against its floor: one linear pass over
# the dictionary with the quick letter test alone.
# Usage: bench/games_bench.sh [BUILD_DIR] (default: build); RUNS=n sets hyperfine's runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-15}
zav=$build/bin/zav
qor=$build/data/francais.qor

for need in "$zav" "$qor" "$build/bin/games_bench"; do
  [ -e "$need" ] || { echo "absent : $need (ninja -C $build default_dico games_bench)" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine absent" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names=(
  "chargement seul (dico info)"
  "doublets LIVRE TABLE"
  "doublets POMME POIRE"
  "doublets CHAT --plus-loin"
  "escalettre CHAT --plus-loin"
  "escalettre SEL LISERONS"
  "boggle 4x4"
  "boggle 5x5"
  "puzzle 6 pièces"
  "puzzle 8 pièces"
)
queries=(
  "dico info"
  "doublets LIVRE TABLE"
  "doublets POMME POIRE"
  "doublets CHAT --plus-loin"
  "escalettre CHAT --plus-loin"
  "escalettre SEL LISERONS"
  "boggle ETRANSILOEUCPDMA --capacite 100000"
  "boggle SERTAPILONEUCRDMASTEBLION --capacite 100000"
  "puzzle ANTI CONS TITU TION NELLE MENT"
  "puzzle RE LA TI VI TE S ON T"
)

commands=()
for q in "${queries[@]}"; do commands+=("$zav $q --dico $qor"); done
hyperfine -N -w 2 -r "$runs" --export-csv "$work/h.csv" "${commands[@]}" >/dev/null 2>&1
mapfile -t medians < <(tail -n +2 "$work/h.csv" | awk -F, '{ print $(NF-4) }')

slow=0
echo "De bout en bout, chargement compris (médianes de $runs exécutions) :"
printf '  %-30s %10s %12s\n' "requête" "ms" "/chargement"
for i in "${!names[@]}"; do
  awk -v n="${names[$i]}" -v t="${medians[$i]}" -v base="${medians[0]}" \
    'BEGIN { printf "  %-30s %10.1f %11.2fx\n", n, t * 1000, t / base }'
  if awk -v t="${medians[$i]}" 'BEGIN { exit !(t >= 0.5) }'; then slow=1; fi
done
echo "Objectif : chaque requête bien sous une seconde (alerte à 0,5 s)."

echo
echo "Dans le processus, dictionnaire chargé (games_bench, temps CPU, médianes de 5 répétitions, ms) :"
"$build/bin/games_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null | grep '_median' | tr -d '"' |
  awk -F, '{ sub(/_median$/, "", $1); printf "%s %s\n", $1, $4 }' >"$work/inproc"
awk '{ printf "  %-36s %8.2f\n", $1, $2 }' "$work/inproc"

echo
echo "Boggle dans le processus / plancher (un passage linéaire, test rapide des lettres seul) :"
over=0
for size in 4x4 5x5; do
  scan=$(awk -v n="boggle/scan_$size" '$1 == n { print $2 }' "$work/inproc")
  floor=$(awk -v n="boggleFloor/floor_$size" '$1 == n { print $2 }' "$work/inproc")
  awk -v s="$size" -v a="$scan" -v b="$floor" 'BEGIN { printf "  %-6s %8.2f ms / %6.2f ms = %5.2f\n", s, a, b, a / b }'
  if [ "$size" = 5x5 ] && awk -v a="$scan" -v b="$floor" 'BEGIN { exit !(a > 3 * b) }'; then over=1; fi
done
echo "Objectif : le 5x5 à moins de 3x le plancher."
exit $((slow | over))
