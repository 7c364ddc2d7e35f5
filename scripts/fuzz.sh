#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the libFuzzer targets with clang and runs each for a bounded time,
# starting from the seed corpus kept in fuzz/corpus, once against Qt 5 and once
# against Qt 6: the store and its JSON scanner must read as the Qt the module
# is built with, and the two read some texts differently. New inputs the
# fuzzer finds go to the build folders, never into the repository. Where the
# Qt 6 build cannot get DTK 6 (see scripts/setup.sh), it says so and leaves
# that build out.
#   NIMBET_FUZZ_SECONDS    seconds per target and Qt (default 30)
#   NIMBET_QT_FLAVOURS     which of "5 6" to fuzz against (default: both)
#   NIMBET_FUZZ_BUILD_DIR  Qt 5 build folder (default: build-fuzz)
#   NIMBET_FUZZ6_BUILD_DIR Qt 6 build folder (default: build-fuzz6)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${NIMBET_FUZZ_SECONDS:-30}

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$root/tests/data/lsan.supp:print_suppressions=0
status=0
skipped=()
for major in ${NIMBET_QT_FLAVOURS:-5 6}; do
    case $major in
    5) build_dir=${NIMBET_FUZZ_BUILD_DIR:-$root/build-fuzz} ;;
    6) build_dir=${NIMBET_FUZZ6_BUILD_DIR:-$root/build-fuzz6} ;;
    *)
        echo "NIMBET_QT_FLAVOURS takes 5 and 6, not $major" >&2
        exit 2
        ;;
    esac
    built=0
    CXX=clang++ NIMBET_QT_MAJOR=$major NIMBET_BUILD_DIR=$build_dir \
        NIMBET_EXTRA_PACKAGES="clang libclang-rt-14-dev ${NIMBET_EXTRA_PACKAGES:-}" \
        "$root/scripts/setup.sh" -DNIMBET_FUZZ=ON -DNIMBET_BUILD_TESTS=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo || built=$?
    if [ $built = 77 ]; then
        skipped+=("Qt $major")
        continue
    fi
    [ $built = 0 ] || exit $built

    for seeds in "$root"/fuzz/corpus/*/; do
        target=fuzz_$(basename "$seeds")
        found=$build_dir/fuzz/found/$target
        mkdir -p "$found"
        # The targets that start the whole plug-in keep Qt's and the platform's
        # process-lifetime allocations; the store's and the scanner's must leak
        # nothing per input.
        leaks=0
        case "$target" in fuzz_store | fuzz_jsonscan) leaks=1 ;; esac
        echo "== $target against Qt $major: ${seconds}s"
        # The sampler reports each unreadable file on standard error, as it
        # does in the dock; here those lines would drown the fuzzer's own.
        if ! (cd "$build_dir/fuzz" && ASAN_OPTIONS=detect_leaks=$leaks "./$target" \
                -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
                "$found" "$seeds" 2>&1 | grep -v -E '^Could not (open|read|run) [a-z ]+: '); then
            echo "$target found a failure against Qt $major; the input is in $build_dir/fuzz" >&2
            status=1
        fi
    done
done
if [ ${#skipped[@]} -gt 0 ]; then
    echo "Left out, as said above: ${skipped[*]}"
fi
exit $status
