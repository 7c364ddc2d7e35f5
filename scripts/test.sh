#!/usr/bin/env bash
# Builds Nimbet with its tests and runs the whole suite; fails on any failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh" -DNIMBET_BUILD_TESTS=ON
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
