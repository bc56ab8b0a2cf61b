#!/usr/bin/env bash
# The install rules of the build that made the program put it in bin/ and the
# manual page in share/man/man1/ under the prefix given, and the installed
# program runs.
source "$(dirname "$0")/lib/common.bash" || exit 1
acbus=$(realpath "$1")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(dirname "$acbus")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

if [ ! -f "$build/cmake_install.cmake" ]; then
    echo "FAIL: no install rules beside the program in $build"
    exit 1
fi
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"

[ -x "$prefix/bin/acbus" ] || fail "no bin/acbus"
cmp -s "$root/acbus.1" "$prefix/share/man/man1/acbus.1" || fail "no share/man/man1/acbus.1"

mkdir "$prefix/run"
(cd "$prefix/run" && printf '16\n0\n' | "$prefix/bin/acbus" >/dev/null)
status=$?
[ "$status" = 0 ] || fail "the installed program ends with status $status"
[ "$(stat -c %s "$prefix/run/ACBUSREP" 2>/dev/null)" = 1792 ] ||
    fail "the installed program wrote no whole report"

end_tests "installed under the prefix"
