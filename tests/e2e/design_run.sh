#!/usr/bin/env bash
# The built program's design checks and solver: cases worked out by hand from
# the formulas ((factor x TOSC) - offset) + (wait states x 2 x TOSC), each step
# rounded to 24 bits, the CSV and JSON read by real parsers, the fastest
# crystal's bound held to the program's own timings on both sides, and the
# usage errors.
source "$(dirname "$0")/lib/common.bash" || exit 1
acbus=$(realpath "$1")
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

run() {
    "$acbus" "$@" >out 2>err </dev/null
    status=$?
}

# A table of whole runs, a case each five lines: what it shows, the status,
# the standard output (CR LF read as LF), the standard error, and the
# arguments, one string split at blanks.
expect_runs() {
    local what expected_status expected_out expected_err arguments
    while [ $# -ge 5 ]; do
        what=$1 expected_status=$2 expected_out=$3 expected_err=$4 arguments=$5
        shift 5
        # shellcheck disable=SC2086
        run $arguments
        expect_eq "status of $what" "$status" "$expected_status"
        expect_eq "$what" "$(tr -d '\r' <out)" "$expected_out"
        expect_eq "standard error of $what" "$(cat err)" "$expected_err"
    done
}
checks_csv="xtal_mhz,wait_states,check,available_ns,required_ns,margin_ns,result,mended_by_wait_states,device,xtal_worst_mhz"
fewest_csv="xtal_mhz,wait_states,check,margin_ns,needed_for,device,xtal_worst_mhz"
fastest_csv="wait_states,xtal_mhz,check,margin_ns,limited_by,device,xtal_worst_mhz"

# --- the example EPROM at 16 MHz and 0 wait states ---------------------------
# TAVDV 132.5, TRLDV 40.5, TRHDZ 62.5 against 150, 150, 60 and 50.
run -x 16 -w 0 --device "@$examples/eprom-150ns.txt"
expect_eq "status of a failing check" "$status" 1
expect_eq "the check table" "$(cat out)" "16 MHz, 0 wait states, times in ns
check               available  required  margin  result  mended
address access          132.5     150.0   -17.5  fail    yes
chip-enable access      132.5     150.0   -17.5  fail    yes
output enable            40.5      60.0   -19.5  fail    yes
output float             62.5      50.0    12.5  pass    no

16 MHz, 0 wait states: fail: address access, chip-enable access, output enable"
expect_eq "nothing on standard error" "$(cat err)" ""

# --- the work shown under each check -------------------------------------------
# 16 MHz, 0 wait states: TAVDV 132.5 - 25 = 107.5 against 150; TRHDZ 62.5
# against 70; TWHQX 37.5 + 2.5 = 40 against 40; TAVLL + TLLWL + TWLWH = 47.5 +
# 52.5 + 42.5 = 142.5, less 25, against 130. With one wait state READY: TAVYV
# 50 and TAVLL + TLLYV = 47.5 - 7.5 = 40, against 30.
LC_ALL=C.UTF-8 expect_runs \
    "the check table with its work" 1 \
"16 MHz, 0 wait states, times in ns
check                    available  required  margin  result  mended
address access               107.5     150.0   -42.5  fail    yes
  TAVDV max 132.5 − latch 25.0 − buffer 0.0 = 107.5 ≥ tACC 150.0: margin −42.5
output float                  62.5      70.0    -7.5  fail    no
  TRHDZ max 62.5 ≥ tDF 70.0: margin −7.5
data hold                     40.0      40.0     0.0  pass    no
  TWHQX min 37.5 + buffer_min 2.5 = 40.0 ≥ tDH 40.0: margin 0.0
address to end of write      117.5     130.0   -12.5  fail    yes
  TAVLL min 47.5 + TLLWL min 52.5 + TWLWH min 42.5 − latch 25.0 = 117.5 ≥ tAW 130.0: margin −12.5

16 MHz, 0 wait states: fail: address access, output float, address to end of write" "" \
    "-x 16 -w 0 --device tACC=150,tDF=70,tDH=40,tAW=130 --board latch=25,buffer_min=2.5 --explain"
LC_ALL=C expect_runs \
    "the work for a terminal without UTF-8" 0 \
"16 MHz, 1 wait state, times in ns
check               available  required  margin  result  mended
address access          257.5       1.0   256.5  pass    yes
  TAVDV max 257.5 - latch 0.0 - buffer 0.0 = 257.5 >= tACC 1.0: margin 256.5
READY from address       50.0      30.0    20.0  pass    no
  TAVYV max 50.0 - latch 0.0 - decoder 0.0 = 50.0 >= ready 30.0: margin 20.0
READY from ALE           40.0      30.0    10.0  pass    no
  TAVLL min 47.5 + TLLYV max -7.5 - latch 0.0 - decoder 0.0 = 40.0 >= ready 30.0: margin 10.0

16 MHz, 1 wait state: pass" "" \
    "-x 16 -w 1 --device tACC=1 --board ready=30 --explain --format table"
# Two devices: each check's work under its device's block, with the values
# that device's checks took (the RAM's own decoder of 8 ns): 132.5 - 8 =
# 124.5 against 70.
LC_ALL=C expect_runs \
    "the work of two devices" 1 \
"16 MHz, 0 wait states, times in ns
device rom
check               available  required  margin  result  mended
address access          132.5     150.0   -17.5  fail    yes
  TAVDV max 132.5 - latch 0.0 - buffer 0.0 = 132.5 >= tACC 150.0: margin -17.5

device ram
check               available  required  margin  result  mended
chip-enable access      124.5      70.0    54.5  pass    yes
  TAVDV max 132.5 - latch 0.0 - decoder 8.0 - buffer 0.0 = 124.5 >= tCE 70.0: margin 54.5

16 MHz, 0 wait states, rom: fail: address access
16 MHz, 0 wait states, ram: pass" "" \
    "-x 16 -w 0 --device rom:tACC=150 --device ram:tCE=70,decoder=8 --explain"

# --- a margin of exactly 0, and one of less than 0.05 ns ---------------------
# 132.5 - 5 - 7.5 = 120 passes a 120 ns part with nothing to spare.
run -x 16 -w 0 --device tACC=120 --board latch=5,buffer=7.5 --format csv
expect_eq "status of a margin of 0" "$status" 0
expect_eq "csv of a margin of 0" "$(tr -d '\r' <out)" \
"$checks_csv
16,0,address access,120,120,0,pass,yes,device,16"

# The times are the shortest texts that read back, in exponent form where
# that is shorter.
expect_runs \
    "a part of 10^9 ns in csv" 1 \
"$checks_csv
16,0,address access,132.5,1e+09,-999999867.5,fail,yes,device,16" "" \
    "-x 16 -w 0 --device tACC=1E9 --format csv" \
    "a part of 1.92 x 10^9 ns in json" 1 \
'[
  {"xtal_mhz": 16, "wait_states": 0, "check": "address access", "available_ns": 132.5, "required_ns": 1.92e+09, "margin_ns": -1919999867.5, "result": "fail", "mended_by_wait_states": "yes", "device": "device", "xtal_worst_mhz": 16}
]' "" \
    "-x 16 -w 0 --device tACC=1920000000 --format json"

