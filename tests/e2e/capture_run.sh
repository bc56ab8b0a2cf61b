#!/usr/bin/env bash
# The built program at the bench: its own value change dump read back, a
# capture with one edge moved from where the formulas put it, the same bus
# sampled at 100 MHz, the dump through other tools' formats, a real capture
# of another chip, and captures that cannot be read.
source "$(dirname "$0")/lib/common.bash" || exit 1
acbus=$(realpath "$1")
# A real capture kept with the tests (see the text beside it), so that the
# test does not depend on where the source tree stands.
captures=$(cd "$(dirname "$0")" && pwd)/captures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# run ARGS...: the status, standard output and standard error of one run,
# which may not take more than 30 s
run() {
    timeout 30 "$acbus" "$@" >out 2>err </dev/null
    status=$?
}

# The results that do not pass, as "parameter bound margin result".
not_passed() {
    tr -d '\r' <"$1" | awk -F, 'NR > 1 && $8 != "pass" && $8 != "info" { print $1, $2, $7, $8 }'
}

# --- the program's own dump, read back --------------------------------------
# Every limit passes, or is unresolved where the worst edge lies less than
# the 1 ps step from it: the nominal cycle and the worst-case windows sit on
# some limits.
for xtal in 8 12 16 20; do
    for wait in 0 1 3; do
        "$acbus" -x "$xtal" -w "$wait" --format vcd >own.vcd
        run -x "$xtal" -w "$wait" --capture own.vcd --format csv
        expect_eq "$xtal MHz, $wait wait states: status of its own dump" "$status" 0
        expect_eq "$xtal MHz, $wait wait states: nothing on standard error" "$(cat err)" ""
        not_passed out | while read -r parameter bound margin result; do
            awk -v m="$margin" -v r="$result" 'BEGIN { exit !(r == "unresolved" && m < 0.001 && m > -0.001) }' ||
                echo "FAIL: $xtal MHz, $wait wait states: $parameter $bound $result at $margin"
        done | tee -a failures.txt
        [ "$(tr -d '\r' <out | awk -F, 'NR > 1 && $3 == 0' | wc -l)" = 0 ] ||
            fail "$xtal MHz, $wait wait states: a parameter without a cycle"
    done
done
[ -s failures.txt ] && fail "the own dumps read back"
head -n 2 own.vcd >/dev/null
"$acbus" -x 12 -w 0 --format vcd >own12.vcd
# ALE starts low, rises a TOSC (83333.336 ps) later, then every 4 TOSC, and
# is high for a TOSC: each edge at its exact time rounded to the ps.
expect_eq "12 MHz: the edges of ALE in whole ps" \
    "$(awk '/^#/ { t = substr($0, 2) } /^[01]"$/ { printf "%s ", t }' own12.vcd)" \
    "0 83333 166667 416667 500000 750000 833333 1083333 "
expect_eq "12 MHz: the dump starts at 0 and ends after its last change" \
    "$(grep '^#' own12.vcd | sed -n '1p;$p' | tr '\n' ' ')" "#0 #1166667 "
grep -q '^\$timescale 1 ps \$end$' own12.vcd || fail "the dump is in ps"
grep -q '12 MHz, 0 wait states' own12.vcd || fail "the dump's comment names the combination"

# --- planted faults, from a generator that works from the formulas ----------
# At 16 MHz, 0 wait states, TOSC is 62.5 ns: ALE high from 0 to 62.5, WR#
# low from 125 to 187.5, the next ALE at 250; the address from 0, the data
# from 100 until the next address. Two write cycles, 1 ns after the start;
# in the first, WR# rises at 162.5 instead: TWLWH is 37.5 against 42.5 min,
# TWHLH 87.5 against 77.5 max.
python3 "$e2e_lib/planted_capture.py" nominal >nominal.vcd
run -x 16 -w 0 --capture nominal.vcd --format csv
expect_eq "the nominal write cycles pass" "$status" 0
expect_eq "the nominal write cycles: nothing but passes" "$(not_passed out)" ""

python3 "$e2e_lib/planted_capture.py" moved >moved.vcd
run -x 16 -w 0 --capture moved.vcd --format csv
expect_eq "WR# 25 ns early: status" "$status" 1
expect_eq "WR# 25 ns early: the two limits it bounds fail, by the margins worked out" \
    "$(tr -d '\r' <out | grep ',fail,')" \
    "TWLWH,min,2,37.5,62.5,42.5,-5,fail,1
TWHLH,max,2,62.5,87.5,77.5,-10,fail,1"
expect_eq "WR# 25 ns early: nothing else but passes" "$(not_passed out | grep -v ' fail$')" ""
run -x 16 -w 0 --capture moved.vcd
grep -qx 'failed: TWLWH min, TWHLH max' out || fail "the table's summary names the failures: $(cat out)"

