#!/usr/bin/env bash
# Builds an optimised copy of the plug-in with the tick benchmark and runs it:
# a table of medians, each tick as a ratio to the cost of reading the kernel's
# counter files. Extra arguments go to the benchmark (for example
# --benchmark_filter=Tick).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_BENCH_BUILD_DIR:-$root/build-bench}

NIMBET_BUILD_DIR=$build_dir NIMBET_EXTRA_PACKAGES="libbenchmark-dev ${NIMBET_EXTRA_PACKAGES:-}" \
    "$root/scripts/setup.sh" -DNIMBET_BUILD_BENCHMARKS=ON -DNIMBET_BUILD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=Release
"$build_dir/bench/nimbet-bench" "$@"
