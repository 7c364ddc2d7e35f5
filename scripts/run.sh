#!/usr/bin/env bash
# Builds the plug-in and loads it once the way the dock does, printing what it
# answered and what it asked of the dock.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
platform=${QT_QPA_PLATFORM:-}
if [ -z "$platform" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    platform=offscreen
fi
QT_QPA_PLATFORM=$platform "$build_dir/tools/nimbet-loader/nimbet-loader" "$@"
