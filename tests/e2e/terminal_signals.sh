#!/usr/bin/env bash
# Breaks, signals and the terminal given back: Ctrl-C typed and SIGINT sent
# are the break, SIGTERM leaves the terminal's settings as they were, a stop
# gives the terminal back and a continue or a resize draws the screen again.
source "$(dirname "$0")/lib/terminal.bash" || exit 1

source "$e2e_lib/pages_16_0.bash" || exit 1
entry_screen="$header"$'\n\n\nXTAL FREQ      12'

# Starts a run and types 1 2 at the first prompt.
start_entry() {  # what
    start_program 80 25
    wait_for_cursor "$1: at the first prompt" "15 4 1"
    send 1 2
    wait_for_screen "$1: the typed entry" "$entry_screen"
    wait_for_cursor "$1: after the typed entry" "17 4 1"
}

settings_as_before() {  # what
    wait_for "$1: terminal settings as before" "$(cat "$work/stty.before")" \
        cat "$work/stty.after"
}

# Ctrl-C typed in an entry, and SIGINT sent during one, end with the break.
for how in typed sent; do
    start_entry "break $how"
    if [ "$how" = typed ]; then send C-c; else kill -INT "$(program_pid)"; fi
    wait_for_status "break $how" 3
    wait_for_screen "break $how: the report of the break" "$entry_screen"$'\n*Break*\n$'
    wait_for_cursor "break $how: the shell goes on" "2 6 1"
    settings_as_before "break $how"
    [ -e "$work/ACBUSREP" ] && fail "break $how: a report"
done

# SIGINT at the key wait is the key.
start_program 80 25
wait_for_cursor "break at the key wait: at the first prompt" "15 4 1"
send 1 6 Enter 0 Enter
wait_for_cursor "break at the key wait: waiting" "0 22 0"
kill -INT "$(program_pid)"
wait_for_status "break at the key wait: the run goes on" 0
wait_for "break at the key wait: the report" "XTAL FREQ  16   MHz" report_xtal_line

# SIGTERM during an entry, and at the key wait (where the cursor is hidden):
# the process ends by it, the terminal as it was, the cursor visible.
start_entry "SIGTERM in an entry"
kill -TERM "$(program_pid)"
wait_for_status "SIGTERM in an entry" $((128 + 15))
settings_as_before "SIGTERM in an entry"
wait_for "SIGTERM in an entry: the cursor visible" 1 tm display -p -t run '#{cursor_flag}'

start_program 80 25
wait_for_cursor "SIGTERM at the key wait: at the first prompt" "15 4 1"
send 1 6 Enter 0 Enter
wait_for_cursor "SIGTERM at the key wait: waiting" "0 22 0"
kill -TERM "$(program_pid)"
wait_for_status "SIGTERM at the key wait" $((128 + 15))
settings_as_before "SIGTERM at the key wait"
wait_for "SIGTERM at the key wait: the cursor visible" 1 tm display -p -t run '#{cursor_flag}'

# The other signals whose default ends the process, SIGPIPE and SIGXFSZ
# among them: the terminal given back, then the end by that same signal.
for signal_name in USR1 PIPE XFSZ; do
    start_program 80 25
    wait_for_cursor "SIG$signal_name: at the first prompt" "15 4 1"
    send 1 6 Enter 0 Enter
    wait_for_cursor "SIG$signal_name: at the key wait" "0 22 0"
    kill -"$signal_name" "$(program_pid)"
    wait_for_status "SIG$signal_name" $((128 + $(kill -l "$signal_name")))
    settings_as_before "SIG$signal_name"
    wait_for "SIG$signal_name: the cursor visible" 1 tm display -p -t run '#{cursor_flag}'
done

# SIGTSTP from outside: stopped with the terminal given back; SIGCONT: raw
# mode again and the screen drawn in full over what was written meanwhile.
# Once during an entry, once at the key wait (where the cursor is hidden).
stop_and_continue() {  # what cursor-while-running
    local what=$1 cursor_running=$2 pid tty before
    pid=$(program_pid)
    tty=$(tm display -p -t run '#{pane_tty}')
    before=$(screen)
    kill -TSTP "$pid"
    wait_for "$what: the process is stopped" T sh -c "ps -o stat= -p $pid | cut -c1"
    wait_for "$what: terminal settings while stopped" "$(cat "$work/stty.before")" \
        stty -g -F "$tty"
    wait_for "$what: the cursor visible while stopped" 1 tm display -p -t run '#{cursor_flag}'
    printf '\e[5;1Hwritten while stopped' >"$tty"
    kill -CONT "$pid"
    wait_for_screen "$what: continued, drawn again" "$before"
    wait_for_cursor "$what: continued, the cursor back" "$cursor_running"
}

start_entry "stop in an entry"
stop_and_continue "stop in an entry" "17 4 1"
send 3 Enter 0 Enter
wait_for_cursor "stop at the key wait: waiting" "0 22 0"
stop_and_continue "stop at the key wait" "0 22 0"
send x
wait_for_status "after the stops: a normal run" 0
wait_for "after the stops: the report" "$(xtal_line_for 123)" report_xtal_line
settings_as_before "after the stops"

# A resize draws the screen again, within the new size and without wrapping.
start_program 80 25
wait_for_cursor "resize: at the first prompt" "15 4 1"
send 1 6 Enter 0 Enter
wait_for_cursor "resize: at the key wait" "0 22 0"
page_one=$(screen)
tty=$(tm display -p -t run '#{pane_tty}')
printf '\e[3;1Hwritten before the resize' >"$tty"
tm resize-window -t run -x 50 -y 25
wait_for_screen "resize: 50 columns" "$(printf '%s\n' "$page_one" | cut -c1-50 | sed 's/ *$//')"
wait_for_cursor "resize: 50 columns" "0 22 0"
tm resize-window -t run -x 80 -y 25
wait_for_screen "resize: 80 columns again" "$page_one"
send x
wait_for_status "resize: a normal run" 0

end_tests
