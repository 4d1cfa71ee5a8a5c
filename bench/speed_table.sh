#!/usr/bin/env bash
# The speed table of the command against its peers, every row in one run on the
# default dictionary: the load against `sort -c`, masks against `grep -E`, the
# two slow mask walks in process, the longest anagram lists against `wordplay`
# (time, then memory per stored solution), and a limited anagram search against
# `an` and `wordplay`. Each row first checks that zav lists what its peer lists.
# Timings are taken in interleaved rounds (zav, peer, zav, peer, ...) so that a
# busy machine weighs on both alike; the table shows medians and ratios. zav
# keeps its dictionary images in a cache folder of its own for the run; the
# load is also timed without images (a cache folder that cannot be made).
# Usage: bench/speed_table.sh [BUILD_DIR] (default: build)
#   RUNS=n  rounds (5 by default); a round runs each short command 3 times and
#           each long anagram list once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${RUNS:-5}
zav=$build/bin/zav
qor=$build/data/francais.qor
txt=$build/data/francais.txt
walk_bench=$build/bin/walk_bench
an=$(command -v an || echo /usr/games/an)
wordplay=$(command -v wordplay || echo /usr/games/wordplay)

for need in "$zav" "$qor" "$txt" "$walk_bench" "$an" "$wordplay" /usr/bin/time; do
  [ -e "$need" ] || { echo "absent : $need (ninja -C $build default_dico walk_bench ; paquets an wordplay time)" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine absent" >&2; exit 1; }
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache
plain="env XDG_CACHE_HOME=/dev/null/zav"
# The default list holds capitals A-Z only: without its CR it is the peers' list.
list=$work/francais.txt
tr -d '\r' <"$txt" >"$list"
words=$(wc -l <"$list")

failed=0
# ---- list checks ---------------------------------------------------------------

# Each solution's words sorted, then the solutions sorted: the peers print the
# words of a solution and the solutions in other orders.
normalize() { perl -lane 'print join " ", sort @F' | sort; }

# check NAME: compares $work/ours and $work/peer (already normalized) and keeps
# the verdict for the table.
check() {
  local n
  n=$(wc -l <"$work/ours")
  if cmp -s "$work/ours" "$work/peer"; then
    echo "= ($n)" >"$work/check.$1"
  else
    echo "DIFFÉRENCE ($n / $(wc -l <"$work/peer"))" >"$work/check.$1"
    diff "$work/ours" "$work/peer" | head -5 >&2 || true
    failed=1
  fi
}

check_load() {
  local n
  n=$("$zav" dico info --dico "$2" | awk -F' : ' '/^Nombre de mots/ { print $2 }')
  if [ "$n" = "$words" ]; then echo "= ($n)" >"$work/check.$1"; else
    echo "DIFFÉRENCE ($n / $words)" >"$work/check.$1"
    failed=1
  fi
}

check_grep() {  # NAME, zav arguments, grep arguments
  local name=$1 z=$2 g=$3
  eval "$zav $z --tout --dico $qor" | sort >"$work/ours"
  eval "grep $g $list" | sort >"$work/peer" || true
  check "$name"
}

check_anagram() {  # NAME, zav arguments, peer command
  eval "$zav anagramme $2 --dico $qor" | normalize >"$work/ours"
  eval "$3" | normalize >"$work/peer"
  check "$1"
}

# ---- timing --------------------------------------------------------------------

# race ID K COMMAND...: one round of hyperfine, K runs of each command in turn;
# appends every run's wall time to ID.<i>.wall and the round's mean CPU time
# (user + system) to ID.<i>.cpu, in seconds.
race() {
  local id=$1 k=$2
  shift 2
  hyperfine -N -w 1 -r "$k" --export-json "$work/round.json" "$@" >/dev/null 2>&1
  perl -MJSON::PP -e '
    my ($file, $prefix) = @ARGV;
    local $/; open my $f, "<", $file or die; my $r = decode_json(<$f>)->{results};
    for my $i (0 .. $#$r) {
      open my $w, ">>", "$prefix.$i.wall" or die; print $w "$_\n" for @{$r->[$i]{times}};
      open my $c, ">>", "$prefix.$i.cpu" or die; print $c $r->[$i]{user} + $r->[$i]{system}, "\n";
    }' "$work/round.json" "$work/$id"
}

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Peak resident memory in kB.
peak_kb() { eval "/usr/bin/time -f %M -o '$work/peak' $1" >/dev/null 2>&1; cat "$work/peak"; }

# ---- the rows ------------------------------------------------------------------

masks=('*TION' '?A?S?N' 'RE*S')
regexes=('^.*TION$' '^.A.S.N$' '^RE.*S$')
big=(EXTRAORDINAIRE ANTICONSTITUTION)
wp_all="-s -a -v -i"

echo "Contrôle des listes (zav contre son pair) ..." >&2
check_load load_qor "$qor"
check_load load_txt "$txt"
for i in "${!masks[@]}"; do check_grep "mask$i" "masque '${masks[$i]}'" "-E '${regexes[$i]}'"; done
check_grep walk0 "masque '*E*E*E*' --min 1" "-E '^.*E.*E.*E.*$'"
check_grep walk1 "filtre saufmasque '*E*' --min 1" "-v -E '^.*E.*$'"
for i in 0 1; do
  check_anagram "big$i" "${big[$i]} --tout --min 1" "$wordplay ${big[$i]} -f $list $wp_all"
  solutions[$i]=$(wc -l <"$work/ours")
  cp "$work/peer" "$work/big$i.peer"
  check_anagram "cap$i" "${big[$i]} --min 1 --capacite $((solutions[$i] + 1000))" "cat $work/big$i.peer"
done
check_anagram limited_an "ANTICONSTITUTION --tout --mots-max 4 --min 3" "$an -d $list -l 4 -m 3 ANTICONSTITUTION"
check_anagram limited_wp "ANTICONSTITUTION --tout --mots-max 4 --min 3" \
  "$wordplay ANTICONSTITUTION -f $list $wp_all -d4 -n3"

echo "Mesures ($rounds tours entrelacés) ..." >&2
for r in $(seq "$rounds"); do
  race load 3 "sort -c $txt" "$zav dico info --dico $qor" "$zav dico info --dico $txt" \
    "$plain $zav dico info --dico $qor" "$plain $zav dico info --dico $txt"
  for i in "${!masks[@]}"; do
    race "mask$i" 3 "$zav masque '${masks[$i]}' --tout --dico $qor" "grep -E '${regexes[$i]}' $list"
  done
  race walkpeer 3 "grep -E '^.*E.*E.*E.*$' $list" "grep -v -E '^.*E.*$' $list"
  for i in 0 1; do
    race "big$i" 1 "$zav anagramme ${big[$i]} --tout --min 1 --dico $qor" "$wordplay ${big[$i]} -f $list $wp_all"
  done
  race limited 3 "$zav anagramme ANTICONSTITUTION --tout --mots-max 4 --min 3 --dico $qor" \
    "$an -d $list -l 4 -m 3 ANTICONSTITUTION" "$wordplay ANTICONSTITUTION -f $list $wp_all -d4 -n3"
done

# The walks alone, in process: CPU time of one Explore over the whole dictionary.
"$walk_bench" --benchmark_filter='walk/(masque/\*E\*E\*E\*|saufmasque/\*E\*)$' --benchmark_repetitions="$((rounds < 2 ? 2 : rounds))" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null | grep '_median' | tr -d '"' |
  awk -F, '{ print $4 }' >"$work/walks"

load_peak=$(peak_kb "$zav dico info --dico $qor")
load_txt_peak=$(peak_kb "$zav dico info --dico $txt")
load_plain_peak=$(peak_kb "$plain $zav dico info --dico $qor")
for i in 0 1; do
  cap_peak[$i]=$(peak_kb "$zav anagramme ${big[$i]} --min 1 --capacite $((solutions[$i] + 1000)) --dico $qor")
done

# ---- the table -----------------------------------------------------------------

ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }
# row WORK ZAV_SECONDS PEER_SECONDS AIM CHECK: ratio and whether it meets the aim (AIM: max ratio).
row() {
  awk -v n="$1" -v z="$2" -v p="$3" -v aim="$4" -v c="$5" -v strict="${6:-0}" 'BEGIN {
    r = z / p; ok = strict ? r < aim : r <= aim
    printf "%-54s %9.1f %9.1f %7.2f %8s%-4s %-5s %s\n", n, z * 1000, p * 1000, r, (strict ? "< " : "<= "), aim,
      ok ? "oui" : "NON", c }'
}
w() { median "$work/$1.wall"; }
c() { median "$work/$1.cpu"; }
chk() { cat "$work/check.$1"; }

