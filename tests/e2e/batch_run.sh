#!/usr/bin/env bash
# The built program with arguments: help, version and usage errors, and the
# timing table without the dialogue, checked against what the dialogue itself
# shows and writes for the same entries.
source "$(dirname "$0")/lib/common.bash" || exit 1
acbus=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# run NAME ARGS...: the exit status, standard output and standard error of one run
run() {
    "$acbus" "$@" >out 2>err </dev/null
    status=$?
}

# --- help, version, usage errors -------------------------------------------
run --help
expect_eq "status of --help" "$status" 0
expect_eq "--help starts with the usage" "$(head -n 1 out)" "Usage: acbus"
grep -q "svg: a timing diagram" out || fail "--help names the formats"
expect_eq "--help writes nothing on standard error" "$(cat err)" ""

run --version
expect_eq "status of --version" "$status" 0
grep -Eqx 'acbus [0-9]+\.[0-9]+\.[0-9]+' out || fail "--version: $(cat out)"

for arguments in "--bogus" "16" "-x 16" "-x 16 -w 0 --format xml" "-x 12,16 -w 0 --report" \
    "-x 16 -w 0 --format svg --title" "-x 16 -w 0 --title T" "-x 16 -w 0 --format csv --title=T"; do
    # shellcheck disable=SC2086
    run $arguments
    expect_eq "status of: $arguments" "$status" 2
    expect_eq "one line on standard error for: $arguments" "$(wc -l <err)" 1
    grep -q '^acbus: ' err || fail "the usage error names the program: $(cat err)"
    expect_eq "nothing on standard output for: $arguments" "$(wc -c <out)" 0
done

# An argument with terminal sequences is named with its control bytes written out.
run -x $'\e]0;x\a\e[2J' -w 0
expect_eq "status of a value with control bytes" "$status" 2
expect_eq "control bytes in a message" "$(cat err)" 'acbus: -x value "\e]0;x\x07\e[2J" is not a number'

# Characters that would not be seen are named by their code: "t<U+202E>CCA"
# would show as "tACC", a zero-width space as nothing at all.
LC_ALL=C.UTF-8 run -x $'16\xe2\x80\x8b' -w 0
expect_eq "a zero-width space in a message" "$(cat err)" 'acbus: -x value "16\u{200B}" is not a number'
LC_ALL=C.UTF-8 run --format $'t\xe2\x80\xaeCCA'
expect_eq "a direction override in a message" "$(cat err)" \
    'acbus: unknown format "t\u{202E}CCA": report, table, csv, json, svg, html or vcd'

# A value of 100,000 characters is quoted to 60, then an ellipsis in the
# character set of the locale (LC_ALL, else LC_CTYPE, else LANG, the first
# that is set and not empty), on one line.
long_value=$(head -c 100000 /dev/zero | tr '\0' '9')
shown="acbus: -x value \"${long_value:0:60}"
for case in "C.UTF-8 - - …" "C en_US.UTF-8 en_US.UTF-8 ..." "- en_US.UTF-8 C …" "- - C.utf8 …" \
    "- - C ..." "- - - ..." "'' C.UTF-8 - …"; do
    eval "set -- $case"
    environment=(env -u LC_ALL -u LC_CTYPE -u LANG)
    [ "$1" = - ] || environment+=("LC_ALL=$1")
    [ "$2" = - ] || environment+=("LC_CTYPE=$2")
    [ "$3" = - ] || environment+=("LANG=$3")
    "${environment[@]}" "$acbus" -x "$long_value" -w 0 >out 2>err </dev/null
    status=$?
    expect_eq "status of a long value under $case" "$status" 2
    expect_eq "message of a long value under $case" "$(cat err)" \
        "$shown$4\" is longer than an entry (255 characters)"
    expect_eq "nothing on standard output for a long value under $case" "$(wc -c <out)" 0
done
# Where the locale is not UTF-8 a character beyond ASCII is named by its code.
LC_ALL=C run -x $'16\xc2\xb5s' -w 0
expect_eq "a character beyond ASCII in a message for ASCII" "$(cat err)" \
    'acbus: -x value "16\u{00B5}s" is not a number'

# Lists whose product could never be held, 20,000 crystals by 100,000 wait
# states: the run computes in bounded memory, with nothing written yet.
"$acbus" -x "$(seq -s, 1 20000)" -w "$(printf '0-999,%.0s' {1..99})0-999" >out 2>err &
pid=$!
sleep 0.5
peak_kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
kill "$pid" 2>/dev/null
wait "$pid"
status=$?
expect_eq "a product too large to hold is still being computed" "$status" 143
# About 14 MB with the sanitizers, 3 MB without them.
[ "${peak_kb:-0}" -gt 0 ] && [ "$peak_kb" -lt 32768 ] || fail "peak memory ${peak_kb:-?} kB"
expect_eq "nothing written while computing" "$(cat out err)" ""