# Given to 10 ns, the same edges: 37.5 ns might still be 42.5, and 87.5
# ns no less than 77.5 ns.
run -x 16 -w 0 --capture moved.vcd --sample-ns 10 --format csv
expect_eq "WR# 25 ns early, edges to 10 ns: status" "$status" 1
expect_eq "WR# 25 ns early, edges to 10 ns: TWLWH unresolved, TWHLH still failed" \
    "$(not_passed out)" "TWLWH min -5 unresolved
TWHLH max -10 fail"
run -x 16 -w 0 --capture moved.vcd --format json
python3 -c '
import json, sys
rows = json.load(open("out"))
assert [r["parameter"] for r in rows if r["result"] == "fail"] == ["TWLWH", "TWHLH"], rows
assert set(rows[0]) == {"parameter", "bound", "cycles", "least_ns", "greatest_ns", "limit_ns",
                        "worst_margin_ns", "result", "worst_at_ns"}, rows[0]
assert rows[0]["worst_margin_ns"] is None and rows[0]["result"] == "info", rows[0]
' || fail "the json report: $(cat out)"

# The worst write cycle as measured, over the computed one: the first, whose
# WR# rises at 162.5 ns from its ALE rise, drawn where the axis puts that
# time, inside the picture, with the limits it fails; no read cycle.
run -x 16 -w 0 --capture moved.vcd --format svg
expect_eq "WR# 25 ns early, drawn: status as for the table" "$status" 1
expect_eq "WR# 25 ns early, drawn: nothing on standard error" "$(cat err)" ""
cp out moved.svg
python3 - moved.svg <<'PYTHON' || fail "the worst measured cycle in the picture"
import re, sys
import xml.etree.ElementTree as ElementTree
SVG = "{http://www.w3.org/2000/svg}"
root = ElementTree.parse(sys.argv[1]).getroot()
width, height = (float(v) for v in root.get("viewBox").split()[2:])
scale = float(root.get("data-px-per-ns"))
cycles = {g.get("data-cycle"): g for g in root.iter(SVG + "g") if g.get("data-cycle")}
def measured(kind):
    return next(g for g in cycles[kind].iter(SVG + "g") if g.get("class") == "measured")
def note(kind):
    return "".join(next(t for t in measured(kind).iter(SVG + "text")).itertext())
def edges(kind, signal):
    line = next(g for g in measured(kind).iter(SVG + "g") if g.get("data-signal") == signal)
    return [(p.get("data-ns"), p.get("data-level")) for p in line.iter(SVG + "path")
            if p.get("class") == "measured-edge"]
write = measured("write")
assert write.get("data-at-ns") == "1", write.attrib
assert edges("write", "WR#") == [("125", "0"), ("162.5", "1")], edges("write", "WR#")
assert edges("write", "ALE") == [("0", "1"), ("62.5", "0"), ("250", "1"), ("312.5", "0")]
assert [t for t, _ in edges("write", "AD")] == ["0", "100", "250"], edges("write", "AD")
assert note("write").endswith(": fails TWLWH min, TWHLH max"), note("write")
assert "from 1 ns in the capture" in note("write"), note("write")
assert note("read") == "Measured: no read cycle in the capture", note("read")
zero = next(float(t.get("x")) for t in cycles["write"].iter(SVG + "text")
            if t.get("class") == "tick-label" and t.text == "0")
rise = next(p for p in write.iter(SVG + "path") if p.get("data-ns") == "162.5")
xs = [float(x) for x in re.findall(r"[-0-9.]+", rise.get("d"))[0::2]]
assert all(abs(x - (zero + 162.5 * scale)) <= 0.005 + 1e-9 for x in xs), (xs, zero, scale)
for path in write.iter(SVG + "path"):
    numbers = [float(n) for n in re.findall(r"-?[0-9.]+", path.get("d"))]
    for x, y in zip(numbers[0::2], numbers[1::2]):
        assert 0 <= x <= width and 0 <= y <= height, (path.attrib, x, y, width, height)
PYTHON
run -x 16 -w 0 --capture nominal.vcd --format svg
expect_eq "the nominal cycles, drawn: status" "$status" 0
grep -q 'data-at-ns="1"' out || fail "of equal cycles the earliest is drawn"
grep -q 'data-ns="187.5" data-level="1"' out || fail "the nominal WR# rise drawn"

# A microsecond of idle bus after the first cycle: its ALE rises again long
# after WR#, which TWHLH max does not judge, nor TLHLH count.
python3 "$e2e_lib/planted_capture.py" idle >idle.vcd
run -x 16 -w 0 --capture idle.vcd --format csv
expect_eq "an idle bus between: status" "$status" 0
expect_eq "an idle bus between: TWHLH max and TLHLH of the one cycle after it only" \
    "$(tr -d '\r' <out | grep -E '^(TWHLH,max|TLHLH),' | cut -d, -f1-5)" \
    "TLHLH,,1,250,250
