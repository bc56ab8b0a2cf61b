# What every end-to-end script shares: counting failures, comparing texts with
# a diff of the difference, and the status that says whether all passed.
set -u
failures=0
# The folder of these libraries, found before a script changes directory.
e2e_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

expect_eq() {  # name, actual, expected
    if [ "$2" != "$3" ]; then
        fail "$1"
        diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | head -20
    fi
}

# A directory "locked" in $work that the program cannot write in, and in
# as_user the command prefix that runs it as a user the lock holds for (root
# writes anywhere, so root runs it as nobody).
make_locked_directory() {
    mkdir locked
    chmod 555 locked
    if [ "$(id -u)" = 0 ]; then
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        chmod 755 "$work"
    else
        as_user=()
    fi
}

end_tests() {  # [what passed]
    [ "$failures" = 0 ] && echo "${1:-all passed}"
    [ "$failures" = 0 ]
}