# --- the dialogue's own screen and report for the same entries ---------------
# Page lines of a row: the label, the zone step, the field, " nS   ", the text.
for entries in "12 0" "12 1" "16 0" "16 1"; do
    set -- $entries
    mkdir -p "dialogue/$1-$2"
    (cd "dialogue/$1-$2" && printf '%s\n%s\n' "$1" "$2" | "$acbus" >screen) ||
        fail "the dialogue for $1 and $2"
done

# The report of one combination is the report file's text, line for line.
run -x 16 -w 0
expect_eq "status of a report" "$status" 0
# The file's text ends at the end-of-file byte; its lines end in CR LF.
python3 -c '
import sys
data = open("dialogue/16-0/ACBUSREP", "rb").read()
sys.stdout.buffer.write(data[: data.index(b"\x1a")].replace(b"\r\n", b"\n"))' >file_text
cmp -s out file_text || fail "report of 16 MHz, 0 wait states"
diff file_text out | head -10
expect_eq "the report's line count" "$(wc -l <out)" 37
[ -e ACBUSREP ] && fail "a report file without --report"

# --report writes the very file the dialogue writes.
run -x 16 -w 0 --report --format table
expect_eq "status with --report" "$status" 0
cmp -s ACBUSREP dialogue/16-0/ACBUSREP || fail "--report writes the dialogue's file"
expect_eq "--report still writes the format asked for" "$(head -c 9 out)" "XTAL FREQ"
rm -f ACBUSREP

# --- the work shown ------------------------------------------------------------
# Under each timing its formula and the numbers of its steps, worked by hand:
# at 16 MHz TOSC is 62.5, TAVDV max = 3 x 62.5 - 55 = 132.5, and one wait
# state adds 2 x 62.5 = 125; at 12 MHz 3 x TOSC rounds a tie to 250 and one
# wait state adds 166.6666717529296875, to 361.66668701171875.
work_under() {  # label: the line under the label's line
    grep -A 1 "^$1" out | sed -n 2p
}
LC_ALL=C.UTF-8 run -x 16 -w 0 --explain
expect_eq "status of --explain" "$status" 0
expect_eq "nothing on standard error with --explain" "$(cat err)" ""
expect_eq "the work of TAVDV max" "$(work_under 'TAVDV max')" \
    "  TAVDV max = 3·TOSC − 55 + 2·TOSC·n = 187.5 − 55 + 0.0 = 132.5"
expect_eq "the work of an offset that adds" "$(work_under 'TLHLL max')" \
    "  TLHLL max = TOSC + 10 = 62.5 + 10 = 72.5"
expect_eq "the work of a negative value" "$(work_under 'TLLYV max')" \
    "  TLLYV max = TOSC − 70 = 62.5 − 70 = −7.5"
expect_eq "the work of a formula of one term" "$(work_under 'TCLCL')" "  TCLCL = 2·TOSC = 125.0"
expect_eq "a line of work under each timing" "$(grep -c '^  ' out)" 32
grep -v '^  ' out >table_lines
run -x 16 -w 0 --format table
cmp -s out table_lines || fail "--explain keeps the table's own lines"
LC_ALL=C run -x 16 -w 0 --explain
expect_eq "the work for a terminal without UTF-8" "$(work_under 'TAVDV max')" \
    "  TAVDV max = 3*TOSC - 55 + 2*TOSC*n = 187.5 - 55 + 0.0 = 132.5"
LC_ALL=C.UTF-8 run -x 12,16 -w 1 --explain
expect_eq "the work of each combination" "$(grep -A 2 '^TAVDV max' out | sed -n 2,3p)" \
    "  12 MHz, 1 wait state: TAVDV max = 3·TOSC − 55 + 2·TOSC·n = 250.0 − 55 + 166.7 = 361.7
  16 MHz, 1 wait state: TAVDV max = 3·TOSC − 55 + 2·TOSC·n = 187.5 − 55 + 125.0 = 257.5"
# The page shows the work always, in UTF-8 whatever the locale.
LC_ALL=C run -x 16 -w 0 --format html
expect_eq "the page's work of TAVDV max" \
    "$(grep -c '<td class="work">3·TOSC − 55 + 2·TOSC·n = 187.5 − 55 + 0.0 = 132.5</td>' out)" 1
