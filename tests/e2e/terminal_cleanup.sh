#!/usr/bin/env bash
# A terminal test ends its own tmux servers however it ends: killed by a
# signal it can catch, and killed by SIGKILL, which no trap sees.
source "$(dirname "$0")/lib/common.bash" || exit 1
acbus=$(realpath "$1")
if ! command -v tmux >/dev/null; then
    echo "tmux is not installed"
    exit 77
fi
socket_dir="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)"
script="$e2e_lib/../terminal_pages.sh"
test_pid=

# The sockets of the terminal test with `pid` that a server still answers on.
live_servers() {  # pid
    local path
    for path in "$socket_dir/acbus-terminal_pages-$1" "$socket_dir/acbus-terminal_pages-$1"-*; do
        [ -S "$path" ] && tmux -S "$path" list-sessions >/dev/null 2>&1 && echo "$path"
    done
}

# Whatever this test leaves is ended too.
cleanup() {
    [ -n "$test_pid" ] && kill -KILL "$test_pid" 2>/dev/null
    [ -n "$test_pid" ] && for path in $(live_servers "$test_pid"); do
        tmux -S "$path" kill-server
    done
}
trap cleanup EXIT

for signal in TERM KILL; do
    bash "$script" "$acbus" >/dev/null 2>&1 &
    test_pid=$!
    deadline=$((SECONDS + 30))
    until [ -n "$(live_servers "$test_pid")" ] || ((SECONDS >= deadline)); do sleep 0.05; done
    [ -n "$(live_servers "$test_pid")" ] || fail "the terminal test with $signal started no server"
    kill -"$signal" "$test_pid"
    wait "$test_pid" 2>/dev/null
    deadline=$((SECONDS + 10))
    until [ -z "$(live_servers "$test_pid")" ] || ((SECONDS >= deadline)); do sleep 0.05; done
    expect_eq "servers left after SIG$signal" "$(live_servers "$test_pid")" ""
done
end_tests "every terminal test ends its servers"
