#!/usr/bin/env bash
# A whole run that draws the timing diagram against a whole run that writes
# the report, for the same combination (16 MHz, 0 wait states): each sample
# is a batch of back-to-back runs of one command, the two commands' batches
# alternate, and each pair gives a ratio, so a drift of the machine's speed
# touches both sides of a pair alike. The median ratio must be at most 1.5;
# the least and the greatest are shown as the spread.
set -euo pipefail
acbus=$(realpath "${1:?usage: svg_vs_report.sh ACBUS}")
samples=${SAMPLES:-11}
runs=${RUNS:-40}  # runs in one sample
target=1.5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
batch() {  # format: the time of $runs runs, in ns
    local start i
    start=$(now)
    for ((i = 0; i < runs; i++)); do "$acbus" -x 16 -w 0 --format "$1" >"$work/out"; done
    echo $(($(now) - start))
}

# The SVG is one document that parses; the report is its 37 lines.
"$acbus" -x 16 -w 0 --format svg >"$work/diagram.svg"
python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' "$work/diagram.svg"
[ "$("$acbus" -x 16 -w 0 --format report | wc -l)" = 37 ]

batch svg >/dev/null  # warm-up
ratios=()
svg_total=0
report_total=0
for ((s = 0; s < samples; s++)); do
    svg=$(batch svg)
    report=$(batch report)
    svg_total=$((svg_total + svg))
    report_total=$((report_total + report))
    ratios+=("$(awk -v a="$svg" -v b="$report" 'BEGIN { printf "%.4f", a / b }')")
done
printf '%s\n' "${ratios[@]}" | sort -n | awk -v target="$target" -v samples="$samples" \
    -v runs="$runs" -v svg="$svg_total" -v report="$report_total" '
    { r[NR] = $1 }
    END {
        median = r[int((NR + 1) / 2)]
        printf "svg against report, 16 MHz, 0 wait states, %d pairs of %d whole runs each:\n", samples, runs
        printf "  one run: svg %.2f ms, report %.2f ms (means)\n", svg / 1e6 / samples / runs, report / 1e6 / samples / runs
        printf "  ratio svg/report: median %.3f, spread %.3f to %.3f (target at most %.1f): %s\n",
               median, r[1], r[NR], target, median <= target ? "met" : "MISSED"
        exit median <= target ? 0 : 1
    }'