expect_eq "a formula beside every timing of the page" "$(grep -c '<td class="work">' out)" 32
LC_ALL=C run -x 16 -w 0 --format html --device tOE=60
expect_eq "the page's sum of a check" "$(grep -c \
    '<td class="work">TRLDV max 40.5 − buffer 0.0 = 40.5 ≥ tOE 60.0: margin −19.5</td>' out)" 1
run -x 16 -w 0 --explain --format csv
expect_eq "status of --explain with csv" "$status" 2
expect_eq "message of --explain with csv" "$(cat err)" \
    "acbus: --explain does not go with --format csv: table or html"
expect_eq "nothing on standard output for --explain with csv" "$(wc -c <out)" 0

# --- CSV and JSON through real parsers, against the screen --------------------
run -x 12,16 -w 0,1 --format csv
expect_eq "status of csv" "$status" 0
cp out table.csv
run -x 12,16 -w 0-1 --format json
expect_eq "status of json" "$status" 0
cp out table.json

python3 - <<'PYTHON' || fail "csv and json agree with the screen"
import csv, json, re, sys

row = re.compile(r"^(.{10})    (.*?) nS   (.*)$")

def screen(xtal, wait):
    shown = {}
    with open(f"dialogue/{xtal}-{wait}/screen", encoding="utf-8") as f:
        for line in f.read().split("\n"):
            m = row.match(line)
            if m and not line.startswith("XTAL") and not line.startswith("WAIT"):
                label, value, description = m.groups()
                shown[label.rstrip()] = (value.strip(), description)
    assert len(shown) == 32, (xtal, wait, len(shown))
    return shown

def label(parameter, bound):
    return f"{parameter} {bound}" if bound else parameter

problems = []
combinations = [("12", "0"), ("12", "1"), ("16", "0"), ("16", "1")]

with open("table.csv", newline="") as f:
    raw = f.read()
if raw.count("\r\n") != raw.count("\n"):
    problems.append("csv lines do not all end in CR LF")
records = list(csv.DictReader(raw.splitlines(keepends=True)))
if list(records[0].keys()) != ["xtal_mhz", "wait_states", "parameter", "bound", "ns", "description", "exact_ns"]:
    problems.append(f"csv header: {list(records[0].keys())}")
with open("table.json") as f:
    objects = json.load(f)

for name, rows in (("csv", records), ("json", objects)):
    if len(rows) != 4 * 32:
        problems.append(f"{name}: {len(rows)} rows")
    order = []
    for r in rows:
        xtal, wait = str(r["xtal_mhz"]), str(r["wait_states"])
        if (xtal, wait) not in order:
            order.append((xtal, wait))
        shown_value, shown_description = screen(xtal, wait)[label(r["parameter"], r["bound"])]
        if r["bound"] not in ("", "min", "max"):
            problems.append(f"{name}: bound {r['bound']!r}")
        if r["description"] != shown_description:
            problems.append(f"{name}: description {r['description']!r}")
        if name == "csv" and r["ns"] != shown_value:
            problems.append(f"csv {xtal} {wait} {r['parameter']}: {r['ns']} against {shown_value}")
        if name == "json":
            if type(r["xtal_mhz"]) is not int or type(r["ns"]) is not float:
                problems.append(f"json types: {r}")
            elif r["ns"] != float(shown_value):
                problems.append(f"json {xtal} {wait} {r['parameter']}: {r['ns']} against {shown_value}")
    if order != combinations:
        problems.append(f"{name}: combinations in the order {order}")

for p in problems[:20]:
    print(p)
sys.exit(1 if problems else 0)
PYTHON

# An overflowed field: the "%" form, a string in JSON.
run -x 1 -w 0 --format json
python3 -c '
import json, sys
rows = json.load(open("out"))
tosc = [r for r in rows if r["parameter"] == "TOSC"][0]
sys.exit(0 if tosc["ns"] == "%1000.0" and rows[1]["ns"] == "%2000.0" else 1)' ||
    fail "an overflowed field in json"
# The page's timing table shows it as the screen does: at 16 MHz and 6 wait
# states TLHLH = 4 TOSC + 12 TOSC = 1000 ns, one place too wide.
run -x 16 -w 6 --format html
expect_eq "an overflowed field in the page's timing table" \
    "$(grep -o '<td>TLHLH</td><td class="number">[^<]*</td>' out)" \
    '<td>TLHLH</td><td class="number">%1000.0</td>'

