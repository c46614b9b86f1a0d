#!/usr/bin/env bash
# Runs the long random runs of a built test suite on seeds of their own, two processes at a time:
# random commands, random steps of the reconciliation page and of the campaign tree, and the
# random drive of the main window. Each prints its failures; the script fails when one does.
#   PLIM_BUILD_DIR      the build folder (default build/)
#   PLIM_LONG_RUN_JOBS  processes at once (default 2)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PLIM_BUILD_DIR:-$root/build}"
jobs="${PLIM_LONG_RUN_JOBS:-2}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# name, test program, filter, then the environment of the run.
runs=(
    "commands-a|tests/commands/plim_commands_tests|RandomCommands.Long*|PLIM_RANDOM_COMMANDS=600 PLIM_RANDOM_SEEDS=9001-9005"
    "commands-b|tests/commands/plim_commands_tests|RandomCommands.Long*|PLIM_RANDOM_COMMANDS=600 PLIM_RANDOM_SEEDS=9006-9010"
    "page-a|tests/views/plim_views_tests|PageStepsPropertyTest.Long*|PLIM_PAGE_STEPS=300 PLIM_PAGE_SEEDS=9001-9010"
    "page-b|tests/views/plim_views_tests|PageStepsPropertyTest.Long*|PLIM_PAGE_STEPS=300 PLIM_PAGE_SEEDS=9011-9020"
    "drive|tests/shell/plim_shell_tests|RandomDrive.Long*|PLIM_RANDOM_DRIVE_STEPS=500 PLIM_RANDOM_DRIVE_SEEDS=9001-9020"
)

run() {
    local name program filter settings
    IFS='|' read -r name program filter settings <<<"$1"
    local dir
    dir="$(dirname "$build/$program")"
    if (cd "$dir" && env $settings "./$(basename "$program")" --gtest_filter="$filter" \
        >"$logs/$name.log" 2>&1); then
        echo "long run $name ($settings): passed"
    else
        echo "long run $name ($settings): FAILED"
        grep -E -A12 'Failure|FAILED' "$logs/$name.log" | head -n 80
        return 1
    fi
}

failed=0
pids=()
for entry in "${runs[@]}"; do
    run "$entry" &
    pids+=($!)
    if [ "${#pids[@]}" -ge "$jobs" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
exit "$failed"
