#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what Nimbet needs on a Debian-based machine (only what is missing),
# then configures and builds it. Extra CMake arguments are passed through.
#   NIMBET_BUILD_DIR        build folder (default: build)
#   NIMBET_EXTRA_PACKAGES   more Debian packages to make sure of
#   NIMBET_PACKAGES_ONLY=1  only make sure of the packages; configure nothing
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_BUILD_DIR:-$root/build}

packages=(
    cmake make g++ pkg-config
    qtbase5-dev qtbase5-dev-tools qtbase5-private-dev
    # lupdate and lrelease, which build the translations: Qt 5's here, Qt 6's
    # for a build with -DNIMBET_QT_MAJOR=6.
    qttools5-dev qttools5-dev-tools
    libdtkcore-dev libdtkgui-dev
    libgsettings-qt-dev libglib2.0-dev libglib2.0-bin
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
for argument in "$@"; do
    if [ "$argument" = "-DNIMBET_QT_MAJOR=6" ]; then
        packages+=(qt6-tools-dev qt6-l10n-tools)
    fi
done
# shellcheck disable=SC2206
packages+=(${NIMBET_EXTRA_PACKAGES:-})

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

[ "${NIMBET_PACKAGES_ONLY:-}" = 1 ] && exit 0

cmake -S "$root" -B "$build_dir" "$@"
cmake --build "$build_dir" -j "$(nproc)"
