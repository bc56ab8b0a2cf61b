#!/usr/bin/env bash
# Checking a large capture against reading the same file with `wc -l`: a VCD
# of the program's own read, write and read cycle at 16 MHz, 0 wait states,
# repeated end to end to about 256 MB, in the page cache before either runs.
# Each sample times one run of each, alternating, and gives a ratio; the
# capture must be checked at 50 MB/s or more (median), and the ratio shows
# how far it is from the plain reading of its lines.
set -euo pipefail
acbus=$(realpath "${1:?usage: capture_vs_wc.sh ACBUS}")
samples=${SAMPLES:-5}
megabytes=${MEGABYTES:-256}
target=50
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$acbus" -x 16 -w 0 --format vcd >"$work/own.vcd"
# The dump's changes again and again, each copy from the last one's end.
python3 - "$work/own.vcd" "$work/big.vcd" "$megabytes" <<'PYTHON'
import sys
source, target, megabytes = sys.argv[1], sys.argv[2], int(sys.argv[3])
text = open(source).read()
head, body = text.split("$end\n#0\n", 1)
head += "$end\n"
lines = body.splitlines()
changes, time = [], 0
for line in lines:
    if line.startswith("#"):
        time = int(line[1:])
    elif line and not line.startswith("$"):
        changes.append((time, line))
period = time  # the dump's last time, after its last change
with open(target, "w") as out:
    out.write(head)
    copy = 0
    while out.tell() < megabytes << 20:
        block = []
        last = None
        for t, change in changes:
            at = t + copy * period
            if at != last:
                block.append(f"#{at}")
                last = at
            block.append(change)
        out.write("\n".join(block) + "\n")
        copy += 1
PYTHON
bytes=$(stat -c %s "$work/big.vcd")
cat "$work/big.vcd" >/dev/null  # into the page cache

now() { date +%s%N; }
timed() {
    local start
    start=$(now)
    "$@" >"$work/out"
    echo $(($(now) - start))
}

"$acbus" -x 16 -w 0 --capture "$work/big.vcd" --format csv >"$work/check.csv"
grep -q '^TLHLL,min,' "$work/check.csv"
rates=()
ratios=()
for ((s = 0; s < samples; s++)); do
    capture=$(timed "$acbus" -x 16 -w 0 --capture "$work/big.vcd" --format csv)
    lines=$(timed wc -l "$work/big.vcd")
    rates+=("$(awk -v b="$bytes" -v t="$capture" 'BEGIN { printf "%.1f", b / 1048576 / (t / 1e9) }')")
    ratios+=("$(awk -v a="$capture" -v b="$lines" 'BEGIN { printf "%.2f", a / b }')")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
rate=$(median "${rates[@]}")
ratio=$(median "${ratios[@]}")
awk -v rate="$rate" -v ratio="$ratio" -v target="$target" -v mb="$((bytes >> 20))" \
    -v samples="$samples" 'BEGIN {
    printf "--capture of a %d MB VCD against wc -l of it, %d samples:\n", mb, samples
    printf "  checked at %.1f MB/s (median; target at least %d MB/s): %s\n", rate, target,
           (rate >= target ? "met" : "MISSED")
    printf "  time of --capture / time of wc -l: %.2f (median)\n", ratio
    exit rate >= target ? 0 : 1
}'