# At 12.2 MHz TOSC is 10743607 / 2^17 and TRLDV = TOSC - 22 = 7860023 / 2^17,
# 59.96721649169921875: the screen shows 60.0, and a 60 ns part fails.
run -x 12.2 -w 0 --device tOE=60
expect_eq "status of a failure by 0.033 ns" "$status" 1
expect_eq "a failure by 0.033 ns shows as -0.1" "$(sed -n 3p out)" \
    "output enable       60.0      60.0    -0.1  fail    yes"
run -x 12.2 -w 0 --device tOE=60 --format csv
python3 - <<'PYTHON' || fail "the exact values of a failure by 0.033 ns"
import csv, sys
from fractions import Fraction
rows = list(csv.DictReader(open("out", newline="")))
r = rows[0]
ok = (Fraction(float(r["available_ns"])) == Fraction(7860023, 2**17)
      and Fraction(float(r["margin_ns"])) == Fraction(7860023, 2**17) - 60
      and r["result"] == "fail" and len(rows) == 1)
sys.exit(0 if ok else 1)
PYTHON

# --- the exact sums where binary64 would round -------------------------------
# Where the operands' exponents lie more than 26 apart the sums are made in
# 320-bit fixed point. 16 MHz, 0 wait states: TAVDV 132.5, TRLDV 40.5 and
# TAVLL + TLLWL + TWLWH = 47.5 + 52.5 + 42.5 = 142.5. At 70 MHz TOSC is
# 14979657 / 2^20, TAVLL = TOSC - 15 = -749143 / 2^20 and TLLWL = TOSC - 10
# = 4494217 / 2^20.
expect_runs \
    "a margin of exactly 0 in fixed point: 132.5 - 2^-20 - 15 x 2^-20" 0 \
"$checks_csv
16,0,chip-enable access,132.49998474121094,132.49998474121094,0,pass,yes,device,16" "" \
    "-x 16 -w 0 --device tCE=132.4999847412109375 --board latch=9.5367431640625E-7,decoder=1.430511474609375E-5 --format csv" \
    "a latch of 2^-23 + 2^-46, 29 binary exponents below tAW: 142.5 - 2^-23 - 2^-46 rounds to even, 42.5 - 2^-23 - 2^-46 is exact" 0 \
"$checks_csv
16,0,address to end of write,142.4999998807907,100,42.499999880790696,pass,yes,device,16" "" \
    "-x 16 -w 0 --device tAW=100 --board latch=1.192093037616359652020037174224853515625E-7 --format csv" \
    "the same latch 28 binary exponents below tAW: 82.5 - 2^-23 - 2^-46 is exact" 0 \
"$checks_csv
16,0,address to end of write,142.4999998807907,60,82.4999998807907,pass,yes,device,16" "" \
    "-x 16 -w 0 --device tAW=60 --board latch=1.192093037616359652020037174224853515625E-7 --format csv" \
    "a latch of 14073749 / 2^46 (the Single of 2E-7), its top bit 2^-23" 0 \
"$checks_csv
16,0,address access,132.4999998,132,0.49999979999999766,pass,yes,device,16" "" \
    "-x 16 -w 0 --device tACC=132 --board latch=2E-7 --format csv" \
    "a fixed-point sum that crosses 0: -749143 / 2^20 + 4494217 / 2^20 - 9671407 / 2^83" 0 \
"70 MHz, 0 wait states, times in ns
check          available  required  margin  result  mended
address setup        3.6       3.0     0.6  pass    no

70 MHz, 0 wait states: pass" "" \
    "-x 70 -w 0 --device tAS=3 --board latch=1E-18" \
    "a failure by 0.25 ns, rounded away from 0" 1 \
"16 MHz, 0 wait states, times in ns
check          available  required  margin  result  mended
output enable       40.5      40.8    -0.3  fail    yes

16 MHz, 0 wait states: fail: output enable" "" \
    "-x 16 -w 0 --device tOE=40.75" \
    "132.5 - 0.25 - the Single nearest 1E-30 lies below 132.25, so 132.2 and 32.2" 0 \
"16 MHz, 0 wait states, times in ns
check           available  required  margin  result  mended
address access      132.2     100.0    32.2  pass    yes

16 MHz, 0 wait states: pass" "" \
    "-x 16 -w 0 --device tACC=100 --board latch=0.25,buffer=1E-30"

# --- the holds' shortest delays, the buffer's float and READY's two paths ----
# 16 MHz: TOSC 62.5, TWHQX = 62.5 - 25 = 37.5, TWHLH min = 62.5 - 10 = 52.5,
# TRHDZ = 62.5; at 1 wait state TAVDV = 132.5 + 125 = 257.5, TAVYV = 125 - 75
# = 50 and TAVLL + TLLYV = (62.5 - 15) + (62.5 - 70) = 47.5 - 7.5 = 40.
expect_runs \
    "a data hold 2.5 ns short" 1 \
"$checks_csv
16,0,data hold,37.5,40,-2.5,fail,no,device,16" "" \
    "-x 16 -w 0 --device tDH=40 --format csv" \
    "the same hold mended by a buffer of at least 2.5 ns, its max as large" 0 \
"$checks_csv
16,0,data hold,40,40,0,pass,no,device,16" "" \
    "-x 16 -w 0 --device tDH=40 --board buffer=2.5,buffer_min=2.5 --format csv" \
    "a write recovery 2.5 ns short" 1 \
"$checks_csv
16,0,write recovery,52.5,55,-2.5,fail,no,device,16" "" \
    "-x 16 -w 0 --device tWR=55 --board latch=5 --format csv" \
    "the same recovery mended by a latch of at least 3 ns" 0 \
"$checks_csv
16,0,write recovery,55.5,55,0.5,pass,no,device,16" "" \
    "-x 16 -w 0 --device tWR=55 --board latch=5,latch_min=3 --format csv" \
    "a buffer that floats later than RD# allows, after the memory's float" 1 \
"16 MHz, 0 wait states, times in ns
check         available  required  margin  result  mended
output float       62.5      50.0    12.5  pass    no
buffer float       62.5      70.0    -7.5  fail    no

16 MHz, 0 wait states: fail: buffer float" "" \
    "-x 16 -w 0 --device tDF=50 --board buffer_float=70" \
    "a buffer that floats in time" 0 \
"$checks_csv
16,0,output float,62.5,50,12.5,pass,no,device,16
16,0,buffer float,62.5,60,2.5,pass,no,device,16" "" \
    "-x 16 -w 0 --device tDF=50 --board buffer_float=60 --format csv" \
    "READY of 45 ns: in time after the address, late after ALE" 1 \
"16 MHz, 1 wait state, times in ns
check               available  required  margin  result  mended
address access          257.5     250.0     7.5  pass    yes
READY from address       50.0      45.0     5.0  pass    no
READY from ALE           40.0      45.0    -5.0  fail    no

