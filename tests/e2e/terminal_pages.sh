#!/usr/bin/env bash
# A whole run on an 80 x 25 terminal: the two pages exactly, the cursor where
# the model has it and shown only at the prompts, the shell going on below the
# second page with the terminal's settings as they were.
source "$(dirname "$0")/lib/terminal.bash" || exit 1

header='These AC Timings are based on the 8XC196KC data
sheet number 270741-002 except TWLWH=TOSC-20'
page_one="$header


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

Press any key to continue..."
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

for size in 25 24; do
    start_program 80 "$size"
    # The cursor, shown, after the prompt at line 5 column 16.
    wait_for_screen "$size lines: the first prompt" "$header"$'\n\n\nXTAL FREQ'
    wait_for_cursor "$size lines: at the first prompt" "15 4 1"
    send 1 6
    wait_for_screen "$size lines: the typed entry" "$header"$'\n\n\nXTAL FREQ      16'
    wait_for_cursor "$size lines: after the typed entry" "17 4 1"
    wait_for "$size lines: asleep at the prompt" S program_sleeps
    send Enter 0 Enter
    # Page 1, the cursor hidden at line 23 column 1 during the key wait.
    wait_for_screen "$size lines: page 1" "$page_one"
    wait_for_cursor "$size lines: at the key wait" "0 22 0"
    wait_for "$size lines: asleep at the key wait" S program_sleeps
    send x
    # Page 2; after the end the shell's prompt at line 21 column 1.
    wait_for_status "$size lines: a normal run" 0
    wait_for_screen "$size lines: page 2 and the prompt" "$page_two"$'\n\n$'
    wait_for_cursor "$size lines: the shell goes on" "2 20 1"
    wait_for "$size lines: terminal settings after the run" "$(cat "$work/stty.before")" \
        cat "$work/stty.after"
    wait_for "$size lines: the report" "XTAL FREQ  16   MHz" report_xtal_line
done

end_tests
