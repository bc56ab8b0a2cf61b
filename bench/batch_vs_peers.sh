#!/usr/bin/env bash
# Whole runs of the program against what would do the same work without it,
# each ratio taken pair by pair (the two commands run in turn, so that a drift
# of the machine's speed touches both sides of a pair alike): the median of
# the pairs must be at most its target; the least and the greatest are shown
# as the spread.
#   timings CSV of 100,000 crystals (8 to 17.9999 MHz, 0 wait states) against
#     a lean writer of the same bytes (at most 1.5) and against awk (0.15);
#   design CSV of the same crystals, the SRAM of examples/ behind a latch, a
#     decoder and a buffer, against awk computing the same checks (0.25);
#   one report, -x 16 -w 0, against a C++ hello-world, linked dynamically,
#     that writes the same bytes (0.8): a sample is RUNS starts of each.
# batch_vs_peers.sh ACBUS PEERS: PEERS the folder of the built peers
# (lean_timings_csv, hello_report, spawn_runs).
set -euo pipefail
acbus=$(realpath "${1:?usage: batch_vs_peers.sh ACBUS PEERS}")
peers=$(realpath "${2:?usage: batch_vs_peers.sh ACBUS PEERS}")
sources=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
examples=$(cd "$sources/../examples" && pwd)
samples=${SAMPLES:-7}
starts=${STARTS:-200}  # starts of a command in one sample of the report
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The crystals one a line for awk, and as ten lists of 10,000 for the
# program and the lean writer (one argument may hold no more than 128 KiB).
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "%.4f\n", 8 + i / 10000 }' >xtals.txt
lists=()
for ((c = 0; c < 10; c++)); do
    lists+=("$(sed -n "$((c * 10000 + 1)),$(((c + 1) * 10000))p" xtals.txt | paste -sd,)")
done
xtal_options=()
for list in "${lists[@]}"; do xtal_options+=(-x "$list"); done
device=(--device "@$examples/sram-70ns.txt" --board latch=10,decoder=8,buffer=5)

timings_csv() { "$acbus" "${xtal_options[@]}" -w 0 --format csv >acbus.csv; }
lean_csv() { "$peers/lean_timings_csv" 0 "${lists[@]}" >lean.csv; }
awk_csv() { awk -v most_wait=0 -f "$sources/peers/timings_csv.awk" xtals.txt >awk.csv; }
# Status 1: some checks fail, as at the fast crystals some do.
design_csv() { "$acbus" "${xtal_options[@]}" -w 0 "${device[@]}" --format csv >design.csv || [ $? = 1 ]; }
awk_design() { awk -f "$sources/peers/design_checks.awk" xtals.txt >awk_design.csv; }
one_report() { "$peers/spawn_runs" "$starts" report.txt "$acbus" -x 16 -w 0 --format report; }
hello() { "$peers/spawn_runs" "$starts" hello.txt "$peers/hello_report"; }

now() { date +%s%N; }
elapsed() {  # command: its time in ns
    local start
    start=$(now)
    "$1"
    echo $(($(now) - start))
}

# The same work on both sides: the same bytes, or the same rows.
timings_csv && lean_csv && awk_csv && design_csv && awk_design
cmp -s acbus.csv lean.csv || { echo "the lean writer's CSV is not the program's"; exit 1; }
rows() { echo $(($(wc -l <"$1") - 1)); }
for pair in "acbus.csv awk.csv 3200000" "design.csv awk_design.csv 1100000"; do
    set -- $pair
    if [ "$(rows "$1")" != "$3" ] || [ "$(rows "$2")" != "$3" ]; then
        echo "expected $3 rows in $1 and $2, got $(rows "$1") and $(rows "$2")"
        exit 1
    fi
done
"$acbus" -x 16 -w 0 --format report >report.txt
"$peers/hello_report" >hello.txt
cmp -s report.txt hello.txt || { echo "the hello-world's bytes are not the report's"; exit 1; }

missed=0
compare() {  # title, target, command A, command B (its time per sample by `measure`)
    local title=$1 target=$2 a=$3 b=$4 measure=$5 ratios=() ta tb s
    local sum_a=0 sum_b=0
    for ((s = 0; s < samples; s++)); do
        ta=$($measure "$a")
        tb=$($measure "$b")
        sum_a=$((sum_a + ta))
        sum_b=$((sum_b + tb))
        ratios+=("$(awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.4f", a / b }')")
    done
    printf '%s\n' "${ratios[@]}" | sort -n | awk -v title="$title" -v target="$target" \
        -v samples="$samples" -v a="$sum_a" -v b="$sum_b" -v unit="$6" -v scale="$7" '
        { r[NR] = $1 }
        END {
            median = r[int((NR + 1) / 2)]
            printf "%s, %d pairs:\n", title, samples
            printf "  means %.3f %s against %.3f %s; ratio median %.3f, spread %.3f to %.3f (target at most %s): %s\n",
                   a / samples / scale, unit, b / samples / scale, unit, median, r[1], r[NR], target,
                   median <= target ? "met" : "MISSED"
            exit median <= target ? 0 : 1
        }' || missed=1
}
once() { elapsed "$1"; }
spawned() { "$1"; }

compare "timings CSV, 100000 crystals, 0 wait states (3200000 rows), acbus against the lean writer" \
    1.5 timings_csv lean_csv once s 1e9
compare "timings CSV, 100000 crystals, 0 wait states (3200000 rows), acbus against awk" \
    0.15 timings_csv awk_csv once s 1e9
compare "design CSV, 100000 crystals, 0 wait states, 11 checks (1100000 rows), acbus against awk" \
    0.25 design_csv awk_design once s 1e9
compare "one report, -x 16 -w 0, $starts starts of acbus against $starts of a C++ hello-world" \
    0.8 one_report hello spawned "ms a start" $((starts * 1000000))
exit $missed