16 MHz, 1 wait state: fail: READY from ALE" "" \
    "-x 16 -w 1 --device tACC=250 --board ready=45" \
    "READY through the latch and the decoder: 50 - 15 and 40 - 15" 1 \
"$checks_csv
16,1,address access,252.5,250,2.5,pass,yes,device,16
16,1,READY from address,35,30,5,pass,no,device,16
16,1,READY from ALE,25,30,-5,fail,no,device,16" "" \
    "-x 16 -w 1 --device tACC=250 --board ready=30,latch=5,decoder=10 --format csv" \
    "no count of wait states mends READY from ALE" 1 \
"XTAL FREQ  WAIT STATES  least margin    margin ns  needed for
   16 MHz         none  READY from ALE       -5.0" "" \
    "--solve -x 16 --device tACC=250 --board ready=45"

# --- the fewest wait states --------------------------------------------------
# At 16 MHz TAVDV = 132.5 + 125 n: 250 ns needs one wait state (257.5), for
# address access fails at 0 (132.5).
run --solve -x 16 --device tACC=250
expect_eq "status of the fewest wait states" "$status" 0
expect_eq "one wait state at 16 MHz" "$(cat out)" "XTAL FREQ  WAIT STATES  least margin    margin ns  needed for
   16 MHz            1  address access        7.5  address access"
# At 1/32 MHz TOSC is 32000 and TAVDV 95945: the last line is the widest, and
# every line before it takes its widths. 0, the least count tried, was
# needed for nothing.
run --solve -x 16,.03125 --device tACC=250
expect_eq "the table as wide as its widest answer" "$(cat out)" " XTAL FREQ  WAIT STATES  least margin    margin ns  needed for
    16 MHz            1  address access        7.5  address access
.03125 MHz            0  address access    95695.0"
# TRHDZ = TOSC = 62.5 does not grow: a 70 ns float time fails at every count.
run --solve -x 16 --device tACC=250,tDF=70 --format csv
expect_eq "status when no count mends" "$status" 1
expect_eq "the check that no count mends" "$(tr -d '\r' <out)" "$fewest_csv
16,,output float,-7.5,,device,16"
run -x 16 -w 0-15 --device tDF=70 --format csv
expect_eq "status of a float check at every count" "$status" 1
expect_eq "the float check fails at every count, not mended" \
    "$(tr -d '\r' <out | tail -n +2 | cut -d, -f6- | sort -u)" "-7.5,fail,no,device,16"

# The example EPROM at 12, 16 and 20 MHz: TRLDV at 12 MHz is 61.33333587646484375
# (1.3 over 60); at 16 MHz TRLDV is 40.5 and needs a wait state, and TRHDZ (62.5)
# is then the least margin, but the wait state is needed for output enable,
# the least of the three margins that fail at 0 (-17.5, -17.5, -19.5); at
# 20 MHz TRHDZ is 50, exactly tDF, and at 0 wait states address access fails
# by most: TAVDV 3 x 50 - 55 = 95 against 150, TRLDV 50 - 22 = 28 against 60.
run --solve -x 12,16,20 --device "@$examples/eprom-150ns.txt"
expect_eq "the fewest wait states of the example EPROM" "$(cat out)" \
"XTAL FREQ  WAIT STATES  least margin   margin ns  needed for
   12 MHz            0  output enable        1.3
   16 MHz            1  output float        12.5  output enable
   20 MHz            1  output float         0.0  address access"

# What the count was needed for: at 16 MHz TAVDV = 132.5 + 125 n and TRLDV =
# 40.5 + 125 n pass 500 and 300 ns from 3 on; at 2 they fail by 117.5 and 9.5,
# and address access is the least margin of the two, while TRHDZ = 62.5 is
# the least margin at 3. Of 9, 0, 5 and 2 the answer is 5, needed for what
# fails at 2.
# Ties, the counts searched and the check named when none passes. At 50 MHz
# TOSC is 20 and TRLDV = TOSC - 22 + 40 n: for the adjacent Singles 13421773,
# 13421774 and 13421775 / 2^28 (each shown as .05, the last as .05000001)
# 40 n rounds to 2, 2 + 2^-22 and 2 + 2^-22, so that a tOE of 2^-22 first
# passes at the second.
expect_runs \
    "a tie of two least margins names the first check" 0 \
"$fewest_csv
16,0,address access,0,,device,16" "" \
    "--solve -x 16 --device tACC=120,tCE=120 --board latch=5,buffer=7.5 --format csv" \
    "a tie of two least margins in fixed point names the first check" 0 \
"$fewest_csv
16,0,address access,32.5,,device,16" "" \
    "--solve -x 16 --device tACC=100,tCE=100 --board latch=1E-18 --format csv" \
    "the least of three adjacent counts that passes" 0 \
"$fewest_csv
50,.05,output enable,0,output enable,device,50" "" \
    "--solve -x 50 -w 0.050000000745058059692,0.050000004470348358154,0.050000008195638656616 --device tOE=2.384185791015625E-7 --format csv" \
    "the count needed for the least margin of those that fail one count below" 0 \
"$fewest_csv
16,3,output float,0,address access,device,16" "" \
    "--solve -x 16 --device tACC=500,tOE=300,tDF=62.5 --format csv" \
    "the count tried below the answer, not the one below it" 0 \
"$fewest_csv
16,5,output float,0,address access,device,16" "" \
    "--solve -x 16 -w 9,0,5,2 --device tACC=500,tOE=300,tDF=62.5 --format csv" \
    "15 wait states, the most tried when --wait gives none: 132.5 + 15 x 125" 0 \
"XTAL FREQ  WAIT STATES  least margin    margin ns  needed for
   16 MHz           15  address access        7.5  address access" "" \
    "--solve -x 16 --device tACC=2000" \
    "READY, which no count mends, named though address access fails by more at 3" 1 \
"XTAL FREQ  WAIT STATES  least margin    margin ns  needed for
   16 MHz         none  READY from ALE      -60.0" "" \
    "--solve -x 16 -w 1-3 --device tACC=1000 --board ready=100"

# --- the fastest crystal -----------------------------------------------------
# TAVDV = 3 TOSC - 55 >= 150 at 0 wait states: 14.634 MHz gives
# 150.00204467773438, 14.635 MHz 149.988037109375.
run --solve -w 0 --device tACC=150 --format csv
expect_eq "status of the fastest crystal" "$status" 0
expect_eq "the fastest crystal for 150 ns" "$(tr -d '\r' <out)" "$fastest_csv
0,14.634,address access,0.002044677734375,address access,device,14.634"
# The bound, by the program's own timings on both sides of it.
run -x 14.634,14.635 -w 0 --format csv
python3 - <<'PYTHON' || fail "the fastest crystal's bound by the timings"
import csv, struct, sys
def single(text):  # the nearest binary32, which is the nearest Single here
    return struct.unpack("<f", struct.pack("<f", float(text)))[0]
