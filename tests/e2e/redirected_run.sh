#!/usr/bin/env bash
# The built program without a terminal: keys from a pipe, the screen as text
# on standard output, the report in the current directory.
set -u
acbus=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

expect_eq() {  # name, actual, expected
    if [ "$2" != "$3" ]; then
        fail "$1"
        diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | head -20
    fi
}

page_one='These AC Timings are based on the 8XC196KC data
sheet number 270741-002 except TWLWH=TOSC-20


XTAL FREQ      16
WAIT STATES     0
TOSC           62.5 nS   XTAL Cycle Time
TCLCL         125.0 nS   CLKOUT Cycle Time ( Equals One Wait State )
TAVYV max      50.0 nS   Address Valid to READY Setup
TLLYV max      -7.5 nS   ALE Low to READY Setup
TCLYX max      32.5 nS   READY Hold After CLKOUT Low
TLLYX min      47.5 nS   READY Hold After ALE Low
TLLYX max      85.0 nS   READY Hold After ALE Low
TAVGV max      50.0 nS   Address Valid To BUSWIDTH Setup
TLLGV max       2.5 nS   ALE Low to BUSWIDTH Setup
TAVDV max     132.5 nS   Address Valid To Input Data Valid
TRLDV max      40.5 nS   RD# Active To Input Data Valid
TCLDV max      12.5 nS   CLKOUT Low To Input Data Valid
TRHDZ max      62.5 nS   End Of RD# To Input Data Float

Press any key to continue...'
page_two='TLHLH         250.0 nS   ALE Cycle Time
TLHLL min      52.5 nS   ALE High Period
TLHLL max      72.5 nS   ALE High Period
TAVLL min      47.5 nS   Address Setup To ALE Falling Edge
TLLAX min      22.5 nS   Address Hold After ALE Falling Edge
TLLRL min      32.5 nS   ALE Falling Edge To RD# Falling Edge
TRLRH min      57.5 nS   RD# Low Period
TRHLH min      62.5 nS   RD# Rising Edge To ALE Rising Edge
TRHLH max      87.5 nS   RD# Rising Edge To ALE Rising Edge
TLLWL min      52.5 nS   ALE Falling Edge To WR# Falling Edge
TQVWH min      39.5 nS   Data Stable To WR# Rising Edge
TWLWH min      42.5 nS   WR# Low Period
TWHQX min      37.5 nS   Data Hold After WR# Rising Edge
TWHLH min      52.5 nS   WR# Rising Edge To ALE Rising Edge
TWHLH max      77.5 nS   WR# Rising Edge To ALE Rising Edge
TWHBX min      52.5 nS   BHE#,INST, After WR# Rising Edge
TWHAX min      32.5 nS   AD8-15 HOLD After WR# Rising
TRHBX min      52.5 nS   BHE#,INST, After RD# Rising Edge
TRHAX min      32.5 nS   AD8-15 HOLD After RD# Rising'

# The report of that run, byte for byte: the 37 lines with CR LF (1691
# bytes), 0x1A, and as filler the bytes that the record buffer still holds
# from the thirteenth record.
{
    printf '8XC196KC AC TIMINGS\r\n \r\nXTAL FREQ  16   MHz\r\nWAIT STATES 0 \r\n \r\n'
    printf '%s\n' "$page_one" | sed -n '7,19p' | sed 's/^\(.\{10\}\)    /\1/; s/$/\r/'
    printf '%s\n' "$page_two" | sed 's/^\(.\{10\}\)    /\1/; s/$/\r/'
} >expected_text
{
    cat expected_text
    printf '\032'
    tail -c +1565 expected_text | head -c 100
} >expected_report
expect_eq "expected report size" "$(stat -c %s expected_report)" 1792

# The end of input is the key at the pause.
out=$(printf '16\n0\n' | "$acbus")
status=$?
expect_eq "exit status of a normal run" "$status" 0
expect_eq "both pages" "$out" "$page_one"$'\n\f\n'"$page_two"
expect_eq "report size" "$(stat -c %s ACBUSREP)" 1792
expect_eq "report title line" "$(head -c 21 ACBUSREP | od -An -c | tr -s ' ')" \
    "$(printf '8XC196KC AC TIMINGS\r\n' | od -An -c | tr -s ' ')"
expect_eq "end-of-file byte" "$(od -An -tx1 -j 1691 -N 1 ACBUSREP | tr -d ' ')" 1a

# A standard output whose reader has gone before the program writes does not
# cut the run short. The fifos set the order without a sleep: the reader
# opens and leaves before the keys are sent, and nothing is written before the
# keys have come.
rm -f ACBUSREP
mkfifo keys screen
"$acbus" <keys >screen &
pid=$!
exec 3>keys 4<screen
exec 4<&-
printf '16\n0\n' >&3
exec 3>&-
wait "$pid"
status=$?
rm -f keys screen
expect_eq "exit status after a closed output" "$status" 0
if ! cmp -s ACBUSREP expected_report; then
    fail "report after a closed output"
    cmp ACBUSREP expected_report
fi

# A frequency of 0 stops the run with status 3 and no report.
rm -f ACBUSREP
out=$(printf '0\n0\n' | "$acbus")
status=$?
expect_eq "status after a run-time error" "$status" 3
expect_eq "division by zero lines" "$(printf '%s\n' "$out" | tail -n 3)" \
    "WAIT STATES     0

Division by zero at address 1F6A:0212"
[ -e ACBUSREP ] && fail "a report after a division by zero"

# A file-size limit that leaves room for one record.
rm -f ACBUSREP
out=$(printf '16\n0\n' | prlimit --fsize=128 "$acbus")
status=$?
expect_eq "status after disk full" "$status" 3
expect_eq "disk full line" "$(printf '%s\n' "$out" | tail -n 1)" "Disk full at address 1F6A:07E1"
expect_eq "file size after disk full" "$(stat -c %s ACBUSREP)" 128

# A report name that is a symbolic link is replaced; its target stays as it was.
rm -f ACBUSREP
echo "precious" >target
ln -s target ACBUSREP
printf '16\n0\n' | "$acbus" >/dev/null
[ -L ACBUSREP ] && fail "the report is still a link"
expect_eq "link target untouched" "$(cat target)" "precious"
expect_eq "report replacing a link" "$(stat -c %s ACBUSREP)" 1792

# A directory that cannot be written: the creation is refused.
mkdir locked
chmod 555 locked
if [ "$(id -u)" = 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$work"
else
    as_user=()
fi
out=$(cd locked && printf '16\n0\n' | "${as_user[@]}" "$acbus")
status=$?
expect_eq "status after a refused creation" "$status" 3
expect_eq "too many files line" "$(printf '%s\n' "$out" | tail -n 1)" \
    "Too many files at address 1F6A:06B4"

[ "$failures" = 0 ] && echo "all redirected runs passed"
[ "$failures" = 0 ]
