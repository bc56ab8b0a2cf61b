#!/usr/bin/env bash
# The pictures of the built program: the README's diagram is the one the
# program draws now, and in a real browser, headless Chromium, each picture
# renders as it should (see lib/picture_run.py). The pictures and a
# screenshot of each stay in the build tree, in artefacts/pictures.
source "$(dirname "$0")/lib/common.bash" || exit 1
acbus=$(realpath "$1")
root=$(cd "$e2e_lib/../../.." && pwd)

"$acbus" -x 16 -w 0 --format svg | cmp -s - "$root/doc/diagram-16-mhz-0-wait-states.svg" ||
    fail "doc/diagram-16-mhz-0-wait-states.svg is not the diagram drawn now (make pictures)"

if ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
    echo "chromium is not installed"
    end_tests >/dev/null || exit 1
    exit 77
fi
artefacts="$(dirname "$acbus")/artefacts/pictures"
rm -rf "$artefacts"
timeout 600 python3 "$e2e_lib/picture_run.py" "$acbus" "$root/examples" "$artefacts" ||
    fail "the pictures in the browser"
end_tests "the pictures render as they should"