rows = [r for r in csv.DictReader(open("out", newline="")) if r["parameter"] == "TAVDV"]
at, above = (single(r["exact_ns"]) for r in rows)
sys.exit(0 if at == 150.00204467773438 and at >= 150 and above == 149.988037109375 else 1)
PYTHON
run -x 14.634 -w 0 --device tACC=150
expect_eq "the checks pass at the fastest crystal" "$status" 0
run -x 14.635 -w 0 --device tACC=150
expect_eq "the checks fail 0.001 MHz above it" "$status" 1

# The example EPROM: TRLDV = TOSC - 22 >= 60 allows 12.195 MHz; with one wait
# state TRHDZ = TOSC >= 50 allows 20 MHz exactly. 0.001 MHz faster each of
# them fails.
run --solve -w 0,1 --device "@$examples/eprom-150ns.txt"
expect_eq "the fastest crystals of the example EPROM" "$(cat out)" \
"WAIT STATES  fastest XTAL  least margin   margin ns  limited by
          0    12.195 MHz  output enable        0.0  output enable
          1        20 MHz  output float         0.0  output float"
# The least margin's column as wide as "address access", wider than its
# heading.
expect_runs "the columns of the fastest crystal for 150 ns" 0 \
"WAIT STATES  fastest XTAL  least margin    margin ns  limited by
          0    14.634 MHz  address access        0.0  address access" "" \
    "--solve -w 0 --device tACC=150"
# 10 ms at 0.001 MHz, where TAVDV is 2999944.75: no crystal.
run --solve -w 0 --device tACC=1E7 --format json
expect_eq "status when even 0.001 MHz fails" "$status" 1
python3 - <<'PYTHON' || fail "json of a device no crystal serves"
import json, sys
rows = json.load(open("out"))
sys.exit(0 if rows == [{"wait_states": 0, "xtal_mhz": None, "check": "address access",
                        "margin_ns": 2999944.75 - 1e7, "limited_by": None,
                        "device": "device", "xtal_worst_mhz": None}] else 1)
PYTHON

# --- the crystal's tolerance and the crystal limit -----------------------------
# 20 MHz of 100 ppm runs up to 20 x 1.0001 = 20.002 MHz exactly, and the
# 24-bit value nearest to that is the one an entry of 20.002 gives: every
# check is that of -x 20.002, to the bit. With one wait state TOSC is
# 1000 / 20.002 = 49.995: TAVDV = 5 TOSC - 55 = 194.975, TRLDV = 3 TOSC - 22
# = 127.985, and TRHDZ = TOSC misses the EPROM's 50 ns float time by 0.005.
run -x 20.002 -w 1 --device "@$examples/eprom-150ns.txt" --format csv
tr -d '\r' <out | cut -d, -f2- >checks-at-20.002
run -x 20 -w 1 --device "@$examples/eprom-150ns.txt" --tolerance 100ppm --format csv
expect_eq "status of 100 ppm on 20 MHz" "$status" 1
expect_eq "100 ppm on 20 MHz checks exactly 20.002 MHz" "$(tr -d '\r' <out | cut -d, -f2-)" \
    "$(cat checks-at-20.002)"
expect_eq "the crystal checked at 100 ppm" "$(tr -d '\r' <out | cut -d, -f1,10 | sort -u)" \
    "20,20.002
xtal_mhz,xtal_worst_mhz"
# Without wait states nothing passes at 20 MHz; with one only the float time,
# which no count mends, fails: --solve has no count for the band. Its fastest
# nominal crystal with one wait state is 19.998: 10484711 / 2^19 x 1.0001 is
# 10485759.47 / 2^19, which rounds down to 19.999998092651367, where TOSC
# rounds to 50 + 2^-18; at 19.999 the band reaches 20.001 and TOSC < 50.
expect_runs \
    "the checks at the band's fastest crystal" 1 \
"20 MHz, 1 wait state, checked at 20.002 MHz, times in ns
check               available  required  margin  result  mended
address access          195.0     150.0    45.0  pass    yes
chip-enable access      195.0     150.0    45.0  pass    yes
output enable           128.0      60.0    68.0  pass    yes
output float             50.0      50.0    -0.1  fail    no

20 MHz, 1 wait state: fail: output float" "" \
    "-x 20 -w 1 --device @$examples/eprom-150ns.txt --tolerance 100ppm" \
    "no count serves the band of 20 MHz" 1 \
"$fewest_csv
20,,output float,-0.005001068115234375,,eprom-150ns,20.002" "" \
    "--solve -x 20 --device @$examples/eprom-150ns.txt --tolerance 100ppm --format csv" \
    "the fastest nominal crystal of 100 ppm" 0 \
"$fastest_csv
1,19.998,output float,3.814697265625e-06,output float,eprom-150ns,19.999998" "" \
    "--solve -w 1 --device @$examples/eprom-150ns.txt --tolerance 100ppm --format csv" \
    "the band's fastest crystal in the solver's table" 0 \
"WAIT STATES  fastest XTAL  least margin  margin ns  limited by       checked at
          1    19.998 MHz  output float        0.0  output float  19.999998 MHz" "" \
    "--solve -w 1 --device @$examples/eprom-150ns.txt --tolerance 100ppm"
# 8388900 / 2^19 MHz with 0.5 %: 8388900 x 201 / 200 = 8430844.5, a tie,
# rounds to the even 8430844, 16.08055877685547 (16.080559 reads back to it),
# not 8430845.
run -x 16.00055694580078125 -w 0 --device tACC=1 --tolerance 0.5% --format json
python3 - <<'PYTHON' || fail "a tie of the band's product rounds to even"
import json, struct, sys
from fractions import Fraction
worst = json.load(open("out"))[0]["xtal_worst_mhz"]
single = Fraction(struct.unpack("<f", struct.pack("<f", worst))[0])
sys.exit(0 if single == Fraction(8430844, 2**19) else 1)
PYTHON

# With one wait state TRLDV = 3 TOSC - 22 and TAVDV = 5 TOSC - 55 pass 5 and
# 10 ns up to 76 MHz: bounded at 50 MHz, where TRLDV is 38, the answer is the
# bound. Without wait states TRLDV = TOSC - 22 >= 5 stops at 37.037 MHz.
expect_runs \
    "an answer at the crystal limit" 0 \
"WAIT STATES  fastest XTAL  least margin   margin ns  limited by
          0    37.037 MHz  output enable        0.0  output enable
          1        50 MHz  output enable       33.0  crystal limit" "" \
    "--solve -w 0,1 --device tACC=10,tOE=5 --xtal-max 50" \
    "the crystal limit in json" 0 \
'[
  {"wait_states": 1, "xtal_mhz": 50, "check": "output enable", "margin_ns": 33, "limited_by": "crystal limit", "device": "device", "xtal_worst_mhz": 50}
]' "" \
    "--solve -w 1 --device tACC=10,tOE=5 --xtal-max=50 --format json"
# The page plots up to the bound too, and names the crystal checked.
run -x 60 -w 1 --device tOE=5 --xtal-max 50 --format html
expect_eq "status of a page beyond the bound" "$status" 0
grep -q 'No plot: 60 MHz lies outside the crystals searched for the fastest, 0.001 to 50 MHz.' out ||
    fail "the page's plots follow --xtal-max"
