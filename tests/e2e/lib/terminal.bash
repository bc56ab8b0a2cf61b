# The built program in a real terminal emulator: tmux on a private socket, a
# window of a fixed size, keys sent as the terminal sends them, the screen read
# back with capture-pane. Every wait polls until its condition holds, with a
# generous limit for a loaded machine.
#
# Sourced by the terminal tests with the program's path as $1. Each test has
# its own socket and directory, both removed at its end.

source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1
acbus=$(realpath "$1")
if ! command -v tmux >/dev/null; then
    echo "tmux is not installed"
    exit 77
fi

work=$(mktemp -d)
socket_base="acbus-$(basename "$0" .sh)-$$"
socket=$socket_base
runs=0
WAIT_LIMIT=${WAIT_LIMIT:-30}  # seconds

tm() { tmux -L "$socket" "$@"; }

finish_tests() {
    tm kill-server 2>/dev/null
    rm -rf "$work"
}
trap finish_tests EXIT
# A signal ends the test through its exit, so the cleanup runs then too.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# A kill that no trap sees (SIGKILL, as a time limit may send it) still ends
# the test's servers: a watchdog outside the test's process tree, so that no
# kill of that tree reaches it, waits for the test to be gone and then ends
# every server on the test's sockets.
start_watchdog() {
    local test_pid=$$ socket_dir="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)"
    (setsid bash -c '
        while kill -0 "$1" 2>/dev/null; do sleep 0.2; done
        for path in "$2/$3" "$2/$3"-*; do
            [ -S "$path" ] && tmux -S "$path" kill-server 2>/dev/null
        done
        rm -rf "$4"' watchdog "$test_pid" "$socket_dir" "$socket_base" "$work" \
        </dev/null >/dev/null 2>&1 &)
}
start_watchdog

# Runs the program in a new terminal of `columns` x `lines`, from a shell
# script in the test directory that notes the terminal's settings before and
# after it, its exit status, and then goes on as an interactive shell with the
# prompt "$ ". Further arguments are put in front of the program's command.
# The script runs as a job of an interactive shell, as a program started from
# a shell prompt does, so that a stop really stops it.
start_program() {  # columns lines [prefix...]
    local columns=$1 lines=$2
    shift 2
    # Each run gets a server of its own: a new session started on the socket of
    # a server that is still shutting down can be lost with it.
    tm kill-server 2>/dev/null
    runs=$((runs + 1))
    socket="$socket_base-$runs"
    rm -f "$work"/status "$work"/stty.* "$work"/ACBUSREP "$work"/err "$work"/out.bytes
    cat >"$work/run.sh" <<SCRIPT
cd "$work" || exit 1
export LC_ALL=C.UTF-8 HISTFILE=/dev/null
stty -g >stty.before
$* "$acbus" 2>err
echo \$? >status.new
stty -g >stty.after
mv status.new status
PS1='\$ ' exec bash --norc --noprofile -i
SCRIPT
    tm -f /dev/null new-session -d -x "$columns" -y "$lines" -s run \
        "bash --norc --noprofile -i -c 'sh $work/run.sh; exit'" \; \
        set -g status off \; set -s escape-time 0 \; set -g remain-on-exit on
}

# Keeps the program's output bytes, from now on, in out.bytes.
record_output() {
    tm pipe-pane -O -t run "cat >>$work/out.bytes"
}

send() { tm send-keys -t run "$@"; }

screen() { tm capture-pane -p -t run; }

cursor() { tm display -p -t run '#{cursor_x} #{cursor_y} #{cursor_flag}'; }

# The pid of the program, once it runs in the terminal's session.
program_pid() {
    local session
    session=$(tm display -p -t run '#{pane_pid}')
    pgrep -s "$session" -x acbus
}

# "S" when the program is asleep in the kernel at each of 20 looks, else the
# state it was found in: a wait that spins is never asleep.
program_sleeps() {
    local pid state
    pid=$(program_pid) || return
    for _ in $(seq 20); do
        state=$(ps -o stat= -p "$pid" | cut -c1)
        [ "$state" = S ] || { echo "$state"; return; }
        sleep 0.02
    done
    echo S
}

# Polls `command...` until its output is `expected`; on timeout a failure
# named `what` with the difference.
wait_for() {  # what expected command...
    local what=$1 expected=$2
    shift 2
    local actual deadline=$((SECONDS + WAIT_LIMIT))
    while :; do
        actual=$("$@" 2>/dev/null)
        [ "$actual" = "$expected" ] && return 0
        if ((SECONDS >= deadline)); then
            fail "$what"
            diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | head -30
            return 1
        fi
        sleep 0.05
    done
}

wait_for_screen() { wait_for "$1 (screen)" "$2" screen; }
wait_for_cursor() { wait_for "$1 (cursor x y shown)" "$2" cursor; }

status_of_run() { cat "$work/status" 2>/dev/null; }
wait_for_status() { wait_for "$1 (exit status)" "$2" status_of_run; }

# Lines of the screen from `first` to `last` (counted from 1).
screen_lines() { screen | sed -n "$1,$2p"; }

# The report's "XTAL FREQ" line when `entry` is typed at the first prompt,
# as the redirected program writes it.
xtal_line_for() {  # entry
    local dir
    dir=$(mktemp -d -p "$work")
    (cd "$dir" && printf '%s\r0\r\r' "$1" | "$acbus" >/dev/null)
    grep -a '^XTAL FREQ' "$dir/ACBUSREP" | tr -d '\r'
}
report_xtal_line() { grep -a '^XTAL FREQ' "$work/ACBUSREP" 2>/dev/null | tr -d '\r'; }

