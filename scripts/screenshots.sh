#!/usr/bin/env bash
# Remakes the pictures of the plug-in, docs/*.png by default: the built
# plug-in in nimbet-preview, in a virtual X server, each picture from a fresh
# store, in the dark theme at the bottom of the screen.
#   scripts/screenshots.sh [FOLDER] [more nimbet-preview arguments...]
#   NIMBET_BUILD_DIR          build folder (default: build)
#   NIMBET_SCREENSHOT_SCALE   Qt scale factor of the pictures (default: 2)
#   NIMBET_SCREENSHOT_LOAD    0 to leave the processor idle while the charts fill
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

shoot() {
    local name=$1
    shift
    QT_SCALE_FACTOR=${NIMBET_SCREENSHOT_SCALE:-2} QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
        "$preview" --store "$stores/$name.conf" --theme dark --screenshot "$out/$name.png" "$@" \
        >"$stores/$name.report"
    echo "$out/$name.png"
}

# Bursts of real work on one processor, so that an idle build machine still
# shows the CPU chart moving.
load_bursts() {
    local end=$((SECONDS + $1))
    while [ $SECONDS -lt $end ]; do
        timeout 0.4 sh -c 'while :; do :; done' || true
        sleep 0.3
    done
}

shoot text-mode --ticks 3 "$@"
# Fast ticks fill the charts' history in a few seconds.
load=""
if [ "${NIMBET_SCREENSHOT_LOAD:-1}" != 0 ]; then
    load_bursts 20 &
    load=$!
fi
shoot chart-mode --set chartModeCheckBox=1 --set updateIntervalSpinBox=200 --ticks 45 "$@"
[ -n "$load" ] && kill "$load" 2>/dev/null && wait "$load" 2>/dev/null || true
shoot tooltip --with-tooltip --ticks 3 "$@"
