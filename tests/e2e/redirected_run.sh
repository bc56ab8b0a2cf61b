#!/usr/bin/env bash
# The built program without a terminal: keys from a pipe, the screen as text
# on standard output, the report in the current directory.
source "$(dirname "$0")/lib/common.bash" || exit 1
acbus=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

source "$e2e_lib/pages_16_0.bash" || exit 1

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
make_locked_directory
out=$(cd locked && printf '16\n0\n' | "${as_user[@]}" "$acbus")
status=$?
expect_eq "status after a refused creation" "$status" 3
expect_eq "too many files line" "$(printf '%s\n' "$out" | tail -n 1)" \
    "Too many files at address 1F6A:06B4"

end_tests "all redirected runs passed"