TWHLH,max,1,62.5,62.5"
run -x 16 -w 0 --capture idle.vcd
grep -q '^cycles: 0 read, 2 written, 0 other; 1 before an idle bus' out || fail "$(cat out)"

# Sampled every 10 ns, an edge is known to a sample: a margin under 10 ns is
# unresolved, and every other is not.
python3 "$e2e_lib/planted_capture.py" sampled >sampled.csv
run -x 16 -w 0 --capture sampled.csv --format csv
expect_eq "100 MHz samples: status" "$status" 0
tr -d '\r' <out | awk -F, 'NR > 1 && $7 != "" {
    m = $7 < 0 ? -$7 : $7
    if ((m < 10) != ($8 == "unresolved")) print "FAIL: 100 MHz samples:", $1, $2, $7, $8 }' |
    tee -a sampled_failures.txt
[ -s sampled_failures.txt ] && fail "the margins under one sample are unresolved"
grep -q ',unresolved,' out || fail "100 MHz samples: some margin is under 10 ns"
run -x 16 -w 0 --capture sampled.csv
grep -q 'TLHLL min: a sample shorter than 7.5 ns (sampling faster than 133.3 MHz) resolves it' out ||
    fail "the table says which sample rate resolves a limit: $(cat out)"

# --- the dump through other tools -------------------------------------------
"$acbus" -x 16 -w 0 --format vcd >own.vcd
"$acbus" -x 16 -w 0 --capture own.vcd --format csv | cut -d, -f1-8 >own.result
if command -v sigrok-cli >/dev/null; then
    sigrok-cli -I vcd -i own.vcd -O vcd -o via.vcd
    sigrok-cli -I vcd -i own.vcd -o via.sr
    sigrok-cli -I vcd -i own.vcd -O csv:label=channel -o via.csv
    for converted in via.vcd via.sr via.csv; do
        run -x 16 -w 0 --capture "$converted" --format csv
        expect_eq "$converted: status" "$status" 0
        expect_eq "$converted: the same results as the dump it came from" \
            "$(cut -d, -f1-8 out)" "$(cat own.result)"
    done
else
    echo "SKIP: sigrok-cli is not installed: the dump is not taken through its formats"
fi
if command -v vcd2fst >/dev/null && command -v fst2vcd >/dev/null; then
    vcd2fst own.vcd own.fst >/dev/null && fst2vcd own.fst >back.vcd 2>/dev/null
    run -x 16 -w 0 --capture back.vcd --format csv
    expect_eq "through FST and back: every change kept" "$(cat out)" \
        "$("$acbus" -x 16 -w 0 --capture own.vcd --format csv)"
else
    echo "SKIP: vcd2fst and fst2vcd are not installed: the dump is not taken through FST"
fi

# --- a real capture ---------------------------------------------------------
# Another chip's bus, sampled at 8 MHz, its read strobe PSEN: every ALE high
# time, ALE period and strobe low time the program measures is one the
# samples give, to a sample (125 ns). At 4 MHz its cycles count as back to
# back, so that every ALE period is measured.
if command -v sigrok-cli >/dev/null; then
    run -x 4 -w 0 --capture "$captures/i8039_sample.sr" --channels RD#=PSEN --format csv
    expect_eq "the real capture is read: $(cat err)" "$([ "$status" -le 1 ] && echo read)" read
    sigrok-cli -i "$captures/i8039_sample.sr" -O csv >samples.csv
    python3 - out samples.csv <<'PYTHON' || fail "the real capture's intervals are the samples'"
import sys
report, samples = sys.argv[1:]
names, rows = [], []
for line in open(samples):
    if line.startswith("; Channels"):
        names = [n.strip() for n in line.split(":", 1)[1].split(",")]
    elif line[0].isdigit():
        rows.append(line.strip().split(","))
ale, psen = names.index("ALE"), names.index("PSEN")
def edges(column, rising):
    return [i for i in range(1, len(rows))
            if rows[i][column] != rows[i - 1][column] and (rows[i][column] == "1") == rising]
rises, falls = edges(ale, True), edges(ale, False)
strobe_falls, strobe_rises = edges(psen, False), edges(psen, True)
high = [next(f for f in falls if f > r) - r for r in rises[:-1]]
periods = [b - a for a, b in zip(rises, rises[1:])]
low = [next(r for r in strobe_rises if r > f) - f for f in strobe_falls if f < rises[-1]]
expected = {"TLHLL": high, "TLHLH": periods, "TRLRH": low}
problems = []
for line in open(report):
    fields = line.strip().split(",")
    if fields[0] in expected:
        least, greatest = float(fields[3]), float(fields[4])
        for shown, reference in ((least, min(expected[fields[0]]) * 125),
                                 (greatest, max(expected[fields[0]]) * 125)):
            if abs(shown - reference) > 125:
                problems.append(f"{fields[0]}: {shown} ns, the samples {reference} ns")
