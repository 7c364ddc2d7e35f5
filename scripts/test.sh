#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Nimbet with its tests and runs the whole suite twice: in a normal build
# and in a build with AddressSanitizer and UndefinedBehaviorSanitizer, where any
# finding, leaks included, fails the test. Exits non-zero on any failure.
#   NIMBET_BUILD_DIR      normal build folder (default: build)
#   NIMBET_ASAN_BUILD_DIR sanitizer build folder (default: build-asan)
#   NIMBET_SKIP_SANITIZE  set to 1 to run the normal build only
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_BUILD_DIR:-$root/build}
asan_dir=${NIMBET_ASAN_BUILD_DIR:-$root/build-asan}

"$root/scripts/setup.sh" -DNIMBET_BUILD_TESTS=ON -DNIMBET_SANITIZE=OFF
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"

if [ "${NIMBET_SKIP_SANITIZE:-0}" != 1 ]; then
    NIMBET_BUILD_DIR=$asan_dir "$root/scripts/setup.sh" \
        -DNIMBET_BUILD_TESTS=ON -DNIMBET_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    ctest --test-dir "$asan_dir" --output-on-failure -j "$(nproc)"
fi