echo
echo "Tableau des vitesses : dictionnaire par défaut ($words mots), médianes de $rounds tours entrelacés, ms"
printf '%-54s %9s %9s %7s %12s %-5s %s\n' "travail" "zav" "pair" "rapport" "objectif" "tenu" "listes"
row "chargement .qor / sort -c (mur)" "$(w load.1)" "$(w load.0)" 4 "$(chk load_qor)"
row "chargement .qor / sort -c (CPU)" "$(c load.1)" "$(c load.0)" 4 ""
row "chargement texte / sort -c (mur)" "$(w load.2)" "$(w load.0)" 4 "$(chk load_txt)"
row "chargement texte / sort -c (CPU)" "$(c load.2)" "$(c load.0)" 4 ""
row "  sans image, .qor / sort -c (mur)" "$(w load.3)" "$(w load.0)" 4 ""
row "  sans image, .qor / sort -c (CPU)" "$(c load.3)" "$(c load.0)" 4 ""
row "  sans image, texte / sort -c (mur)" "$(w load.4)" "$(w load.0)" 4 ""
row "  sans image, texte / sort -c (CPU)" "$(c load.4)" "$(c load.0)" 4 ""
awk -v a="$load_peak" -v b="$load_txt_peak" -v p="$load_plain_peak" 'BEGIN { m = a > b ? a : b; m = m > p ? m : p
  printf "%-54s %9.1f %9s %7s %12s %-5s\n", "pic mémoire du chargement (Mo)", m / 1024, "", "", "<= 60 Mo", m <= 60 * 1024 ? "oui" : "NON" }'
