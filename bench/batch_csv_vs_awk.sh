#!/usr/bin/env bash
# Batch CSV against what a designer might write instead: 10,000 crystal values
# × 4 wait states (1.28 million rows), by the program and by an awk program
# (peers/timings_csv.awk) that computes the 32 formulas in double precision
# and prints them with printf "%.1f" and "%.9g" (for the one decimal and the
# exact value). Both write the same columns to a file; the best of several
# alternating runs counts. The program must take at most half of awk's time.
set -euo pipefail
acbus=$(realpath "${1:?usage: batch_csv_vs_awk.sh ACBUS}")
runs=${RUNS:-5}
target=0.5
sources=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 8.000 to 17.999 MHz in steps of 1 kHz, one a line for awk.
awk 'BEGIN { for (i = 0; i < 10000; i++) printf "%.3f\n", 8 + i / 1000 }' >xtals.txt
xtals=$(paste -sd, xtals.txt)

now() { date +%s%N; }
best_acbus=
best_awk=
for ((i = 0; i < runs; i++)); do
    start=$(now)
    "$acbus" --xtal "$xtals" --wait 0-3 --format csv >acbus.csv
    elapsed=$(($(now) - start))
    if [ -z "$best_acbus" ] || ((elapsed < best_acbus)); then best_acbus=$elapsed; fi

    start=$(now)
    awk -v most_wait=3 -f "$sources/peers/timings_csv.awk" xtals.txt >awk.csv
    elapsed=$(($(now) - start))
    if [ -z "$best_awk" ] || ((elapsed < best_awk)); then best_awk=$elapsed; fi
done

rows_acbus=$(($(wc -l <acbus.csv) - 1))
rows_awk=$(($(wc -l <awk.csv) - 1))
if [ "$rows_acbus" != 1280000 ] || [ "$rows_awk" != 1280000 ]; then
    echo "batch CSV: expected 1280000 rows, got $rows_acbus (acbus) and $rows_awk (awk)"
    exit 1
fi

awk -v a="$best_acbus" -v b="$best_awk" -v target="$target" -v runs="$runs" 'BEGIN {
    ratio = a / b
    printf "batch CSV, 10000 crystals x 4 wait states (1280000 rows), best of %d runs:\n", runs
    printf "  acbus %.3f s, awk in double precision %.3f s, ratio %.3f (target at most %.1f): %s\n",
           a / 1e9, b / 1e9, ratio, target, ratio <= target ? "met" : "MISSED"
    exit ratio <= target ? 0 : 1
}'