run -x 20 -w 1 --device tOE=5 --tolerance 100ppm --format html
grep -q '<td>crystal checked, the fastest of its band</td><td class="number">20.002 MHz</td>' out ||
    fail "the page names the crystal checked"
# Its timings are those of the crystal checked, 20.1 MHz for 20 MHz and
# 0.5 %, and so is their work: TOSC = 1000 / 20.1 = 49.751..., TAVDV max =
# 149.25... - 55 + 99.50... = 193.76...
run -x 20 -w 1 --device tDF=50 --tolerance 0.5% --format html
grep -q '<td class="work">TOSC = 49.8</td>' out ||
    fail "the page's work of TOSC at the crystal checked"
grep -q '<td class="work">3·TOSC − 55 + 2·TOSC·n = 149.3 − 55 + 99.5 = 193.8</td>' out ||
    fail "the page's work of TAVDV max at the crystal checked"

# --- several memories on one bus -----------------------------------------------
# At 12.5 MHz TOSC is 80 exactly. The EPROM: TRLDV = 80 - 22 = 58 misses its
# 60 ns output enable at 0 wait states and has 218 at 1, where TRHDZ = TOSC = 80
# leaves its 50 ns float 30. The SRAM passes at 0: its least margin is the write
# pulse, TWLWH = 80 - 20 = 60 against 50. The bus takes the EPROM's 1, at which
# the SRAM's least margin (55 of its float and hold) is above the EPROM's 30,
# needed for the EPROM's output enable, the one check of both that fails at 0.
# The fastest crystals: the EPROM's TOSC - 22 >= 60 allows 12.195 MHz at 0 and
# TOSC >= 50 20 MHz at 1; the SRAM's TOSC - 20 >= 50 allows 14.285 MHz at 0 and
# 5 TOSC - 55 >= 70 (TAVDV with a wait state) 40 MHz at 1: the bus the slower,
# limited by what fails 0.001 MHz above it, a check of the EPROM's.
# The board values a device gives hold for it in place of --board's: TAVDV
# 132.5 less the EPROM's own latch of 20 and the board's buffer of 2, and the
# SRAM's less the board's latch of 5 and the same buffer.
expect_runs \
    "the fewest wait states of an EPROM and an SRAM: the bus takes the larger count" 0 \
"XTAL FREQ  device       WAIT STATES  least margin               margin ns  needed for
 12.5 MHz  eprom-150ns            1  output float                    30.0  output enable
 12.5 MHz  sram-70ns              0  write pulse                     10.0
 12.5 MHz  board                  1  eprom-150ns: output float       30.0  eprom-150ns: output enable" "" \
    "--solve -x 12.5 --device @$examples/eprom-150ns.txt --device @$examples/sram-70ns.txt" \
    "the fastest crystals of an EPROM and an SRAM: the bus takes the slower" 0 \
"WAIT STATES  device       fastest XTAL  least margin                margin ns  limited by
          0  eprom-150ns    12.195 MHz  output enable                     0.0  output enable
          0  sram-70ns      14.285 MHz  write pulse                       0.0  write pulse
          0  board          12.195 MHz  eprom-150ns: output enable        0.0  eprom-150ns: output enable
          1  eprom-150ns        20 MHz  output float                      0.0  output float
          1  sram-70ns          40 MHz  address access                    0.0  address access
          1  board              20 MHz  eprom-150ns: output float         0.0  eprom-150ns: output float" "" \
    "--solve -w 0,1 --device @$examples/eprom-150ns.txt --device @$examples/sram-70ns.txt" \
    "the same in json, the bus's row named board" 0 \
'[
  {"wait_states": 1, "xtal_mhz": 20, "check": "output float", "margin_ns": 0, "limited_by": "output float", "device": "eprom-150ns", "xtal_worst_mhz": 20},
  {"wait_states": 1, "xtal_mhz": 40, "check": "address access", "margin_ns": 0, "limited_by": "address access", "device": "sram-70ns", "xtal_worst_mhz": 40},
  {"wait_states": 1, "xtal_mhz": 20, "check": "eprom-150ns: output float", "margin_ns": 0, "limited_by": "eprom-150ns: output float", "device": "board", "xtal_worst_mhz": 20}
]' "" \
    "--solve -w 1 --device @$examples/eprom-150ns.txt --device @$examples/sram-70ns.txt --format json" \
    "a device with no answer leaves the bus without one" 1 \
"XTAL FREQ  device  WAIT STATES  least margin        margin ns  needed for
   16 MHz  eprom             1  address access          107.5  address access
   16 MHz  slow           none  output float             -7.5
   16 MHz  board          none  slow: output float       -7.5" "" \
    "--solve -x 16 --device eprom:tACC=150 --device slow:tDF=70" \
    "a block of checks for each device under the combination's heading" 1 \
"16 MHz, 0 wait states, times in ns
device eprom
check           available  required  margin  result  mended
address access      132.5     150.0   -17.5  fail    yes

device sram
check           available  required  margin  result  mended
address access      132.5      70.0    62.5  pass    yes
write pulse          42.5      50.0    -7.5  fail    yes

16 MHz, 0 wait states, eprom: fail: address access
16 MHz, 0 wait states, sram: fail: write pulse" "" \
    "-x 16 -w 0 --device eprom:tACC=150 --device sram:tAA=70,tWP=50" \
    "a device's own latch in place of the board's, the board's buffer for both" 1 \
"$checks_csv
16,0,address access,110.5,150,-39.5,fail,yes,eprom,16
16,0,address access,125.5,70,55.5,pass,yes,sram,16" "" \
    "-x 16 -w 0 --device eprom:tACC=150,latch=20 --device sram:tAA=70 --board latch=5,buffer=2 --format csv" \
    "one device that passes and one that fails: the status is 1" 1 \
"$checks_csv
16,1,address access,257.5,150,107.5,pass,yes,eprom,16
16,1,write pulse,167.5,200,-32.5,fail,yes,sram,16" "" \
    "-x 16 -w 1 --device eprom:tACC=150 --device sram:tWP=200 --format csv"
# Without a label: a file's name without its extension, else device, device2.
printf 'tDF = 50\n' >float.txt
expect_runs "the labels of devices given without one" 1 \
"$checks_csv
16,0,address access,132.5,150,-17.5,fail,yes,device,16
16,0,output float,62.5,50,12.5,pass,no,float,16
16,0,output enable,40.5,35,5.5,pass,yes,device2,16" "" \
    "-x 16 -w 0 --device tACC=150 --device @float.txt --device tOE=35 --format csv" \
    "a file's device under a label of its own" 0 \
"$checks_csv
16,0,output float,62.5,50,12.5,pass,no,code,16" "" \
    "-x 16 -w 0 --device code:@float.txt --format csv"

# --- CSV and JSON of every kind through real parsers --------------------------
run -x 12,16 -w 0,1 --device "@$examples/sram-70ns.txt" --board latch=10,decoder=10,buffer=8 \
    --format csv