# exact_ns is the shortest text that reads back, in exponent form where that
# is shorter: TOSC at 10^-6 MHz is 10^9 ns.
run -x .000001 -w 0 --format csv
expect_eq "exact_ns of 10^9 ns" "$(sed -n 2p out | tr -d '\r')" \
    ".000001,0,TOSC,,% 10.0E+08,XTAL Cycle Time,1e+09"

# --- refused values and failing combinations ------------------------------------
run -x 16MHZ -w 0
expect_eq "status of a refused value" "$status" 2
expect_eq "message of a refused value" "$(cat err)" 'acbus: -x value "16MHZ" is not a number'
expect_eq "nothing on standard output after a refused value" "$(wc -c <out)" 0

run --xtal 16 --wait 1e40
expect_eq "status of an overflowing value" "$status" 2
expect_eq "message of an overflowing value" "$(cat err)" 'acbus: --wait value "1e40": Overflow'

run -x 0 -w 0 --report
expect_eq "status of a frequency of 0" "$status" 3
expect_eq "message of a frequency of 0" "$(cat err)" "acbus: --xtal 0 --wait 0: Division by zero"
expect_eq "nothing on standard output after a frequency of 0" "$(wc -c <out)" 0
[ -e ACBUSREP ] && fail "a report file after a frequency of 0"

run -x 16,0 -w 0-1 --format csv
expect_eq "status when some combinations fail" "$status" 3
expect_eq "every failing combination" "$(cat err)" "acbus: --xtal 0 --wait 0: Division by zero
acbus: --xtal 0 --wait 1: Division by zero"
expect_eq "nothing on standard output when some fail" "$(wc -c <out)" 0

# A report file that cannot be created.
make_locked_directory
(cd locked && "${as_user[@]}" "$acbus" -x 16 -w 0 --report >../out 2>../err)
expect_eq "status of a report file refused" "$?" 3
expect_eq "message of a report file refused" "$(cat err)" "acbus: ACBUSREP: Too many files"
expect_eq "nothing on standard output when the report file is refused" "$(wc -c <out)" 0

# --- a slow or failing standard output ---------------------------------------
# A pipe that another program made non-blocking, read slowly: every format
# still arrives whole, byte for byte as on a file.
cat >slow_reader.py <<'PYTHON'
import os, subprocess, sys, time
read_end, write_end = os.pipe()
os.set_blocking(write_end, False)
program = subprocess.Popen(sys.argv[2:], stdout=write_end)
os.close(write_end)
received = bytearray()
while True:
    time.sleep(0.0005)
    try:
        block = os.read(read_end, 4096)
    except BlockingIOError:
        continue
    if not block:
        break
    received += block
status = program.wait()
open(sys.argv[1], "wb").write(received)
sys.exit(status)
PYTHON
for format in report csv json html; do
    "$acbus" -x 12,16,20 -w 0-15 --format "$format" >expected 2>/dev/null
    python3 slow_reader.py received "$acbus" -x 12,16,20 -w 0-15 --format "$format" 2>err
    expect_eq "status of $format through a slow non-blocking pipe" "$?" 0
    expect_eq "message of $format through a slow non-blocking pipe" "$(cat err)" ""
    cmp -s received expected || fail "$format through a slow non-blocking pipe: $(wc -c <received) of $(wc -c <expected) bytes"
done

# An output that refuses a write ends the run at once, with status 3: the
# rest is never computed. Drawing every picture of these 20,000 combinations
# takes the test build minutes of processor time and the refusal a fraction of
# a second, so a limit of a few seconds of processor time tells them apart.
crystals=$(seq -s, 1 2000)
html_run() { "$acbus" -x "$crystals" -w 0-9 --format html; }
full_output() { html_run >/dev/full; }
closed_output() { html_run >&-; }
reader_gone() { html_run | true; }
for way in full_output closed_output reader_gone; do
    (
        ulimit -t 4
        trap '' PIPE
        set -o pipefail
        "$way"
    ) 2>err
    status=$?
    expect_eq "status after the output refused a write ($way)" "$status" 3
    expect_eq "message after the output refused a write ($way)" "$(cat err)" \
        "acbus: standard output could not be written"
done

# --- no console ----------------------------------------------------------------
# Standard input is never read: an input that never ends does not hold the run.
if ! timeout 20 "$acbus" -x 16 -w 0 > out 2>&1 < <(sleep 60); then
    fail "a batch run waits for standard input"
fi
expect_eq "the run beside an open input" "$(wc -l <out)" 37

end_tests "all batch runs passed"
