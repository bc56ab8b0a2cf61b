#!/usr/bin/env bash
# A whole run on an 80 x 25 terminal: the two pages exactly, the cursor where
# the model has it and shown only at the prompts, the shell going on below the
# second page with the terminal's settings as they were.
source "$(dirname "$0")/lib/terminal.bash" || exit 1

source "$e2e_lib/pages_16_0.bash" || exit 1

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
