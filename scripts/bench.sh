#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds an optimised copy of the plug-in with the tick benchmark and runs it
# in an X server of its own: a table of medians with min-max, each tick as a
# ratio to the cost of reading the kernel's counter files, then the verdicts.
# Extra arguments go to the benchmark (for example --benchmark_filter=Chart or
# --cadence_rounds=100; --help lists them).
#   NIMBET_BENCH_BUILD_DIR  build folder (default: build-bench)
#   NIMBET_BENCH_REF        another checkout (say, a worktree of main): its
#                           plug-in is built from its own sources and timed in
#                           the same rounds as this one's, interleaved
#   NIMBET_BENCH_REF_BUILD_DIR  where that is built (default: its build-bench-ref)
#   NIMBET_BENCH_PLATFORM   xcb (default, under xvfb-run) or offscreen
#   NIMBET_BENCH_PARTS=0    skip the parts timed on their own (toHumanRead, the
#                           tooltip's text, writing every setting)
#   NIMBET_JOBS             parallel compile jobs (default 6)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_BENCH_BUILD_DIR:-$root/build-bench}
jobs=${NIMBET_JOBS:-6}
platform=${NIMBET_BENCH_PLATFORM:-xcb}

NIMBET_PACKAGES_ONLY=1 NIMBET_EXTRA_PACKAGES="libbenchmark-dev ${NIMBET_EXTRA_PACKAGES:-}" \
    "$root/scripts/setup.sh"
cmake -S "$root" -B "$build_dir" -DNIMBET_BUILD_BENCHMARKS=ON -DNIMBET_BUILD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" -j "$jobs" --target nimbet-bench nimbet-bench-parts

args=()
if [ -n "${NIMBET_BENCH_REF:-}" ]; then
    ref=$(cd "$NIMBET_BENCH_REF" && pwd)
    if [ "$ref" = "$root" ]; then
        echo "bench.sh: NIMBET_BENCH_REF is this checkout; name another one" >&2
        exit 2
    fi
    ref_build=${NIMBET_BENCH_REF_BUILD_DIR:-$ref/build-bench-ref}
    # Only the module: the host that loads and times both is this checkout's.
    cmake -S "$ref" -B "$ref_build" -DNIMBET_BUILD_TESTS=OFF -DNIMBET_BUILD_BENCHMARKS=OFF \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$ref_build" -j "$jobs" --target nimbet
    module=$(find "$ref_build" -name libnimbet.so -type f | head -n 1)
    if [ -z "$module" ]; then
        echo "bench.sh: no libnimbet.so in $ref_build" >&2
        exit 1
    fi
    echo "reference: $ref at $(git -C "$ref" rev-parse --short HEAD 2>/dev/null || echo '?')"
    args+=("--reference=$module")
fi

echo "this build: $root at $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?')" \
    "$(git -C "$root" diff --quiet HEAD 2>/dev/null || echo '(with uncommitted changes)')"
if [ "$platform" = offscreen ]; then
    QT_QPA_PLATFORM=offscreen "$build_dir/bench/nimbet-bench" "${args[@]}" "$@"
else
    QT_QPA_PLATFORM=$platform xvfb-run -a -s "-screen 0 1280x800x24" \
        "$build_dir/bench/nimbet-bench" "${args[@]}" "$@"
fi
if [ "${NIMBET_BENCH_PARTS:-1}" != 0 ]; then
    echo
    echo "Parts timed on their own, this build only:"
    QT_QPA_PLATFORM=offscreen "$build_dir/bench/nimbet-bench-parts"
fi
