#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian packages from a clean copy of the sources, lists and
# checks them: nimbet, for deepin 20 (dde-dock 5.5); nimbet-dde-dock6, for
# deepin 23 (its plug-in loader, dde-tray-loader before 1.99, and the dock of
# its pre-releases, dde-dock 6.0); nimbet-qt6, for deepin 25 (dde-tray-loader
# 1.99 and later). They land in build-deb/ (or NIMBET_PACKAGE_DIR).
#   DEB_BUILD_OPTIONS   default "nocheck": the test suite is scripts/test.sh;
#                       set it to "" to run the tests inside the package build
#   NIMBET_DTK6_PREFIX  where DTK 6 is built when the distribution lacks it
#                       (default: that of scripts/test.sh, build-qt6/dtk6/prefix)
# Where the Qt 6 build cannot get DTK 6 at all, nimbet-qt6 is left out, and
# said so.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${NIMBET_PACKAGE_DIR:-$root/build-deb}
tools="build-essential debhelper dpkg-dev lintian desktop-file-utils groff-base binutils"

NIMBET_PACKAGES_ONLY=1 NIMBET_EXTRA_PACKAGES="$tools ${NIMBET_EXTRA_PACKAGES:-}" \
    "$root/scripts/setup.sh"
profiles=""
qt6=1
export NIMBET_DTK6_PREFIX=${NIMBET_DTK6_PREFIX:-$root/build-qt6/dtk6/prefix}
status=0
NIMBET_QT_MAJOR=6 NIMBET_BUILD_DIR=$root/build-qt6 NIMBET_PACKAGES_ONLY=1 \
    "$root/scripts/setup.sh" || status=$?
if [ $status = 77 ]; then
    echo "Leaving nimbet-qt6 out: DTK 6 cannot be had here (see above)." >&2
    profiles="pkg.nimbet.noqt6"
    qt6=0
elif [ $status != 0 ]; then
    exit $status
elif ! apt-cache show libdtk6gui-dev >/dev/null 2>&1; then
    profiles="pkg.nimbet.localdtk6"
fi

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
src=$out/src/nimbet-$version
rm -rf "$out"
mkdir -p "$src"
# Only the sources: no build folders, no earlier package builds.
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./.cache \
    --exclude=./debian/.debhelper --exclude=./debian/nimbet --exclude=./debian/nimbet-dde-dock6 \
    --exclude=./debian/tmp --exclude=./obj-\* -cf - . |
    tar -C "$src" -xf -

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS-nocheck}
case " $DEB_BUILD_OPTIONS " in
*" nocheck "*) profiles="nocheck $profiles" ;;
esac
export DEB_BUILD_PROFILES="$profiles ${DEB_BUILD_PROFILES:-}"
# Debian 12's DTK 6 is no package: the build-dependencies it would name are
# left out by the profile, the prefix stands in for them.
(cd "$src" && dpkg-buildpackage -us -uc -b -j"$(nproc)")

mv "$out"/src/*.deb "$out"/src/*.changes "$out"/src/*.buildinfo "$out"/ 2>/dev/null || true
mv "$out"/src/*.ddeb "$out"/ 2>/dev/null || true
debs=("$out"/nimbet_"$version"_*.deb "$out"/nimbet-dde-dock6_"$version"_*.deb)
[ $qt6 = 0 ] || debs+=("$out"/nimbet-qt6_"$version"_*.deb)
for deb in "${debs[@]}"; do
    echo "$deb:"
    dpkg-deb -c "$deb"
done
"$root/scripts/check-package.sh" "${debs[@]}"
printf '%s\n' "${debs[@]}"
