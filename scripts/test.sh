#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
# Warnings are errors, and the benchmarks are built (not run) so they cannot rot.
cmake -S . -B build/asan -DCOBRANCA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCOBRANCA_WERROR=ON -DCOBRANCA_BENCH=ON >/dev/null
cmake --build build/asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build/asan --output-on-failure -j"$jobs"
