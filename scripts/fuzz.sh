#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the libFuzzer targets with clang and runs each for a bounded time,
# starting from the seed corpus kept in fuzz/corpus, once against Qt 5 and once
# against Qt 6: the store and its JSON scanner must read as the Qt the module
# is built with, and the two read some texts differently. New inputs the
# fuzzer finds go to the build folders, never into the repository.
#   NIMBET_FUZZ_SECONDS    seconds per target and Qt (default 30)
#   NIMBET_FUZZ_QT         the Qt major versions to fuzz against (default "5 6")
#   NIMBET_FUZZ_BUILD_DIR  build folder of the Qt 5 targets (default: build-fuzz)
#   NIMBET_FUZZ6_BUILD_DIR build folder of the Qt 6 targets (default: build-fuzz6)
#   NIMBET_DTK6_PREFIX     where DTK 6 is installed, when not in the system
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${NIMBET_FUZZ_SECONDS:-30}

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$root/tests/data/lsan.supp:print_suppressions=0
status=0
for qt in ${NIMBET_FUZZ_QT:-5 6}; do
    cmake_args=(-DNIMBET_FUZZ=ON -DNIMBET_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    packages="clang libclang-rt-14-dev"
    case "$qt" in
    5) build_dir=${NIMBET_FUZZ_BUILD_DIR:-$root/build-fuzz} ;;
    6)
        build_dir=${NIMBET_FUZZ6_BUILD_DIR:-$root/build-fuzz6}
        cmake_args+=(-DNIMBET_QT_MAJOR=6)
        packages+=" qt6-base-dev"
        ;;
    *)
        echo "NIMBET_FUZZ_QT holds $qt: only 5 and 6 are built" >&2
        exit 2
        ;;
    esac
    library_path=${LD_LIBRARY_PATH:-}
    if [ "$qt" = 6 ] && [ -n "${NIMBET_DTK6_PREFIX:-}" ]; then
        cmake_args+=(-DCMAKE_PREFIX_PATH="$NIMBET_DTK6_PREFIX")
        library_path=$NIMBET_DTK6_PREFIX/lib${library_path:+:$library_path}
    fi
    CXX=clang++ NIMBET_BUILD_DIR=$build_dir \
        NIMBET_EXTRA_PACKAGES="$packages ${NIMBET_EXTRA_PACKAGES:-}" \
        "$root/scripts/setup.sh" "${cmake_args[@]}"

    for seeds in "$root"/fuzz/corpus/*/; do
        target=fuzz_$(basename "$seeds")
        found=$build_dir/fuzz/found/$target
        mkdir -p "$found"
        # The targets that start the whole plug-in keep Qt's and the platform's
        # process-lifetime allocations; the store's and the scanner's must leak
        # nothing per input.
        leaks=0
        case "$target" in fuzz_store | fuzz_jsonscan) leaks=1 ;; esac
        echo "== $target against Qt $qt: ${seconds}s"
        # The sampler reports each unreadable file on standard error, as it
        # does in the dock; here those lines would drown the fuzzer's own.
        if ! (cd "$build_dir/fuzz" && LD_LIBRARY_PATH=$library_path ASAN_OPTIONS=detect_leaks=$leaks \
                "./$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
                -print_final_stats=1 "$found" "$seeds" 2>&1 \
                | grep -v -E '^Could not (open|read|run) [a-z ]+: '); then
            echo "$target found a failure against Qt $qt; the input is in $build_dir/fuzz" >&2
            status=1
        fi
    done
done
exit $status
