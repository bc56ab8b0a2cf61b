#!/usr/bin/env bash
# The report file under many runs at once and under a kill: the directory
# always holds one whole report (the previous one or a new one) and nothing else.
source "$(dirname "$0")/lib/common.bash" || exit 1
acbus=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The report of one run with these entries, made alone in a directory of its own.
report_of() {  # frequency, wait states, file to write
    local dir
    dir=$(mktemp -d -p "$work")
    (cd "$dir" && printf '%s\n%s\n' "$1" "$2" | "$acbus" >/dev/null)
    mv "$dir/ACBUSREP" "$3"
    rmdir "$dir"
}

only_the_report() {  # directory
    [ "$(ls -A "$1")" = ACBUSREP ]
}

# ---- Fifty runs at once in one directory --------------------------------
run=$work/together
mkdir "$run"
gate=$work/gate
pids=()
for frequency in $(seq 10 59); do
    # Every run waits for the gate with its input, so they start writing together.
    (
        until [ -e "$gate" ]; do sleep 0.01; done
        printf '%s\n0\n' "$frequency"
    ) | (cd "$run" && exec "$acbus" >/dev/null) &
    pids+=($!)
done
touch "$gate"
failed_runs=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed_runs=$((failed_runs + 1))
done
[ "$failed_runs" = 0 ] || fail "$failed_runs of 50 simultaneous runs did not end with status 0"
only_the_report "$run" || fail "after 50 runs the directory holds: $(ls -A "$run")"
frequency=$(sed -n '3s/^XTAL FREQ  \([0-9]*\)   MHz\r$/\1/p' "$run/ACBUSREP")
if [ -z "$frequency" ]; then
    fail "the report after 50 runs has no frequency line"
else
    report_of "$frequency" 0 "$work/expected"
    cmp -s "$run/ACBUSREP" "$work/expected" ||
        fail "the report after 50 runs is not the whole report of the run for $frequency MHz"
fi

# ---- Killed at any moment of a run ---------------------------------------
report_of 12 1 "$work/previous"
report_of 16 0 "$work/new"
run=$work/killed
mkdir "$run"
killed=0
for attempt in $(seq 0 39); do
    cp "$work/previous" "$run/ACBUSREP"
    printf '16\n0\n' | (cd "$run" && exec "$acbus" >/dev/null) &
    pid=$!
    # Delays from 0 to about 40 ms spread the kill over the whole run.
    sleep "0.$(printf '%03d' "$attempt")"
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    [ "$status" = 143 ] && killed=$((killed + 1))
    if [ "$status" != 143 ] && [ "$status" != 0 ]; then
        fail "a run killed after $attempt ms ended with status $status"
    fi
    only_the_report "$run" || fail "killed after $attempt ms, the directory holds: $(ls -A "$run")"
    if ! cmp -s "$run/ACBUSREP" "$work/previous" && ! cmp -s "$run/ACBUSREP" "$work/new"; then
        fail "killed after $attempt ms, the report is neither the previous one nor the new one"
    fi
done
echo "$killed of 40 runs were killed before they ended"

end_tests "the report was whole after every run"