print(*problems, sep="\n")
sys.exit(1 if problems else 0)
PYTHON
else
    echo "SKIP: the real capture needs sigrok-cli for its reference"
fi

# --- captures that cannot be read -------------------------------------------
: >empty.vcd
head -c 4096 /dev/urandom | tr '\000-\037' '\001' >noise.bin
printf '\001' | cat - noise.bin >noise.vcd
printf '$timescale 1ns $end\n$var wire 1 ! ALE $end\n$var wire 1 " RD# $end\n$enddefinitions $end\n#0\n0!\n1?\n' >undeclared.vcd
printf 'time,ALE,RD#\n0,0,1\n0.000000001,1\n' >ragged.csv
python3 - <<'PYTHON'
import zipfile
with zipfile.ZipFile("no-metadata.sr", "w") as z:
    z.writestr("version", "2")
    z.writestr("logic-1-1", b"\0\0")
with zipfile.ZipFile("short-chunk.sr", "w") as z:
    z.writestr("version", "2")
    z.writestr("metadata", "[device 1]\nsamplerate=1 MHz\nunitsize=2\nprobe1=ALE\nprobe2=RD#\n")
    z.writestr("logic-1-1", b"\0\0\1")
PYTHON
"$acbus" -x 16 -w 0 --format vcd | sigrok-cli -I vcd -i /dev/stdin -o whole.sr 2>/dev/null ||
    cp no-metadata.sr whole.sr
head -c 200 whole.sr >truncated.sr
for case in "empty.vcd:the file is empty" \
    "noise.vcd:not a known format" \
    "undeclared.vcd:line 7: the identifier \"?\" is not declared by a \$var" \
    "ragged.csv:line 3 has 2 fields, the header 3" \
    "no-metadata.sr:no member metadata" \
    "short-chunk.sr:chunk logic-1-1 ends inside a sample of 2 bytes (truncated)" \
    "truncated.sr:not a zip archive"; do
    file=${case%%:*} message=${case#*:}
    run -x 16 -w 0 --capture "$file"
    expect_eq "$file: status" "$status" 3
    expect_eq "$file: nothing on standard output" "$(cat out)" ""
    grep -qF "acbus: \"$file\": $message" err || fail "$file: the message: $(cat err)"
done
run -x 16 -w 0 --capture noise.vcd --format svg
expect_eq "a capture that cannot be read, to be drawn: status" "$status" 3
expect_eq "a capture that cannot be read, to be drawn: nothing on standard output" "$(cat out)" ""
run -x 16 -w 0 --capture missing.vcd
expect_eq "a capture that is not there: status" "$status" 3
expect_eq "a capture that is not there: the message" "$(cat err)" \
    'acbus: "missing.vcd": No such file or directory'
printf '$var wire 1 ! ALE $end\n' >$'bad\u202ename.vcd'
run -x 16 -w 0 --capture $'bad\u202ename.vcd'
expect_eq "a file's name is quoted as every argument is" "$(head -c 29 err)" \
    'acbus: "bad\u{202E}name.vcd":'
mkdir -p a_directory
run -x 16 -w 0 --capture a_directory
grep -qF "is a directory" err || fail "a directory as a capture: $(cat err)"
run -x 16 -w 0 --capture nominal.vcd --channels ALE=D9
expect_eq "a mapped channel the capture lacks: status" "$status" 3
grep -qF 'no channel named "D9", which --channels gives for ALE' err || fail "$(cat err)"

# --- usage errors -----------------------------------------------------------
for arguments in "-x 16 -w 0,1 --capture nominal.vcd" "-x 16 --capture nominal.vcd" \
    "-x 16 -w 0 --capture nominal.vcd --format html" "-x 16 -w 0 --channels ALE=D3" \
    "-x 16 -w 0.5 --capture nominal.vcd --format svg" \
    "-x 16 -w 0 --capture nominal.vcd --channels BOGUS=D3" \
    "-x 16 -w 0 --capture nominal.vcd --sample-ns 0" "-x 16,20 -w 0 --format vcd" \
    "-x 16 -w 0 --capture nominal.vcd --device tACC=150"; do
    # shellcheck disable=SC2086
    run $arguments
    expect_eq "$arguments: a usage error" "$status" 2
    expect_eq "$arguments: nothing on standard output" "$(cat out)" ""
done

end_tests "the captures read as they should"
