#!/usr/bin/env bash
# The pictures of the built program in a real browser: headless Chromium
# renders each one and measures it (see lib/picture_run.py). The pictures and
# a screenshot of each stay in the build tree, in artefacts/pictures.
source "$(dirname "$0")/lib/common.bash" || exit 1
acbus=$(realpath "$1")
if ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
    echo "chromium is not installed"
    exit 77
fi
artefacts="$(dirname "$acbus")/artefacts/pictures"
rm -rf "$artefacts"
timeout 600 python3 "$e2e_lib/picture_run.py" "$acbus" "$e2e_lib/../../../examples" "$artefacts"
