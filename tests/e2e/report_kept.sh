#!/usr/bin/env bash
# The built program where the new report cannot take the place of the old one:
# another user's report in a shared sticky directory, and an immutable report.
# The run ends with the fault of the close (status 3), the old report stays
# whole, and nothing else is left in the directory. Each case needs root
# (to be the other user, or to set the flag) and skips itself otherwise.
source "$(dirname "$0")/lib/common.bash" || exit 1
acbus=$(realpath "$1")
work=$(mktemp -d)
cleanup() {
    chattr -i "$work/immutable/ACBUSREP" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
message="Disk Write Protect at address 1F6A:0812"
skipped=0

# Runs the dialogue and batch use in `dir` with `prefix`, and checks each end.
expect_kept() {  # what dir [prefix...]
    local what=$1 dir=$2 out status
    shift 2
    out=$(cd "$dir" && printf '16\n0\n' | "$@" "$acbus")
    status=$?
    expect_eq "$what: status of the dialogue" "$status" 3
    expect_eq "$what: the last lines of the screen" "$(printf '%s\n' "$out" | tail -n 2)" \
        $'\n'"$message"
    expect_eq "$what: the old report after the dialogue" "$(cat "$dir/ACBUSREP")" "old report"
    expect_eq "$what: the directory after the dialogue" "$(ls -A "$dir")" ACBUSREP

    out=$(cd "$dir" && "$@" "$acbus" -x 16 -w 0 --report 2>&1 >/dev/null)
    status=$?
    expect_eq "$what: status of batch use" "$status" 3
    expect_eq "$what: the message of batch use" "$out" "acbus: ACBUSREP: Disk Write Protect"
    expect_eq "$what: the old report after batch use" "$(cat "$dir/ACBUSREP")" "old report"
    expect_eq "$what: the directory after batch use" "$(ls -A "$dir")" ACBUSREP
}

if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    mkdir -m 1777 "$work/shared"
    echo "old report" >"$work/shared/ACBUSREP"
    expect_kept "sticky directory" "$work/shared" \
        setpriv --reuid=65534 --regid=65534 --clear-groups
else
    echo "skipped the sticky directory: needs root and setpriv to be another user"
    skipped=$((skipped + 1))
fi

mkdir "$work/immutable"
echo "old report" >"$work/immutable/ACBUSREP"
if chattr +i "$work/immutable/ACBUSREP" 2>/dev/null; then
    expect_kept "immutable report" "$work/immutable"
else
    echo "skipped the immutable report: this user or file system cannot set the flag"
    skipped=$((skipped + 1))
fi

[ "$skipped" = 2 ] && exit 77
end_tests "the old report was kept whole every time"