cp out checks.csv
run -x 12,16 -w 0,1 --device "@$examples/sram-70ns.txt" --board latch=10,decoder=10,buffer=8 \
    --format json
cp out checks.json
python3 - <<'PYTHON' || fail "csv and json of the checks agree"
import csv, json, sys
raw = open("checks.csv", newline="").read()
problems = []
if raw.count("\r\n") != raw.count("\n"):
    problems.append("csv lines do not all end in CR LF")
rows = list(csv.DictReader(raw.splitlines(keepends=True)))
objects = json.load(open("checks.json"))
fields = ["xtal_mhz", "wait_states", "check", "available_ns", "required_ns", "margin_ns",
          "result", "mended_by_wait_states", "device", "xtal_worst_mhz"]
if list(rows[0].keys()) != fields or any(list(o.keys()) != fields for o in objects):
    problems.append("fields")
if len(rows) != 4 * 11 or len(objects) != len(rows):
    problems.append(f"{len(rows)} rows, {len(objects)} objects")
for r, o in zip(rows, objects):
    for f in ("available_ns", "required_ns", "margin_ns"):
        if float(r[f]) != o[f]:
            problems.append(f"{f}: {r[f]} against {o[f]}")
    if float(r["available_ns"]) - float(r["required_ns"]) != float(r["margin_ns"]):
        problems.append(f"margin of {r}")
    if r["result"] != ("pass" if float(r["margin_ns"]) >= 0 else "fail"):
        problems.append(f"result of {r}")
    if (r["check"], r["result"], r["mended_by_wait_states"]) != (o["check"], o["result"],
                                                                o["mended_by_wait_states"]):
        problems.append(f"{r} against {o}")
# 12 MHz, 0 wait states: TQVWH = 83.33333587646484375 - 23, less a buffer of 8.
first = [r for r in rows if r["xtal_mhz"] == "12" and r["wait_states"] == "0"]
setup = [r for r in first if r["check"] == "data setup"][0]
if float(setup["available_ns"]) != 83.33333587646484375 - 23 - 8:
    problems.append(f"data setup at 12 MHz: {setup}")
print(*problems[:20], sep="\n")
sys.exit(1 if problems else 0)
PYTHON

# --- every exact_ns reads back to the computed Single ---------------------------
# The exact values of the 12 MHz, 1 wait state run, each step rounded, in
# both formats: JSON's numbers and CSV's texts.
run -x 12 -w 1 --format json
cp out timings.json
run -x 12 -w 1 --format csv
cp out timings.csv
python3 - <<'PYTHON' || fail "exact_ns of 12 MHz and 1 wait state"
import json, struct, sys
from decimal import Decimal
from fractions import Fraction
tosc = "83.33333587646484375"
expected = [tosc, "166.6666717529296875", "91.6666717529296875", "13.33333587646484375",
            "53.33333587646484375", "68.33333587646484375", "126.6666717529296875",
            "91.6666717529296875", "23.33333587646484375", "361.66668701171875", "228",
            "33.33333587646484375", tosc, "500", "73.33333587646484375", "93.33333587646484375",
            "68.33333587646484375", "43.33333587646484375", "53.33333587646484375", "245",
            tosc, "108.33333587646484375", "73.33333587646484375", "227", "230",
            "58.33333587646484375", "73.33333587646484375", "98.33333587646484375",
            "73.33333587646484375", "53.33333587646484375", "73.33333587646484375",
            "53.33333587646484375"]
import csv
problems = []
texts = {"json": [repr(r["exact_ns"]) for r in json.load(open("timings.json"))],
         "csv": [r["exact_ns"] for r in csv.DictReader(open("timings.csv", newline=""))]}
for kind, shown in texts.items():
    if len(shown) != 32:
        problems.append(f"{kind}: {len(shown)} rows")
    for slot, (text, exact) in enumerate(zip(shown, expected)):
        # The nearest binary32 of the text, which for these values is the nearest Single.
        single = struct.unpack("<f", struct.pack("<f", float(text)))[0]
        if Fraction(single) != Fraction(exact):
            problems.append(f"{kind} slot {slot}: {text} reads back as {single!r}, not {exact}")
        # No shorter text does: one digit fewer, rounded, is another Single.
        digits = len(Decimal(text).normalize().as_tuple().digits)
        if digits > 1:
            shorter = float(f"{float(text):.{digits - 1}g}")
            if Fraction(struct.unpack("<f", struct.pack("<f", shorter))[0]) == Fraction(exact):
                problems.append(f"{kind} slot {slot}: {text} is not the shortest")
print(*problems, sep="\n")
sys.exit(1 if problems else 0)
PYTHON

# --- a device file as an editor of CR LF lines writes it -----------------------
# A byte-order mark, comments, blank and blank-looking lines, a comment after a
# value, an alias in another case and no line end after the last.
printf '\xef\xbb\xbftACC = 150\r\n\r\n# read times\r\n   \t\r\ntgLqV=60   # tOE\r\ntDF = 50' \
    >windows.txt
run -x 16 -w 1 --device @windows.txt --format csv
expect_eq "status of a CR LF device file" "$status" 0
expect_eq "the checks of a CR LF device file" "$(tr -d '\r' <out)" \
"$checks_csv
16,1,address access,257.5,150,107.5,pass,yes,windows,16
16,1,output enable,165.5,60,105.5,pass,yes,windows,16
16,1,output float,62.5,50,12.5,pass,no,windows,16"
expect_eq "nothing on standard error for a CR LF device file" "$(cat err)" ""

# --- lists that could never be held ------------------------------------------
# 40 million wait states, tried for each crystal, and as many combinations
# checked: each run computes in bounded memory with nothing written yet, the
# counts read again from the arguments each time they are searched.
counts=$(printf '0-999,%.0s' {1..19999})0-999
# The three run side by side, for a second.
questions=("--solve -x 16,20" "--solve -x 16 --format csv" "-x 16 --format json")
pids=()
for i in "${!questions[@]}"; do
    # shellcheck disable=SC2086
    "$acbus" ${questions[$i]} -w "$counts" -w "$counts" --device tACC=150,tOE=60 >"out$i" 2>"err$i" &
    pids+=($!)
done
sleep 1
for i in "${!questions[@]}"; do
    question=${questions[$i]} pid=${pids[$i]}
    peak_kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    kill "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    expect_eq "$question over lists too large to hold is still being computed" "$status" 143
    # About 34 MB with the sanitizers, 4 MB without them; the counts held
    # would take 160 MB.
    [ "${peak_kb:-0}" -gt 0 ] && [ "$peak_kb" -lt 40960 ] ||
        fail "$question: peak memory ${peak_kb:-?} kB"
    expect_eq "$question: nothing written while computing" "$(cat "out$i" "err$i")" ""
done

