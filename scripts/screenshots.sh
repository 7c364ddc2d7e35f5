#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Remakes the pictures of the plug-in, docs/*.png by default: the built
# plug-in in nimbet-preview, in a virtual X server, each picture from a fresh
# store, in the dark theme at the bottom of the screen, with the figures of a
# recording of a busy machine (docs/trace, made with nimbet-preview --record),
# so that the charts show what they look like at work.
#   scripts/screenshots.sh [FOLDER] [more nimbet-preview arguments...]
#   NIMBET_BUILD_DIR          build folder (default: build)
#   NIMBET_SCREENSHOT_SCALE   Qt scale factor of the pictures (default: 2)
#   NIMBET_SCREENSHOT_TRACE   recording to replay (default: docs/trace); "live"
#                             for this machine's own figures
# The preview keeps GSettings in memory and out of the plug-in's way, so the
# pictures never depend on, or change, the settings of a dock on this machine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_BUILD_DIR:-$root/build}
out=${1:-$root/docs}
[ $# -gt 0 ] && shift

if [ "${NIMBET_SKIP_SETUP:-}" != 1 ]; then
    NIMBET_EXTRA_PACKAGES="fonts-noto-mono fonts-noto-cjk ${NIMBET_EXTRA_PACKAGES:-}" \
        "$root/scripts/setup.sh"
fi
preview=$build_dir/preview/nimbet-preview
mkdir -p "$out"
out=$(cd "$out" && pwd)
stores=$(mktemp -d)
trap 'rm -rf "$stores"' EXIT

trace=${NIMBET_SCREENSHOT_TRACE:-$root/docs/trace}
source=()
interval=1000
if [ "$trace" != live ]; then
    source=(--replay "$trace")
    # Rates are right only at the interval the recording was made at.
    [ -r "$trace/interval-ms" ] && interval=$(cat "$trace/interval-ms")
fi
# Where the pictures stop in the recording: a moment of a build and both
# transfers, with the charts' 40 samples filled from the ones before it.
ticks=${NIMBET_SCREENSHOT_TICKS:-44}
timeout=$(((ticks + 10) * interval))

shoot() {
    local name=$1
    shift
    QT_SCALE_FACTOR=${NIMBET_SCREENSHOT_SCALE:-2} QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
        "$preview" --store "$stores/$name.conf" --theme dark "${source[@]}" \
        --set updateIntervalSpinBox="$interval" --timeout "$timeout" \
        --screenshot "$out/$name.png" "$@" >"$stores/$name.report" 2>"$stores/$name.log" || {
        cat "$stores/$name.log" >&2
        return 1
    }
    echo "$out/$name.png"
}

# The three at once: each replays the recording from its start at its own
# interval, which takes as long as the recording up to that moment.
pids=()
shoot text-mode --ticks "$ticks" "$@" &
pids+=($!)
shoot chart-mode --set chartModeCheckBox=1 --ticks "$ticks" "$@" &
pids+=($!)
shoot tooltip --with-tooltip --ticks "$ticks" "$@" &
pids+=($!)
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit $status
