#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the deepin 23 dock's plug-in loader from the dde-dock 6.0.37 tarball,
# once per build tree (extracted and compiled under WORK_DIR), and runs its
# tests against each package's module, each alone in the plug-in folder the
# loader reads, as its package installs it. Exits 77, which CTest reports as
# skipped, when the tarball or a development package is missing.
#   run-dock23.sh DOCK_DIR WORK_DIR HARNESS_DIR DEEPIN20_MODULE DEEPIN23_MODULE
#                 SANITIZE CXX_COMPILER "SESSION_BUS_COMMAND"
# SESSION_BUS_COMMAND: dbus-run-session and its options, as one argument.
set -euo pipefail
dock_dir=$1 work=$2 harness=$3 deepin20_module=$4 deepin23_module=$5 sanitize=$6 cxx=$7
read -r -a session_bus <<<"$8"
skip() {
    echo "SKIPPED: $*"
    exit 77
}

version=6.0.37
tarball=$dock_dir/dde-dock-$version.tar.xz
[ -f "$tarball" ] ||
    skip "no $tarball (the CMake cache variable NIMBET_DOCK_SOURCE_DIR names the folder that holds it)"
missing=()
for need in Qt5Widgets:qtbase5-dev Qt5DBus:qtbase5-dev Qt5Test:qtbase5-dev Qt5Svg:libqt5svg5-dev \
    dtkcore:libdtkcore-dev dtkgui:libdtkgui-dev gsettings-qt:libgsettings-qt-dev; do
    pkg-config --exists "${need%%:*}" 2>/dev/null || missing+=("${need%%:*} (${need#*:})")
done
command -v xz >/dev/null || missing+=("xz (xz-utils)")
[ ${#missing[@]} -eq 0 ] ||
    skip "building the dock's loader needs ${missing[*]}; scripts/setup.sh installs them"

# Only what the loader is built from.
src=$work/dde-dock-$version
stamp=$work/extracted
if [ ! -f "$stamp" ] || [ "$tarball" -nt "$stamp" ]; then
    rm -rf "$src" "$stamp"
    mkdir -p "$work"
    tar -xJf "$tarball" -C "$work" dde-dock-$version/interfaces \
        dde-dock-$version/plugins/pluginmanager dde-dock-$version/frame/util \
        dde-dock-$version/configs
    touch "$stamp"
fi

build=$work/build
if ! { cmake -S "$harness" -B "$build" -DDOCK_SOURCE_DIR="$src" -DNIMBET_SANITIZE="$sanitize" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
    cmake --build "$build" -j 4; } >"$work/build.log" 2>&1; then
    cat "$work/build.log"
    echo "FAILED: building the dock's plug-in loader from $tarball"
    exit 1
fi

# Each run: the module under the name its package gives it, the dock's own
# configuration (the store the loader keeps plug-in values in), a fresh
# session bus and home.
run() {
    local name=$1 module=$2 test=$3 dir=$work/$1
    shift 3
    rm -rf "$dir"
    mkdir -p "$dir/plugins" "$dir/dsg/usr/share/dsg/configs/dde-dock" "$dir/home/config" \
        "$dir/home/runtime"
    chmod 700 "$dir/home/runtime"
    cp "$module" "$dir/plugins/libnimbet.so"
    cp "$src/configs/com.deepin.dde.dock.json" "$dir/dsg/usr/share/dsg/configs/dde-dock/"
    echo "== $name: $test"
    env HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/config" XDG_RUNTIME_DIR="$dir/home/runtime" \
        DSG_DCONFIG_FILE_BACKEND_LOCAL_PREFIX="$dir/dsg" NIMBET_DOCK6_PLUGIN_DIR="$dir/plugins" \
        "$@" "${session_bus[@]}" -- "$build/$test"
}

# The loader wraps even a module it refuses in its adapter, and never deletes
# that adapter: a leak of the dock's own, which LeakSanitizer would report.
refused_env=()
[ "$sanitize" = ON ] && refused_env=("ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0")

failed=0
run deepin20-package "$deepin20_module" tst_dock6refuses "${refused_env[@]}" || failed=1
run deepin23-package "$deepin23_module" tst_dock6takes || failed=1
exit $failed