# --- every name the help lists ---------------------------------------------
# Each other name in parentheses after a device value makes the same check as
# the value's own name, in either case.
"$acbus" --help >help.txt
python3 - "$acbus" help.txt <<'PYTHON' || fail "the other names of the device values"
import re, subprocess, sys
acbus, help_file = sys.argv[1:]
text = open(help_file).read()
start = text.index("in parentheses:")
part = text[start:text.index("--board TIMES", start)]
entries = re.findall(r"^ +(t[A-Z]+) +[^(]*\(([^)]*)\)", part, flags=re.M)
def checks(name):
    run = subprocess.run([acbus, "-x", "16", "-w", "0", "--device", f"{name}=1", "--format", "csv"],
                         capture_output=True, text=True)
    return run.returncode, run.stdout, run.stderr
problems = []
if len(entries) != 11:
    problems.append(f"{len(entries)} device values in the help, not 11")
aliases = 0
for name, others in entries:
    own = checks(name)
    if own[0] != 0 or own[1].count("\n") != 2:
        problems.append(f"{name}: {own}")
    for other in re.split(r",\s*", others):
        aliases += 1
        for spelling in (other, other.lower()):
            if checks(spelling) != own:
                problems.append(f"{spelling} is not {name}: {checks(spelling)}")
if aliases != 23:
    problems.append(f"{aliases} other names in the help, not 23")
print(*problems, sep="\n")
sys.exit(1 if problems else 0)
PYTHON

# --- the worked examples of the help, the README and the manual page ----------
# Each command they show, run in the source tree, writes the lines they show
# under it, character for character.
"$acbus" --help >help.txt
python3 - "$acbus" "$examples/.." help.txt <<'PYTHON' || fail "the worked examples are the program's output"
import re, subprocess, sys
acbus, root, help_file = sys.argv[1:]

def help_examples():
    text = open(help_file).read()
    part = text[text.index("A worked example"):text.index("\nExit status")]
    runs = re.split(r"^\$ ", part, flags=re.M)[1:]
    return [(r.split("\n", 1)[0], r.split("\n", 1)[1]) for r in runs]

def readme_examples():
    text = open(f"{root}/README.md").read()
    part = text[text.index("## A design check"):]
    part = part[:part.index("\n## ", 1)]
    commands = re.findall(r"\(`(acbus [^`]*)`", part.replace("\n", " "))
    blocks = re.findall(r"(?:^    .*\n(?:\n(?=    ))?)+", part, flags=re.M)
    return list(zip(commands, ["".join(l[4:] if l.strip() else l for l in b.splitlines(True))
                               for b in blocks]))

def manual_examples():
    text = open(f"{root}/acbus.1").read()
    part = text[text.index("The example EPROM"):]
    blocks = [b.replace("\\-", "-").replace(" \\e\n", " ")
              for b in re.findall(r"^\.EX\n(.*?)^\.EE\n", part, re.M | re.S)]
    return list(zip(blocks[0::2], blocks[1::2]))

problems = []
for where, examples, count in (("--help", help_examples(), 3), ("README", readme_examples(), 2),
                               ("manual page", manual_examples(), 4)):
    if len(examples) != count:
        problems.append(f"{where}: {len(examples)} examples, not {count}")
    for command, shown in examples:
        arguments = command.split()
        if arguments[0] != "acbus":
            problems.append(f"{where}: {command!r} is not a command")
            continue
        out = subprocess.run([acbus] + arguments[1:], cwd=root, capture_output=True,
                             text=True).stdout
        if out.replace("\r\n", "\n").rstrip("\n") != shown.rstrip("\n"):
            problems.append(f"{where}: {command}:\n{out}against\n{shown}")
print(*problems, sep="\n")
sys.exit(1 if problems else 0)
PYTHON

# --- usage errors ------------------------------------------------------------
check_usage() {  # message, arguments...
    local message=$1
    shift
    run "$@"
    expect_eq "status of: $*" "$status" 2
    expect_eq "message of: $*" "$(cat err)" "acbus: $message"
    expect_eq "nothing on standard output for: $*" "$(wc -c <out)" 0
}
check_usage '--device name "tXYZ" is not a device or board value (see acbus --help)' \
    -x 16 -w 0 --device tXYZ=5
check_usage '--device tACC is given twice (as "tAA")' -x 16 -w 0 --device tACC=150,tAA=150
check_usage '--device label "sram" is given twice' -x 16 -w 0 --device sram:tAA=70 \
    --device sram:tAA=55
check_usage '--device label "float" is given twice' -x 16 -w 0 --device @float.txt \
    --device float:tDF=20
check_usage '--device label "my sram" may hold only letters, digits, - and _, at most 64 of them' -x 16 -w 0 \
    --device "my sram:tAA=70"
check_usage '--device sram: tACC has no value' -x 16 -w 0 --device tACC=150 --device sram:tAA
check_usage '--device tOE value "-60" is negative' -x 16 -w 0 --device tACC=150,tOE=-60
check_usage '--device tOE has no value' -x 16 -w 0 --device tACC=150,tOE=
check_usage '--device tACC value "e5" has no digit before its exponent' -x 16 -w 0 --device tACC=e5
check_usage '--device name "t\eOE\x07" is not a device or board value (see acbus --help)' \
    -x 16 -w 0 --device $'t\eOE\a=5'
check_usage '--device needs a value (see acbus --help)' -x 16 -w 0 --device
check_usage '--solve needs --device (see acbus --help)' --solve -x 16
check_usage "--explain does not go with --format json: table or html" \
    -x 16 -w 0 --device tACC=150 --explain --format json
check_usage "--explain does not go with --solve" --solve -x 16 --device tACC=150 --explain
check_usage '--board name "tACC" is not a board value (see acbus --help)' \
    -x 16 -w 0 --device tACC=1 --board tACC=1
printf 'tACC = 150\ntOE = 6O\n' >device.txt
check_usage '--device file "device.txt" line 2: tOE value "6O" is not a number of ns' \
    -x 16 -w 0 --device @device.txt
check_usage '--device tACC value "1,5" is not a number of ns: decimals take a point, not a comma' \
    -x 16 -w 0 --device tACC=1,5
: >empty.txt
check_usage '--device gives no value' -x 16 -w 0 --device @empty.txt --board latch=5
check_usage '--board latch_min 6 is above latch 5' \
    -x 16 -w 0 --device tWR=55 --board latch=5,latch_min=6
printf 'buffer = 2.5\nbuffer_min = 3\n' >board.txt
check_usage '--board buffer_min 3 is above buffer 2.5' --solve -x 16 --device tDH=40 --board @board.txt

check_usage '--tolerance value "100" has no unit: the tolerance is in ppm or %' \
    -x 20 -w 1 --device tACC=150 --tolerance 100
check_usage '--tolerance value "5 ms" is not a decimal number with ppm or % after it' \
    -x 20 -w 1 --device tACC=150 --tolerance '5 ms'
check_usage '--tolerance value "ppm" is not a decimal number with ppm or % after it' \
    -x 20 -w 1 --device tACC=150 --tolerance ppm
check_usage '--tolerance value "1E2ppm" is not a decimal number with ppm or % after it' \
    -x 20 -w 1 --device tACC=150 --tolerance 1E2ppm
