#!/usr/bin/env bash
# The terminal's size picks the screen: 80 columns or more give the 80-column
# screen (terminal_pages.sh), 40 to 79 the 40-column one, and a terminal with
# fewer than 40 columns or 24 lines is refused before anything is drawn.
source "$(dirname "$0")/lib/terminal.bash" || exit 1

# 60 columns: lines break at column 40, and the rows scroll.
page_one_40='TLLYV max      -7.5 nS
ALE Low to READY Setup
TCLYX max      32.5 nS
READY Hold After CLKOUT Low
TLLYX min      47.5 nS
READY Hold After ALE Low
TLLYX max      85.0 nS
READY Hold After ALE Low
TAVGV max      50.0 nS
Address Valid To BUSWIDTH Setup
TLLGV max       2.5 nS
ALE Low to BUSWIDTH Setup
TAVDV max     132.5 nS
Address Valid To Input Data Valid
TRLDV max      40.5 nS
RD# Active To Input Data Valid
TCLDV max      12.5 nS
CLKOUT Low To Input Data Valid
TRHDZ max      62.5 nS
End Of RD# To Input Data Float

Press any key to continue...'
page_two_40='RD# Rising Edge To ALE Rising Edge
TRHLH max      87.5 nS
RD# Rising Edge To ALE Rising Edge
TLLWL min      52.5 nS
ALE Falling Edge To WR# Falling Edge
TQVWH min      39.5 nS
Data Stable To WR# Rising Edge
TWLWH min      42.5 nS   WR# Low Period
TWHQX min      37.5 nS
Data Hold After WR# Rising Edge
TWHLH min      52.5 nS
WR# Rising Edge To ALE Rising Edge
TWHLH max      77.5 nS
WR# Rising Edge To ALE Rising Edge
TWHBX min      52.5 nS
BHE#,INST, After WR# Rising Edge
TWHAX min      32.5 nS
AD8-15 HOLD After WR# Rising
TRHBX min      52.5 nS
BHE#,INST, After RD# Rising Edge
TRHAX min      32.5 nS
AD8-15 HOLD After RD# Rising

$'

start_program 60 25
wait_for_screen "60 columns: the first prompt" 'These AC Timings are based on the 8XC196
KC data
sheet number 270741-002 except TWLWH=TOS
C-20


XTAL FREQ'
wait_for_cursor "60 columns: at the first prompt" "15 6 1"
send 1 6 Enter 0 Enter
wait_for_screen "60 columns: page 1" "$page_one_40"
wait_for_cursor "60 columns: at the key wait" "0 23 0"
send x
wait_for_status "60 columns: a normal run" 0
wait_for_screen "60 columns: page 2 and the prompt" "$page_two_40"
wait_for_cursor "60 columns: the shell goes on" "2 23 1"

# Too small: the message on standard error, status 2, and the line written
# before the program is still there, so nothing was drawn.
for size in "30 25" "39 25" "80 23"; do
    read -r columns lines <<<"$size"
    start_program "$columns" "$lines" "echo before;"
    wait_for_status "$columns x $lines: refused" 2
    wait_for "$columns x $lines: the message" \
        "acbus: the terminal has $columns columns and $lines lines; it needs at least 40 columns and 24 lines" \
        cat "$work/err"
    wait_for_screen "$columns x $lines: nothing drawn" $'before\n$'
    [ -e "$work/ACBUSREP" ] && fail "$columns x $lines: a report"
    wait_for "$columns x $lines: terminal settings" "$(cat "$work/stty.before")" \
        cat "$work/stty.after"
done

end_tests
