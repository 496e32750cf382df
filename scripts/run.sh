#!/bin/sh
# Installs what the diary needs and is missing, builds it (without the tests and
# benchmarks), and starts it in a window.
set -e
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh run
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMB_TESTS=OFF -DMB_BENCH=OFF >/dev/null
cmake --build build-run -j"$(nproc)"
exec ./build-run/marubyeol
