#!/usr/bin/env bash
# Each folder of the program may include only the folders below it in the flow
# (main -> dialogue | batch -> waveforms -> pictures -> design -> timings -> print
# -> numbers -> console <- platform); main alone picks the host. A folder inside
# another has a row of its own, and a file follows the row of the innermost
# folder that has one: batch's runs and writers read the command line, which
# knows none of them but the output formats. A quoted include outside a file's
# row fails the test.
set -euo pipefail
src=${1:?usage: check_includes.sh SRC_DIR}
cd "$src"

# folder: the folders (or single headers) its files may include
declare -A allowed=(
    [main.cpp]="dialogue batch timings print numbers console platform/process_host.h"
    [dialogue]="dialogue timings print numbers console"
    [batch]="batch waveforms pictures design timings print numbers console"
    [batch/command_line]="batch/command_line batch/output_format.h
                          waveforms pictures design timings print numbers console"
    [waveforms]="waveforms pictures design timings print numbers console"
    [pictures]="pictures design timings print numbers console"
    [design]="design timings print numbers console"
    [timings]="timings print numbers console"
    [print]="print numbers console"
    [numbers]="numbers console/runtime_error.h"
    [console]="console"
    [platform]="platform console"
)
# The innermost folder of a file that has a row, or its first one.
folder_of() {
    local dir=$1
    while [[ $dir == */* ]]; do
        dir=${dir%/*}
        if [[ -n ${allowed[$dir]+set} ]]; then
            echo "$dir"
            return
        fi
    done
    echo "${1%%/*}"
}

failures=0
while IFS= read -r file; do
    folder=$(folder_of "$file")
    if [[ -z ${allowed[$folder]+set} ]]; then
        echo "$file: folder $folder has no row in the include table"
        failures=$((failures + 1))
        continue
    fi
    while IFS= read -r included; do
        ok=false
        for entry in ${allowed[$folder]}; do
            if [[ $included == "$entry" || $included == "$entry"/* ]]; then ok=true; fi
        done
        if ! $ok; then
            echo "$file includes $included, which $folder may not reach"
            failures=$((failures + 1))
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | sort)

# The fault sites are the timings' own: the others reach them through the
# operations that carry them.
while IFS= read -r line; do
    echo "$line: reaches the fault sites from outside timings/"
    failures=$((failures + 1))
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"timings/fault_sites\.h"' --exclude-dir=timings . || true)

# Above the console nothing reaches the host, directly or through a member.
while IFS= read -r line; do
    echo "$line: reaches the host from above the console"
    failures=$((failures + 1))
done < <(grep -rnE '\bhost\.(display|keyboard|files)\b|console/host\.h' dialogue batch waveforms pictures design timings numbers print || true)

if ((failures > 0)); then
    echo "$failures include(s) against the direction of the flow"
    exit 1
fi
echo "includes follow the flow"
