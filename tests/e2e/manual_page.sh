#!/usr/bin/env bash
# The manual page formats without a single warning and shows every section a
# reader looks for; `man -l` renders it the same way. Skipped where no
# formatter is installed.
source "$(dirname "$0")/lib/common.bash" || exit 1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
page=$root/acbus.1

if ! command -v groff >/dev/null 2>&1; then
    echo "skipped: groff is not installed"
    exit 0
fi

warnings=$(groff -man -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"

text=$(groff -man -Tutf8 -P-cbu "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES "EXIT STATUS" EXAMPLES; do
    grep -qx "$section" <<<"$text" || fail "no section $section"
done
grep -q -- '--xtal list --wait list' <<<"$text" || fail "the synopsis lacks the batch form"

# Every line, the examples' output among them, within 80 columns as a
# terminal of 80 columns shows it (counted in characters, not bytes).
wide=$(groff -man -Tutf8 -rLL=80n -P-cbu "$page" 2>/dev/null | python3 -c '
import sys
for number, line in enumerate(sys.stdin.buffer.read().decode().split("\n"), 1):
    if len(line) > 80: print(f"line {number}, {len(line)} columns: {line.strip()}")')
[ -z "$wide" ] || fail "lines wider than 80 columns: $wide"

if command -v man >/dev/null 2>&1; then
    errors=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
    [ -z "$errors" ] || fail "man -l reports: $errors"
fi

end_tests "the manual page renders cleanly"
