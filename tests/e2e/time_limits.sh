#!/usr/bin/env bash
# Every test of the suite has a time limit of its own, so that one that hangs
# fails within a minute instead of holding the suite: read from CTest's list of
# the tests in the build directory of the program under test.
source "$(dirname "$0")/lib/common.bash" || exit 1
build=$(dirname "$(realpath "$1")")
limits=$(cd "$build" && ctest --show-only=json-v1) || {
    echo "FAIL: ctest --show-only"
    exit 1
}
problems=$(python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
for test in tests:
    limit = [p["value"] for p in test.get("properties", []) if p["name"] == "TIMEOUT"]
    if not limit or not 0 < float(limit[0]) <= 60:
        print(test["name"], limit)
if not tests:
    print("no tests listed")
' <<<"$limits")
expect_eq "tests without a time limit of at most 60 s" "$problems" ""
end_tests "every test has a time limit"
