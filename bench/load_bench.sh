#!/usr/bin/env bash
# Loading the default dictionary with the command (`zav dico info`), from the
# text list and from its .qor form, against `LC_ALL=C sort -c` on the same
# text, in one run: median times, ratios to sort -c and peak memory.
# Usage: bench/load_bench.sh [BUILD_DIR]   (default: build; RUNS=n to change the 20 runs)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
zav=$build/bin/zav
txt=$build/data/francais.txt
qor=$build/data/francais.qor
runs=${RUNS:-20}
for f in "$zav" "$txt" "$qor"; do
    [[ -e $f ]] || { echo "load_bench : $f absent (ninja -C $build default_dico)" >&2; exit 1; }
done
export LC_ALL=C
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

names=("sort -c (texte)" "zav, texte" "zav, qor")
commands=("sort -c '$txt'" "'$zav' dico info --dico '$txt'" "'$zav' dico info --dico '$qor'")

# Per command, one line: median wall time and mean CPU time (user + system),
# in seconds. CPU time suffers less than wall time from a busy machine.
medians_hyperfine() {
    hyperfine -N --style none --warmup 3 --runs "$runs" --export-csv "$tmp/times.csv" "${commands[@]}" >/dev/null 2>&1
    awk -F, 'NR > 1 { print $4, $5 + $6 }' "$tmp/times.csv"
}

medians_loop() {
    for c in "${commands[@]}"; do
        for ((i = 0; i < runs; i++)); do
            start=$(date +%s%N)
            eval "$c" >/dev/null
            echo $(( $(date +%s%N) - start ))
        done | sort -n | awk '{ t[NR] = $1 } END { printf "%.6f ?\n", t[int((NR + 1) / 2)] / 1e9 }'
    done
}

# Peak resident memory in kB, or "?" without GNU time.
peak_kb() {
    if [[ -x /usr/bin/time ]]; then
        eval "/usr/bin/time -f %M -o '$tmp/peak' $1" >/dev/null && cat "$tmp/peak"
    else
        echo "?"
    fi
}

if command -v hyperfine >/dev/null; then
    tool=hyperfine
    mapfile -t medians < <(medians_hyperfine)
else
    tool="boucle de $runs mesures"
    mapfile -t medians < <(medians_loop)
fi

echo "Chargement du dictionnaire par défaut ($(wc -l < "$txt") mots, $(($(stat -c %s "$txt") / 1024)) Ko de texte), $tool :"
printf '%-16s %13s %9s %12s %9s %13s\n' "" "médiane" "rapport" "CPU" "rapport" "pic mémoire"
read -r base_wall base_cpu <<< "${medians[0]}"
for i in 0 1 2; do
    read -r wall cpu <<< "${medians[$i]}"
    kb=$(peak_kb "${commands[$i]}")
    awk -v n="${names[$i]}" -v t="$wall" -v bt="$base_wall" -v c="$cpu" -v bc="$base_cpu" -v kb="$kb" 'BEGIN {
        cpu = (c == "?") ? "?" : sprintf("%.1f ms", c * 1000)
        cr = (c == "?") ? "?" : sprintf("%.2fx", c / bc)
        mem = (kb == "?") ? "?" : sprintf("%.1f Mo", kb / 1024)
        printf "%-16s %9.1f ms %8.2fx %12s %9s %12s\n", n, t * 1000, t / bt, cpu, cr, mem }'
done
echo "Objectif : chargement au plus 4x sort -c, pic mémoire sous 60 Mo."
