#!/usr/bin/env bash
# The library's main job on the embedded database: builds, creates a demo host
# database and runs what the library offers on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCOBRANCA_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
out=demo-out
mkdir -p "$out"
bin=build/release/cobranca
"$bin"
