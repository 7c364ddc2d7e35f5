#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Nimbet with its tests and runs the whole suite in each build users get:
# the Qt 5 one (deepin 20 and 23) and the Qt 6 one (deepin 25), each in a normal
# build and in a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# where any finding, leaks included, fails the test. Exits non-zero on any
# failure. Where the Qt 6 build cannot get DTK 6 (not packaged, and no dock
# sources to build it from), it says so and leaves that build out.
#   NIMBET_BUILD_DIR          Qt 5 build folder (default: build)
#   NIMBET_ASAN_BUILD_DIR     Qt 5 sanitizer build folder (default: build-asan)
#   NIMBET_QT6_BUILD_DIR      Qt 6 build folder (default: build-qt6)
#   NIMBET_QT6_ASAN_BUILD_DIR Qt 6 sanitizer build folder (default: build-qt6-asan)
#   NIMBET_QT_FLAVOURS        which of "5 6" to build (default: both)
#   NIMBET_SKIP_SANITIZE      set to 1 to leave the sanitizer builds out
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_BUILD_DIR:-$root/build}
asan_dir=${NIMBET_ASAN_BUILD_DIR:-$root/build-asan}
qt6_dir=${NIMBET_QT6_BUILD_DIR:-$root/build-qt6}
qt6_asan_dir=${NIMBET_QT6_ASAN_BUILD_DIR:-$root/build-qt6-asan}
jobs=$(nproc)

# run_suite QT_MAJOR BUILD_DIR CMAKE_ARGS...: builds and runs one suite;
# returns 77 when that build cannot be made here.
run_suite() {
    local major=$1 dir=$2 status=0
    shift 2
    echo "=== Qt $major: $dir"
    NIMBET_QT_MAJOR=$major NIMBET_BUILD_DIR=$dir "$root/scripts/setup.sh" -DNIMBET_BUILD_TESTS=ON "$@" ||
        status=$?
    [ $status = 0 ] || return $status
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

skipped=()
for major in ${NIMBET_QT_FLAVOURS:-5 6}; do
    case $major in
    5) normal=$build_dir asan=$asan_dir ;;
    6)
        normal=$qt6_dir asan=$qt6_asan_dir
        # One DTK 6 for both Qt 6 builds, where it has to be built at all.
        export NIMBET_DTK6_PREFIX=${NIMBET_DTK6_PREFIX:-$qt6_dir/dtk6/prefix}
        ;;
    *)
        echo "NIMBET_QT_FLAVOURS takes 5 and 6, not $major" >&2
        exit 2
        ;;
    esac
    status=0
    run_suite "$major" "$normal" -DNIMBET_SANITIZE=OFF || status=$?
    if [ $status = 77 ]; then
        skipped+=("Qt $major")
        continue
    fi
    [ $status = 0 ] || exit $status
    if [ "${NIMBET_SKIP_SANITIZE:-0}" != 1 ]; then
        run_suite "$major" "$asan" -DNIMBET_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    fi
done
if [ ${#skipped[@]} -gt 0 ]; then
    echo "Left out, as said above: ${skipped[*]}"
fi