check_usage '--tolerance value "-100ppm" is negative' -x 20 -w 1 --device tACC=150 --tolerance=-100ppm
check_usage '--tolerance value "100%" is not below 100 %' --solve -w 1 --device tACC=150 --tolerance 100%
check_usage '--tolerance value "1000000ppm" is not below 100 %' \
    -x 20 -w 1 --device tACC=150 --tolerance 1000000ppm
check_usage '--tolerance value "1.0000000000001ppm" has more decimals than 12 in ppm' \
    -x 20 -w 1 --device tACC=150 --tolerance 1.0000000000001ppm
check_usage '--tolerance is given twice' -x 20 -w 1 --device tACC=150 --tolerance 1% --tolerance 1%
check_usage '--tolerance needs --device (see acbus --help)' -x 20 -w 1 --tolerance 1%
check_usage '--tolerance needs a value (see acbus --help)' -x 20 -w 1 --device tACC=150 --tolerance
check_usage '--xtal-max value "fast" is not a number of MHz' --solve -w 1 --device tACC=150 --xtal-max fast
check_usage '--xtal-max value "20.0005" is not a whole number of kHz: the crystals go in steps of 0.001 MHz' \
    --solve -w 1 --device tACC=150 --xtal-max 20.0005
check_usage '--xtal-max value "0.000" is below 0.001 MHz' --solve -w 1 --device tACC=150 --xtal-max 0.000
check_usage '--xtal-max value "-5" is negative' --solve -w 1 --device tACC=150 --xtal-max -5
check_usage '--xtal-max value "1000000.001" is above 1000000 MHz' \
    --solve -w 1 --device tACC=150 --xtal-max 1000000.001
check_usage '--xtal-max is given twice' --solve -w 1 --device tACC=150 --xtal-max 50 --xtal-max 60
check_usage '--xtal-max needs --device (see acbus --help)' -x 20 -w 1 --xtal-max 50
check_usage '--xtal-max goes with --solve --wait alone or --format html' \
    --solve -x 20 --device tACC=150 --xtal-max 50
check_usage '--xtal-max goes with --solve --wait alone or --format html' \
    -x 20 -w 1 --device tACC=150 --xtal-max 50 --format csv
check_usage '--capture does not go with --tolerance or --xtal-max' \
    -x 20 -w 1 --capture capture.vcd --tolerance 100ppm

# --- files that cannot be read, and why ---------------------------------------
check_usage '--device file "missing.txt" cannot be read: No such file or directory' \
    -x 16 -w 0 --device @missing.txt
check_usage '--device file cannot be read: no file name after @' -x 16 -w 0 --device @
mkdir parts
check_usage '--device file "parts" cannot be read: is a directory, not a regular file' \
    -x 16 -w 0 --device @parts
check_usage '--device file "/proc/self/mem" cannot be read: Input/output error' \
    -x 16 -w 0 --device @/proc/self/mem
# Devices that never end, and a FIFO that nobody writes: each is refused at
# once, not read until memory or patience runs out.
check_usage '--device file "/dev/zero" cannot be read: is a character device, not a regular file' \
    -x 16 -w 0 --device @/dev/zero
check_usage '--board file "/dev/urandom" cannot be read: is a character device, not a regular file' \
    -x 16 -w 0 --device tACC=150 --board @/dev/urandom
mkfifo pipe
timeout 10 "$acbus" -x 16 -w 0 --device @pipe >out 2>err </dev/null
status=$?
expect_eq "status of a FIFO that nobody writes" "$status" 2
expect_eq "message of a FIFO that nobody writes" "$(cat err)" \
    'acbus: --device file "pipe" cannot be read: is a FIFO, not a regular file'
expect_eq "nothing on standard output for a FIFO" "$(wc -c <out)" 0

# A file its reader may not read: root reads anything, so root runs the case
# as nobody.
printf 'tACC = 150\n' >secret.txt
chmod 000 secret.txt
if [ "$(id -u)" = 0 ]; then
    if setpriv --reuid=65534 --regid=65534 --clear-groups "$acbus" --version >/dev/null 2>&1; then
        chmod 755 "$work"
        as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    else
        echo "SKIP: an unreadable file: root cannot run the program as nobody here (no setpriv, or nobody may not reach it)"
        as_nobody=()
    fi
else
    as_nobody=(env)
fi
if [ ${#as_nobody[@]} -gt 0 ]; then
    "${as_nobody[@]}" "$acbus" -x 16 -w 0 --device @secret.txt >out 2>err </dev/null
    status=$?
    expect_eq "status of an unreadable file" "$status" 2
    expect_eq "message of an unreadable file" "$(cat err)" \
        'acbus: --device file "secret.txt" cannot be read: Permission denied'
    expect_eq "nothing on standard output for an unreadable file" "$(wc -c <out)" 0
fi

# --- files that are too large, and what a message shows of them ---------------
# A 100 MB file (sparse: it takes no room) is refused by its size, unread.
truncate -s 100M huge.txt
check_usage '--device file "huge.txt" is larger than 64 KiB' -x 16 -w 0 --device @huge.txt
{
    printf 'latch = 5\n'
    head -c 1025 /dev/zero | tr '\0' '#'
    printf '\n'
} >wide.txt
check_usage '--board file "wide.txt" line 2 is longer than 1 KiB' \
    -x 16 -w 0 --device tACC=150 --board @wide.txt
# A file of NUL bytes and a name of 100,000 characters: each quoted to 60.
head -c 1000 /dev/zero >nul.txt
nuls=$(printf '\\x00%.0s' {1..60})
LC_ALL=C.UTF-8 check_usage \
    "--device file \"nul.txt\" line 1: name \"$nuls…\" is not a device or board value (see acbus --help)" \
    -x 16 -w 0 --device @nul.txt
long_name=$(head -c 100000 /dev/zero | tr '\0' 'n')
LC_ALL=C run -x 16 -w 0 --device "$long_name=5"
expect_eq "status of a name of 100,000 characters" "$status" 2
expect_eq "message of a name of 100,000 characters" "$(cat err)" \
    "acbus: --device name \"${long_name:0:60}...\" is not a device or board value (see acbus --help)"
# Two device files of an editor that starts each with a byte-order mark, one
# after the other: the second mark stands visibly before its name.
printf '\xef\xbb\xbftACC = 150\n' >first.txt
printf '\xef\xbb\xbftDF = 50\n' >second.txt
cat first.txt second.txt >both.txt
LC_ALL=C.UTF-8 check_usage \
    '--device file "both.txt" line 2: name "\u{FEFF}tDF" is not a device or board value (see acbus --help)' \
    -x 16 -w 0 --device @both.txt

# A fault of the calculation, as in batch use.
run --solve -x 16,0 --device tACC=150
expect_eq "status of a crystal of 0" "$status" 3
expect_eq "message of a crystal of 0" "$(cat err)" "acbus: --xtal 0: Division by zero"
expect_eq "nothing on standard output after a fault" "$(wc -c <out)" 0
expect_runs "a fault of the checks names the combination" 3 "" \
    "acbus: --xtal 0 --wait 1: Division by zero" "-x 0 -w 1 --device tACC=1"

end_tests "all design runs passed"
