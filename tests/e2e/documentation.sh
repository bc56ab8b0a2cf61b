#!/usr/bin/env bash
# What the documents say about the program's own numbers and needs holds: the
# manual page's Esc wait is the program's, and no other document names one;
# every tool the builds and tests call is among the README's requirements; the
# CI installs nothing that nothing uses.
source "$(dirname "$0")/lib/common.bash" || exit 1
root=$(cd "$e2e_lib/../../.." && pwd)
readme=$root/README.md
manual=$root/acbus.1

wait_ms=$(sed -n 's/.*ESCAPE_TIMEOUT_MS = \([0-9]*\);.*/\1/p' "$root/src/platform/terminal_host.h")
[ -n "$wait_ms" ] || fail "no ESCAPE_TIMEOUT_MS in the terminal host"
expect_eq "the manual page's Esc wait of $wait_ms ms" \
    "$(grep -c "Esc is told .* wait of $wait_ms ms" "$manual")" 1
expect_eq "other waits named for Esc" \
    "$(grep -Ei 'esc[^|]* [0-9]+ ms' "$manual" | grep -vc " $wait_ms ms")" 0
for document in "$readme" "$root"/doc/*.md; do
    expect_eq "an Esc wait in ${document#"$root"/}" "$(grep -Eic 'esc[^|]* [0-9]+ ms' "$document")" 0
done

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

end_tests "the documents say what the program does"
