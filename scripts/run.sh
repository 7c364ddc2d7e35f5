#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the plug-in and the preview host and starts the preview: the plug-in
# in a dock-like strip at the bottom of the screen (right-click the item for
# its menu, click the dots at the end of the strip for the host's menu).
# Arguments go to nimbet-preview (see --help).
# Without a display it writes screenshots of text mode, chart mode and the
# tooltip instead, made in a virtual X server, prints their paths and says
# whose figures they show.
#   NIMBET_BUILD_DIR   build folder (default: build)
#   NIMBET_HEADLESS=1  make the screenshots even when there is a display
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_BUILD_DIR:-$root/build}

# The fonts the plug-in asks for, so that the preview looks as in the dock.
NIMBET_EXTRA_PACKAGES="fonts-noto-mono fonts-noto-cjk ${NIMBET_EXTRA_PACKAGES:-}" \
    "$root/scripts/setup.sh"

if [ "${NIMBET_HEADLESS:-}" != 1 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
    exec "$build_dir/preview/nimbet-preview" "$@"
fi

echo "No display: making screenshots in a virtual X server instead."
NIMBET_SKIP_SETUP=1 "$root/scripts/screenshots.sh" "$build_dir/screenshots" "$@"
trace=${NIMBET_SCREENSHOT_TRACE:-$root/docs/trace}
if [ "$trace" = live ]; then
    echo "The pictures show this machine's own figures."
else
    echo "The pictures replay the recording in ${trace#"$root"/}, not this machine's figures;" \
        "NIMBET_SCREENSHOT_TRACE=live scripts/run.sh takes this machine's own."
fi
