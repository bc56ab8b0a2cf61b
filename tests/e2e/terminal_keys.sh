#!/usr/bin/env bash
# The line editor's keys sent as a terminal sends them, each run checked by
# the entry it leaves in the report's "XTAL FREQ" line; insert mode is drawn
# as the block cursor, the normal shape is the underline.
source "$(dirname "$0")/lib/terminal.bash" || exit 1

source "$e2e_lib/pages_16_0.bash" || exit 1

# Types `keys` (send-keys names) at the first prompt, then Enter, 0, Enter and
# a key at the pause; the report must show the frequency `entry`.
entry_of_keys() {  # what entry keys...
    local what=$1 entry=$2
    shift 2
    start_program 80 25
    wait_for_cursor "$what: at the first prompt" "15 4 1" || return
    for key in "$@"; do send "$key"; done
    send Enter
    wait_for_screen "$what: the second prompt" \
        "$(screen_lines 1 5)"$'\nWAIT STATES' || return
    send 0 Enter
    wait_for_cursor "$what: at the key wait" "0 22 0" || return
    send x
    wait_for_status "$what: the run ends" 0 || return
    wait_for "$what" "$(xtal_line_for "$entry")" report_xtal_line
}

entry_of_keys "Left and overwrite" 193 1 2 3 Left Left 9
entry_of_keys "Ins inserts" 1923 1 2 3 Left Left IC 9
entry_of_keys "Left switches insert off" 193 1 2 3 IC Left Left 9
entry_of_keys "Del" 13 1 2 3 Left Left DC
entry_of_keys "BSpace" 16 1 7 6 BSpace BSpace 6
entry_of_keys "Escape erases the entry" 45 1 2 3 Escape 4 5
entry_of_keys "C-End erases to the end" 12 1 2 3 4 5 Left Left Left C-End
entry_of_keys "End, then more" 123456 1 2 3 4 5 Left Left Left End 6
entry_of_keys "Right after Left" 1293 1 2 3 Left Left Right IC 9
entry_of_keys "Home, Up, Down, F1, C-Left, C-Right are refused" 12 \
    1 Home Up Down F1 C-Left C-Right 2
entry_of_keys "C-Home and C-PgDn" 12 1 C-Home 2
entry_of_keys "Tab to the next stop" "1       2" 1 Tab 2

# Del past a code 7, which takes no place on the screen: the end moves one
# position left of where it was, so End and 9 write over the old 3.
start_program 80 25
wait_for_cursor "Del past a bell: at the first prompt" "15 4 1"
for key in 1 2 C-g 3 Left Left Left DC End 9; do send "$key"; done
wait_for_screen "Del past a bell" "$header"$'\n\n\nXTAL FREQ      329'
send Enter
wait_for "Del past a bell: refused" "?Redo from start" screen_lines 6 6
send C-c
wait_for_status "Del past a bell: the break" 3

# The cursor's shapes, from the bytes the program sends: the block once Ins is
# pressed, the underline again after Left, the terminal's own at the end.
last_shape() {
    grep -ao $'\e\\[[0-9] q' "$work/out.bytes" 2>/dev/null | tail -n 1 | cut -c2-
}
start_program 80 25
wait_for_cursor "shapes: at the first prompt" "15 4 1"
record_output
# One typed digit is one cell: the cursor hidden, the digit, the cursor shown.
send 1
wait_for "one digit, the bytes sent" "$(printf '\e[?25l1\e[?25h' | od -An -c)" \
    sh -c "od -An -c <'$work/out.bytes'"
send 2
wait_for_screen "shapes: typed" "$header"$'\n\n\nXTAL FREQ      12'
send IC
wait_for "shapes: the block in insert mode" "[1 q" last_shape
wait_for_cursor "shapes: Ins leaves the cursor" "17 4 1"
send Left
wait_for "shapes: the underline after Left" "[3 q" last_shape
wait_for_cursor "shapes: Left moves the cursor" "16 4 1"
send C-c
wait_for_status "shapes: the break" 3
wait_for "shapes: the default shape at the end" "[0 q" last_shape

# The PC characters drawn as their glyphs in a UTF-8 locale, as ASCII with
# "?" for the rest in another; Ctrl-A is code 1, a typed "é" code 130.
for locale in C.UTF-8 C; do
    start_program 80 25 "LC_ALL=$locale"
    wait_for_cursor "glyphs in $locale: at the first prompt" "15 4 1"
    send C-a é
    if [ "$locale" = C ]; then shown='??'; else shown='☺é'; fi
    wait_for_screen "glyphs in $locale" "$header"$'\n\n\nXTAL FREQ      '"$shown"
    wait_for_cursor "glyphs in $locale: after them" "17 4 1"
done

end_tests