for i in "${!masks[@]}"; do
  row "masque '${masks[$i]}' / grep -E" "$(w "mask$i.0")" "$(w "mask$i.1")" 10 "$(chk "mask$i")"
done
walk_names=("parcours '*E*E*E*' / grep -E" "parcours saufmasque '*E*' / grep -v -E")
for i in 0 1; do
  t=$(sed -n "$((i + 1))p" "$work/walks")
  row "${walk_names[$i]}" "$(awk -v t="$t" 'BEGIN { print t / 1000 }')" "$(w "walkpeer.$i")" 2 "$(chk "walk$i")"
  row "${walk_names[$i]%% /*} / 10 ms" "$(awk -v t="$t" 'BEGIN { print t / 1000 }')" 0.010 1 ""
done
for i in 0 1; do
  row "anagramme ${big[$i]} --tout / wordplay" "$(w "big$i.0")" "$(w "big$i.1")" 0.7 "$(chk "big$i")"
  row "  même chose, CPU" "$(c "big$i.0")" "$(c "big$i.1")" 0.7 ""
done
for i in 0 1; do
  awk -v n="${big[$i]} --capacite > ${solutions[$i]}" -v p="${cap_peak[$i]}" -v b="$load_peak" -v s="${solutions[$i]}" \
    -v c="$(chk "cap$i")" 'BEGIN { per = (p - b) * 1024 / s
    printf "%-54s %9.1f %9s %7s %12s %-5s %s\n", n " (octets/solution)", per, "", "", "<= 64", per <= 64 ? "oui" : "NON", c }'
done
row "anagramme ANTICONSTITUTION 4 mots >= 3 / an" "$(w limited.0)" "$(w limited.1)" 1 "$(chk limited_an)" 1
row "anagramme ANTICONSTITUTION 4 mots >= 3 / wordplay" "$(w limited.0)" "$(w limited.2)" 1 "$(chk limited_wp)" 1
echo "(octets/solution : pic mémoire de la recherche moins celui du chargement seul, par solution gardée)"
exit "$failed"
