#!/usr/bin/env bash
# What the README says about the program's own numbers and needs holds: the
# Esc wait is the program's, said once; every tool the builds and tests call
# is among the requirements; the CI installs nothing that nothing uses.
source "$(dirname "$0")/lib/common.bash" || exit 1
root=$(cd "$e2e_lib/../../.." && pwd)
readme=$root/README.md

wait_ms=$(sed -n 's/.*ESCAPE_TIMEOUT_MS = \([0-9]*\);.*/\1/p' "$root/src/platform/terminal_host.h")
[ -n "$wait_ms" ] || fail "no ESCAPE_TIMEOUT_MS in the terminal host"
expect_eq "the README's Esc wait of $wait_ms ms" "$(grep -c "Esc is told .* wait of $wait_ms ms" "$readme")" 1
expect_eq "other waits named for Esc" "$(grep -Ei 'esc[^|]* [0-9]+ ms' "$readme" | grep -vc " $wait_ms ms")" 0

# The tool each part calls, and the words of the README that name it.
requirement() {  # where, pattern in where, words in the README
    if grep -rqE -- "$2" $1 && ! grep -qF -- "$3" "$readme"; then
        fail "the README's requirements lack $3 (used by $1)"
    fi
}
requirement "$root/tests/e2e" 'pgrep' 'procps'
requirement "$root/CMakeLists.txt" 'find_package\(benchmark' 'Google Benchmark'
requirement "$root/Makefile" 'clang\+\+-14' 'clang 14'
requirement "$root/tests/e2e" '\btmux\b' 'tmux'
requirement "$root/CMakeLists.txt" 'find_package\(GTest' 'GoogleTest'

if grep -q gmock "$root/.ci/run" && ! grep -rq 'GTest::gmock' "$root/CMakeLists.txt"; then
    fail ".ci/run installs gmock, which nothing uses"
fi

end_tests "the README says what the program does"
