#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what Nimbet needs on a Debian-based machine (only what is missing),
# then configures and builds it. Extra CMake arguments are passed through.
#   NIMBET_BUILD_DIR        build folder (default: build)
#   NIMBET_QT_MAJOR         5 (default: the module for deepin 20 and 23) or 6
#                           (the module for deepin 25)
#   NIMBET_DTK6_PREFIX      with 6, where DTK 6 is (or is built) when the
#                           distribution has no libdtk6gui-dev (Debian 12);
#                           default: dtk6/prefix in the build folder
#   NIMBET_DOCK_SOURCE_DIR  the dock sources, DTK 6's among them
#                           (default: ../shared/dock beside the project)
#   NIMBET_EXTRA_PACKAGES   more Debian packages to make sure of
#   NIMBET_PACKAGES_ONLY=1  only make sure of the packages; configure nothing
# Exits with 77 when the Qt 6 build needs DTK 6 and can get it from nowhere.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_BUILD_DIR:-$root/build}
qt_major=${NIMBET_QT_MAJOR:-5}
dock_sources=${NIMBET_DOCK_SOURCE_DIR:-$root/../shared/dock}

case $qt_major in
5)
    # lupdate and lrelease, which build the translations, come with each Qt's
    # tools.
    qt_packages=(qtbase5-dev qtbase5-dev-tools qtbase5-private-dev qttools5-dev qttools5-dev-tools
        libdtkcore-dev libdtkgui-dev)
    ;;
6)
    qt_packages=(qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-tools-dev qt6-l10n-tools
        libgl-dev ninja-build)
    ;;
*)
    echo "NIMBET_QT_MAJOR must be 5 or 6, not $qt_major" >&2
    exit 2
    ;;
esac

packages=(
    cmake make g++ pkg-config
    "${qt_packages[@]}"
    libglib2.0-dev libglib2.0-bin
    dconf-gsettings-backend dconf-service
    dbus
    locales
    xvfb xauth
    fonts-dejavu-core
    # The real-dock test (tests/realdock): building dde-dock 5.5.81 ...
    libdtkwidget-dev libdtkcore5-bin libdframeworkdbus-dev
    libqt5x11extras5-dev libqt5svg5-dev libdbusmenu-qt5-dev
    libxcb-image0-dev libxcb-composite0-dev libxcb-ewmh-dev libxcb-icccm4-dev
    libxcb-damage0-dev libxtst-dev libxcursor-dev
    # ... and running it: the stand-in services, screenshots and input, the
    # deepin theme, fonts for its Chinese texts, and the accessibility bus.
    python3 python3-dbus python3-gi x11-utils xdotool imagemagick
    dde-qt5integration deepin-icon-theme fonts-noto-cjk at-spi2-core
)
# The dock23 test: the deepin 23 dock's plug-in loader, built from
# ../shared/dock/dde-dock-6.0.37.tar.xz, needs these beyond the above.
packages+=(libqt5svg5-dev xz-utils)
# The loader test of the Qt 5 build (tests/trayloader): deepin 23's
# trayplugin-loader 1.0.9, built from ../shared/dock/tray-loader, needs these
# beyond the dock's.
packages+=(extra-cmake-modules qtwayland5-private-dev libqt5waylandclient5-dev
    qtwayland5-dev-tools libxkbcommon-dev libwayland-dev)
# shellcheck disable=SC2206
packages+=(${NIMBET_EXTRA_PACKAGES:-})

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
updated=0
install_missing() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing: ${missing[*]}"
    if [ $updated = 0 ]; then
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
        updated=1
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
install_missing "${packages[@]}"

cmake_args=()
if [ "$qt_major" = 6 ]; then
    cmake_args+=(-DNIMBET_QT_MAJOR=6)
    # DTK 6 from the distribution where it has it (deepin 25); Debian 12 has
    # none, and there it is built once from the dock sources into a prefix.
    if apt-cache show libdtk6gui-dev >/dev/null 2>&1; then
        # dtkwidget for the loader test of this build (tests/trayloader).
        install_missing libdtk6core-dev libdtk6gui-dev libdtk6widget-dev
    else
        prefix=${NIMBET_DTK6_PREFIX:-$build_dir/dtk6/prefix}
        dtk6=$dock_sources/dtk6
        if [ ! -x "$dtk6/build-dtk6.sh" ]; then
            echo "SKIPPED: the Qt 6 build needs DTK 6, which this distribution does not package," \
                "and $dtk6 (to build it from) is not there" >&2
            exit 77
        fi
        # shellcheck disable=SC2046
        install_missing $(head -n 1 "$dtk6/apt-packages.txt")
        # The loader test of this build (tests/trayloader) builds dtkwidget
        # beside that prefix too, and runs deepin 25's trayplugin-loader.
        # shellcheck disable=SC2046
        install_missing $(sed -n 2p "$dtk6/apt-packages.txt")
        stamp=$prefix/.nimbet-dtk6-built
        sources_id=$(cat "$dtk6"/*.tar.xz "$dtk6"/*.patch "$dtk6/build-dtk6.sh" | md5sum | cut -d' ' -f1)
        if [ "$(cat "$stamp" 2>/dev/null)" != "$sources_id" ]; then
            echo "Building DTK 6 from $dtk6 into $prefix"
            "$dtk6/build-dtk6.sh" "$build_dir/dtk6/src" "$prefix" dtkcommon dtklog dtkcore dtkgui
            echo "$sources_id" >"$stamp"
        fi
        cmake_args+=(-DCMAKE_PREFIX_PATH="$prefix" -DNIMBET_DTK6_PREFIX="$prefix")
    fi
else
    cmake_args+=(-DNIMBET_QT_MAJOR=5)
fi

[ "${NIMBET_PACKAGES_ONLY:-}" = 1 ] && exit 0

cmake -S "$root" -B "$build_dir" "${cmake_args[@]}" "$@"
cmake --build "$build_dir" -j "$(nproc)"
