#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the libFuzzer targets with clang and runs each for a bounded time,
# starting from the seed corpus kept in fuzz/corpus. New inputs the fuzzer
# finds go to the build folder, never into the repository.
#   NIMBET_FUZZ_SECONDS   seconds per target (default 30)
#   NIMBET_FUZZ_BUILD_DIR build folder (default: build-fuzz)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${NIMBET_FUZZ_SECONDS:-30}

CXX=clang++ NIMBET_BUILD_DIR=$build_dir \
    NIMBET_EXTRA_PACKAGES="clang libclang-rt-14-dev ${NIMBET_EXTRA_PACKAGES:-}" \
    "$root/scripts/setup.sh" -DNIMBET_FUZZ=ON -DNIMBET_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$root/tests/data/lsan.supp:print_suppressions=0
status=0
for seeds in "$root"/fuzz/corpus/*/; do
    target=fuzz_$(basename "$seeds")
    found=$build_dir/fuzz/found/$target
    mkdir -p "$found"
    # The targets that start the whole plug-in keep Qt's and the platform's
    # process-lifetime allocations; the store's and the scanner's must leak
    # nothing per input.
    leaks=0
    case "$target" in fuzz_store | fuzz_jsonscan) leaks=1 ;; esac
    export ASAN_OPTIONS=detect_leaks=$leaks
    echo "== $target: ${seconds}s"
    # The sampler reports each unreadable file on standard error, as it does in
    # the dock; here those lines would drown the fuzzer's own.
    if ! (cd "$build_dir/fuzz" && "./$target" -max_total_time="$seconds" -timeout=10 \
            -rss_limit_mb=2048 -print_final_stats=1 "$found" "$seeds" 2>&1 \
            | grep -v -E '^Could not (open|read|run) [a-z ]+: '); then
        echo "$target found a failure; the input is in $build_dir/fuzz" >&2
        status=1
    fi
done
exit $status
