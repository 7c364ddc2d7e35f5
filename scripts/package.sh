#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian packages from a clean copy of the sources, lists and
# checks them: nimbet, for the deepin 20 dock (dde-dock 5.5), and
# nimbet-dde-dock6, for the deepin 23 dock (dde-dock 6.0). They land in
# build-deb/ (or NIMBET_PACKAGE_DIR).
#   DEB_BUILD_OPTIONS   default "nocheck": the test suite is scripts/test.sh;
#                       set it to "" to run the tests inside the package build
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${NIMBET_PACKAGE_DIR:-$root/build-deb}

NIMBET_PACKAGES_ONLY=1 \
NIMBET_EXTRA_PACKAGES="build-essential debhelper dpkg-dev lintian desktop-file-utils groff-base ${NIMBET_EXTRA_PACKAGES:-}" \
    "$root/scripts/setup.sh"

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
*" nocheck "*) export DEB_BUILD_PROFILES="nocheck ${DEB_BUILD_PROFILES:-}" ;;
esac
(cd "$src" && dpkg-buildpackage -us -uc -b -j"$(nproc)")

mv "$out"/src/*.deb "$out"/src/*.changes "$out"/src/*.buildinfo "$out"/ 2>/dev/null || true
mv "$out"/src/*.ddeb "$out"/ 2>/dev/null || true
debs=("$out"/nimbet_"$version"_*.deb "$out"/nimbet-dde-dock6_"$version"_*.deb)
for deb in "${debs[@]}"; do
    echo "$deb:"
    dpkg-deb -c "$deb"
done
"$root/scripts/check-package.sh" "${debs[@]}"
printf '%s\n' "${debs[@]}"
