#!/usr/bin/env bash
# Single-word searches against their peers on the default dictionary, in one
# run: sub-anagrams (zav inclus / an -w), masks (zav masque / grep -E), both end
# to end with hyperfine, then the walk alone in process (walk_bench) with the
# mask walks set against grep -E. Checks first that each pair finds the same words.
# Usage: bench/search_bench.sh [BUILD_DIR] (default: build); RUNS=n sets hyperfine's runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-15}
zav=$build/bin/zav
qor=$build/data/francais.qor
txt=$build/data/francais.txt
an=$(command -v an || echo /usr/games/an)

for need in "$zav" "$qor" "$txt" "$an" "$build/bin/walk_bench"; do
  [ -e "$need" ] || { echo "absent : $need (ninja -C $build, paquets an et hyperfine)" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine absent" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The default list holds capitals A-Z only: without its CR it is the peers' list.
list=$work/francais.txt
tr -d '\r' <"$txt" >"$list"

letters=(AEINRST ARBRES ECRITURES QUOI)
masks=('?A?S?N' '*TION' 'RE*S' '*E*E*E*' 'A+E+Z')
regexes=('^.A.S.N$' '^.*TION$' '^RE.*S$' '^.*E.*E.*E.*$' '^A.+E.+Z$')
walks=('masque/?A?S?N' 'masque/*TION' 'masque/RE*S' 'masque/*E*E*E*' '')

failed=0
# Same words, whatever the order.
agree() {
  local what=$1 ours=$2 peer=$3
  if cmp -s <(sort -u "$ours") <(sort -u "$peer"); then
    printf '  %-28s mêmes mots (%d)\n' "$what" "$(sort -u "$ours" | wc -l)"
  else
    printf '  %-28s DIFFÉRENCE\n' "$what"
    diff <(sort -u "$ours") <(sort -u "$peer") | head -5
    failed=1
  fi
}

echo "Accord des ensembles de mots :"
for l in "${letters[@]}"; do
  "$zav" inclus "$l" --tout --dico "$qor" >"$work/ours"
  "$an" -w -d "$list" "$l" >"$work/peer"
  agree "inclus $l / an -w" "$work/ours" "$work/peer"
done
for i in "${!masks[@]}"; do
  "$zav" masque "${masks[$i]}" --tout --dico "$qor" >"$work/ours"
  grep -E "${regexes[$i]}" "$list" >"$work/peer" || true
  agree "masque ${masks[$i]} / grep -E" "$work/ours" "$work/peer"
done

# Median seconds of each command, in order, from hyperfine's CSV.
medians() {
  hyperfine -N -w 2 -r "$runs" --export-csv "$work/h.csv" "$@" >/dev/null 2>&1
  tail -n +2 "$work/h.csv" | awk -F, '{ print $(NF-4) }'
}

row() { awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { printf "  %-30s %10.2f %10.2f %8.2f\n", n, a * 1000, b * 1000, a / b }'; }

echo
echo "De bout en bout, chargement compris (médianes de $runs exécutions, ms) :"
printf '  %-30s %10s %10s %8s\n' "requête" "zav" "pair" "zav/pair"
for l in "${letters[@]}"; do
  mapfile -t m < <(medians "$zav inclus $l --tout --dico $qor" "$an -w -d $list $l")
  row "inclus $l (an -w)" "${m[0]}" "${m[1]}"
done
grep_medians=()
for i in "${!masks[@]}"; do
  mapfile -t m < <(medians "$zav masque '${masks[$i]}' --tout --dico $qor" "grep -E '${regexes[$i]}' $list")
  row "masque ${masks[$i]} (grep -E)" "${m[0]}" "${m[1]}"
  grep_medians+=("${m[1]}")
done

echo
echo "Parcours seul, dans le processus (walk_bench, médianes, ms ; temps CPU, moins sensible aux"
echo "autres processus de la machine que le temps écoulé, qui suit) :"
"$build/bin/walk_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null | grep '_median' | tr -d '"' |
  awk -F, '{ sub(/_median$/, "", $1); printf "%s %s %s\n", $1, $4, $3 }' >"$work/walks"
awk '{ printf "  %-34s %8.2f %8.2f\n", $1, $2, $3 }' "$work/walks"

echo
echo "Parcours d'un masque dans le processus / grep -E de bout en bout :"
for i in "${!masks[@]}"; do
  [ -n "${walks[$i]}" ] || continue
  w=$(awk -v n="walk/${walks[$i]}" '$1 == n { print $2 }' "$work/walks")
  awk -v n="${masks[$i]}" -v a="$w" -v b="${grep_medians[$i]}" \
    'BEGIN { printf "  %-30s %8.2f ms / %6.2f ms = %5.2f\n", n, a, b * 1000, a / (b * 1000) }'
done
exit "$failed"
